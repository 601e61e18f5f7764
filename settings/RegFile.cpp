#include "settings/RegFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace declank {

namespace {

constexpr std::string_view CurrentUserRoot = "HKEY_CURRENT_USER";
constexpr mode_t PrivateFileMode = 0600;
constexpr mode_t PrivateDirectoryMode = 0700;
constexpr int MaxDamagedCopies = 1000;

[[noreturn]] void ThrowSystemError(std::string_view what, const std::filesystem::path& path) {
  throw RegistryError(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now, so that a failing close (a late write error) is reported.
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// The whole file, or nothing when it does not exist.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowSystemError("cannot open", file);
  }
  std::string bytes;
  char buffer[16384];
  while (true) {
    const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
    if (count == 0) return bytes;
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError("cannot read", file);
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError("cannot write", file);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void FlushAndClose(FileDescriptor& fd, const std::filesystem::path& file) {
  if (::fsync(fd.Get()) != 0) ThrowSystemError("cannot flush", file);
  if (!fd.Close()) ThrowSystemError("cannot close", file);
}

// Creates the missing directories of the path for the user alone; existing ones are left as they are.
void ProvidePrivateDirectory(const std::filesystem::path& directory) {
  std::filesystem::path prefix;
  for (const std::filesystem::path& component : directory) {
    prefix /= component;
    struct stat status {};
    if (::stat(prefix.c_str(), &status) == 0) continue;
    if (::mkdir(prefix.c_str(), PrivateDirectoryMode) != 0 && errno != EEXIST) {
      ThrowSystemError("cannot create directory", prefix);
    }
  }
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

// Holds an exclusive advisory lock on the lock file beside the store while it lives.
class StoreLock {
public:
  explicit StoreLock(const std::filesystem::path& file)
      : fd_(::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, PrivateFileMode)) {
    if (fd_.Get() < 0) ThrowSystemError("cannot open the lock file of", file);
    while (::flock(fd_.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) ThrowSystemError("cannot lock", file);
    }
  }

private:
  FileDescriptor fd_;
};

void FlushDirectory(const std::filesystem::path& directory) {
  FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) ThrowSystemError("cannot open directory", directory);
  if (::fsync(fd.Get()) != 0 && errno != EINVAL) ThrowSystemError("cannot flush directory", directory);
}

// Writes the text to a temporary file beside the store and renames it over the store, so that the store
// is always wholly old or wholly new.
void ReplaceFile(const std::filesystem::path& file, std::string_view text) {
  std::string pattern = WithSuffix(file, ".XXXXXX").string();
  FileDescriptor fd(::mkstemp(pattern.data()));
  if (fd.Get() < 0) ThrowSystemError("cannot create a temporary file for", file);
  const std::filesystem::path temporary = pattern;
  try {
    if (::fchmod(fd.Get(), PrivateFileMode) != 0) ThrowSystemError("cannot set the permissions of", temporary);
    WriteAll(fd.Get(), text, temporary);
    FlushAndClose(fd, temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) ThrowSystemError("cannot replace", file);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  FlushDirectory(DirectoryOf(file));
}

// Keeps the bytes of a damaged store under the first free name of registry.reg.bad, .bad2, .bad3...
void KeepDamagedCopy(const std::filesystem::path& file, std::string_view bytes) {
  for (int number = 1; number <= MaxDamagedCopies; ++number) {
    const std::filesystem::path copy = WithSuffix(file, number == 1 ? ".bad" : ".bad" + std::to_string(number));
    FileDescriptor fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, PrivateFileMode));
    if (fd.Get() < 0) {
      if (errno == EEXIST) continue;
      ThrowSystemError("cannot keep the damaged file as", copy);
    }
    WriteAll(fd.Get(), bytes, copy);
    FlushAndClose(fd, copy);
    return;
  }
  throw RegistryError("too many damaged copies beside " + file.string());
}

// Under the lock: reads the store afresh, lets `change` edit it, and writes it back when it changed.
void ChangeStore(const std::filesystem::path& file, const std::function<bool(RegDocument&)>& change) {
  ProvidePrivateDirectory(DirectoryOf(file));
  const StoreLock lock(file);
  const std::optional<std::string> bytes = ReadFileBytes(file);
  RegDocument document = bytes ? ParseRegistryText(*bytes) : RegDocument{};
  if (!change(document)) return;
  if (document.damagedLines > 0) KeepDamagedCopy(file, *bytes);
  ReplaceFile(file, FormatRegistryText(document));
}

std::string SectionPathOf(std::string_view keyPath) {
  std::string path(CurrentUserRoot);
  if (!keyPath.empty()) path.append("\\").append(keyPath);
  return path;
}

// The root itself (empty), or components that are neither empty nor hold a line break.
bool IsKeyPath(std::string_view path) {
  if (path.empty()) return true;
  if (path.find_first_of("\r\n") != std::string_view::npos) return false;
  return !path.starts_with('\\') && !path.ends_with('\\') && path.find("\\\\") == std::string_view::npos;
}

bool IsValueName(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = ::getpwuid(::getuid());
  if (user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0') return user->pw_dir;
  throw RegistryError("no home directory is known for the settings file");
}

}  // namespace

class RegFile::Key : public HiveKey {
public:
  Key(RegFile& file, std::string sectionPath, RegSection snapshot)
      : file_(file), sectionPath_(std::move(sectionPath)), snapshot_(std::move(snapshot)) {}

  bool HasValue(std::string_view name) const override { return snapshot_.FindValue(name) != nullptr; }

  std::string ReadString(std::string_view name) const override {
    const RegValue* value = snapshot_.FindValue(name);
    if (value == nullptr) throw RegistryError("no value \"" + std::string(name) + "\" under " + sectionPath_);
    std::optional<std::string> text = DecodeStringData(value->data);
    if (!text) throw RegistryError("value \"" + std::string(name) + "\" under " + sectionPath_ + " is not a string");
    return std::move(*text);
  }

  void WriteString(std::string_view name, std::string_view value) override {
    if (!IsValueName(name)) throw RegistryError("a value name cannot hold a line break");
    std::string data = EncodeStringData(value);
    file_.WriteValue(sectionPath_, name, data);
    snapshot_.SetValue(name, std::move(data));
  }

private:
  RegFile& file_;
  std::string sectionPath_;
  RegSection snapshot_;
};

RegFile::RegFile(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path RegFile::DefaultPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path base = configHome != nullptr && *configHome == '/'
                                         ? std::filesystem::path(configHome)
                                         : HomeDirectory() / ".config";
  return base / "declank" / "registry.reg";
}

std::unique_ptr<HiveKey> RegFile::OpenKey(std::string_view path) {
  if (!IsKeyPath(path)) return nullptr;
  const std::string sectionPath = SectionPathOf(path);
  const RegDocument document = ReadDocument();
  if (!path.empty() && !document.HasKey(sectionPath)) return nullptr;
  const RegSection* section = document.FindSection(sectionPath);
  return std::make_unique<Key>(*this, sectionPath, section != nullptr ? *section : RegSection{});
}

std::unique_ptr<HiveKey> RegFile::CreateKey(std::string_view path) {
  if (!IsKeyPath(path)) return nullptr;
  const std::string sectionPath = SectionPathOf(path);
  return std::make_unique<Key>(*this, sectionPath, ProvideSection(sectionPath));
}

RegDocument RegFile::ReadDocument() const {
  const std::optional<std::string> bytes = ReadFileBytes(file_);
  return bytes ? ParseRegistryText(*bytes) : RegDocument{};
}

void RegFile::WriteValue(std::string_view sectionPath, std::string_view name, const std::string& data) {
  ChangeStore(file_, [&](RegDocument& document) { return document.ProvideSection(sectionPath).SetValue(name, data); });
}

RegSection RegFile::ProvideSection(std::string_view sectionPath) {
  RegSection snapshot;
  ChangeStore(file_, [&](RegDocument& document) {
    const bool exists = document.HasKey(sectionPath);
    const RegSection* section = exists ? document.FindSection(sectionPath) : &document.ProvideSection(sectionPath);
    if (section != nullptr) snapshot = *section;
    return !exists;
  });
  return snapshot;
}

}  // namespace declank
