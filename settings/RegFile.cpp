/*
 * Keeps the settings hive in one registry export file. Opening a key parses the file and hands out
 * a snapshot of the key's section, which answers the reads. Changes go through one path that takes
 * a lock, reads the file afresh, applies the edit and replaces the file if the edit reports a
 * change. During a transaction, `pending_` points at the document being edited, so writes gather
 * there and reach the file together once the callback returns. Keys refer back to their RegFile,
 * which must outlive them.
 */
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

#include "posix/Files.h"

namespace declank {

namespace {

constexpr std::string_view kCurrentUserRoot = "HKEY_CURRENT_USER";
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kPrivateDirectoryMode = 0700;
constexpr int kMaxDamagedCopies = 1000;

// Takes the errno value, read by the caller at the moment of the failure.
[[noreturn]] void ThrowSystemError(int error, std::string_view what, const std::filesystem::path& path) {
  throw RegistryError(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

// The whole file, or nothing when it does not exist.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file) {
  const posix::Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    // ENOTDIR means that a leading part of the path is a plain file, so the store cannot exist
    // there either; for a reader both cases are an empty store.
    if (error == ENOENT || error == ENOTDIR) return std::nullopt;
    ThrowSystemError(error, "cannot open", file);
  }
  std::string bytes;
  if (const int error = posix::ReadAll(fd.get(), bytes)) ThrowSystemError(error, "cannot read", file);
  return bytes;
}

// Creates the missing directories of the path for the user alone; existing ones are left as they are.
void ProvidePrivateDirectory(const std::filesystem::path& directory) {
  std::filesystem::path prefix;
  for (const std::filesystem::path& component : directory) {
    // Grows the path one component at a time: "/a/b" is tried as "/", "/a" and "/a/b", so a parent
    // exists before its child is made.
    prefix /= component;
    struct stat status {};
    if (::stat(prefix.c_str(), &status) == 0) continue;
    if (::mkdir(prefix.c_str(), kPrivateDirectoryMode) != 0) {
      const int error = errno;
      // Another process may create the directory between the stat and the mkdir, which is as good
      // as having made it here.
      if (error != EEXIST) ThrowSystemError(error, "cannot create directory", prefix);
    }
  }
}

// A bare file name has an empty parent path, which would name no directory.
std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  // Appends to the file name itself, where "/=" would start a new component: "registry.reg"
  // becomes "registry.reg.lock".
  result += suffix;
  return result;
}

// Holds an exclusive advisory lock on the lock file beside the store while it lives.
class StoreLock {
 public:
  // The lock is on a file of its own because the store is replaced by a rename. A lock on the
  // store would stay with the old file, while the next process locked the new one and went ahead.
  explicit StoreLock(const std::filesystem::path& file)
      : fd_(::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kPrivateFileMode)) {
    if (!fd_.valid()) ThrowSystemError(errno, "cannot open the lock file of", file);
    // A signal can interrupt the wait, which is then simply taken up again.
    while (::flock(fd_.get(), LOCK_EX) != 0) {
      const int error = errno;
      if (error != EINTR) ThrowSystemError(error, "cannot lock", file);
    }
  }

 private:
  posix::Descriptor fd_;
};

// The message of each step of a replacement that can fail.
std::string_view ReplaceStepText(posix::ReplaceResult::Step step) {
  using Step = posix::ReplaceResult::Step;
  switch (step) {
    case Step::CreateTemporary:
      return "cannot create a temporary file for";
    case Step::SetMode:
      return "cannot set the permissions of a temporary file for";
    case Step::Write:
      return "cannot write a temporary file for";
    case Step::Flush:
      return "cannot flush a temporary file for";
    case Step::Close:
      return "cannot close a temporary file for";
    case Step::Rename:
      return "cannot replace";
    case Step::FlushDirectory:
      return "cannot flush the directory of";
    // No failure, hence no message; ReplaceFile asks for a text only when the step is another one.
    case Step::Done:
      break;
  }
  return {};
}

// Writes the text to a temporary file beside the store (beside its target, when it is a link) and renames
// it over that, so that the store is always wholly old or wholly new and a link keeps pointing at it.
void ReplaceFile(const std::filesystem::path& file, std::string_view text) {
  int linkError = 0;
  const std::string target = posix::FinalTarget(file.string(), linkError);
  if (linkError != 0) ThrowSystemError(linkError, "cannot follow the link", file);
  struct stat info {};
  // A rename needs write permission on the directory, not on the file, so without this test a
  // read-only store could be replaced all the same. A target that does not exist yet skips it.
  if (::stat(target.c_str(), &info) == 0 && !posix::MayReplace(target, info))
    throw RegistryError("the settings file " + target + " is read-only; it is left as it is");
  posix::NewFileMode mode;
  mode.permissions = kPrivateFileMode;
  const posix::ReplaceResult result = posix::ReplaceFile(target, text, mode);
  if (result.step != posix::ReplaceResult::Step::Done) {
    ThrowSystemError(result.error, ReplaceStepText(result.step), file);
  }
}

// Keeps the bytes of a damaged store under the first free name of registry.reg.bad, .bad2, .bad3...
void KeepDamagedCopy(const std::filesystem::path& file, std::string_view bytes) {
  for (int number = 1; number <= kMaxDamagedCopies; ++number) {
    const std::filesystem::path copy =
        WithSuffix(file, number == 1 ? ".bad" : ".bad" + std::to_string(number));
    // O_EXCL makes the open fail when the name is taken, so an earlier copy is not overwritten and
    // the next number is tried.
    posix::Descriptor fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode));
    if (!fd.valid()) {
      const int error = errno;
      if (error == EEXIST) continue;
      ThrowSystemError(error, "cannot keep the damaged file as", copy);
    }
    if (const int error = posix::WriteAll(fd.get(), bytes)) ThrowSystemError(error, "cannot write", copy);
    // The copy is flushed before the caller replaces the store, so a crash in between does not
    // lose the damaged bytes.
    if (::fsync(fd.get()) != 0) ThrowSystemError(errno, "cannot flush", copy);
    if (const int error = fd.Close()) ThrowSystemError(error, "cannot close", copy);
    return;
  }
  // Thrown before the store is replaced, so the damaged file stays as it is.
  throw RegistryError("too many damaged copies beside " + file.string());
}

// Under the lock: reads the store afresh, lets `change` edit it, and writes it back when it changed.
void ChangeStore(const std::filesystem::path& file, const std::function<bool(RegDocument&)>& change) {
  // The directory comes first, since the lock file is created in it.
  ProvidePrivateDirectory(DirectoryOf(file));
  const StoreLock lock(file);
  // Read after the lock is held, so the edit builds on what the previous holder wrote and does not
  // undo it.
  const std::optional<std::string> bytes = ReadFileBytes(file);
  RegDocument document = bytes ? ParseRegistryText(*bytes) : RegDocument{};
  // No change means no rewrite, and an exception from `change` also leaves the file as it was.
  if (!change(document)) return;
  // Rewriting drops the lines that did not parse, so the old bytes are kept first. `bytes` holds a
  // value here, because a document that was not parsed from a file has no damaged lines.
  if (document.damagedLines > 0) KeepDamagedCopy(file, *bytes);
  ReplaceFile(file, FormatRegistryText(document));
}

std::string SectionPathOf(std::string_view keyPath) {
  std::string path(kCurrentUserRoot);
  if (!keyPath.empty()) path.append("\\").append(keyPath);
  return path;
}

// The root itself (empty), or components that are neither empty nor hold a line break.
bool IsKeyPath(std::string_view path) {
  if (path.empty()) return true;
  if (path.find_first_of("\r\n") != std::string_view::npos) return false;
  return !path.starts_with('\\') && !path.ends_with('\\') && path.find("\\\\") == std::string_view::npos;
}

// A line break in a name would split its line in the file, as quoting does not escape it.
bool IsValueName(std::string_view name) { return name.find_first_of("\r\n") == std::string_view::npos; }

std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  // An empty HOME is treated like an unset one and falls through to the user database.
  if (home != nullptr && *home != '\0') return home;
  const passwd* user = ::getpwuid(::getuid());
  if (user != nullptr && user->pw_dir != nullptr && *user->pw_dir != '\0') return user->pw_dir;
  throw RegistryError("no home directory is known for the settings file");
}

}  // namespace

class RegFile::Key : public HiveKey {
 public:
  // Reads see the section as it was when the key was opened, plus what was written through this
  // key. Changes by others show up when the key is opened again.
  Key(RegFile& file, std::string sectionPath, RegSection snapshot)
      : file_(file), sectionPath_(std::move(sectionPath)), snapshot_(std::move(snapshot)) {}

  bool HasValue(std::string_view name) const override { return snapshot_.FindValue(name) != nullptr; }

  std::string ReadString(std::string_view name) const override {
    const RegValue* value = snapshot_.FindValue(name);
    if (value == nullptr) throw RegistryError("no value \"" + std::string(name) + "\" under " + sectionPath_);
    // Data such as a dword is present but holds no string, so HasValue can be true for a value
    // that throws here.
    std::optional<std::string> text = DecodeStringData(value->data);
    if (!text)
      throw RegistryError("value \"" + std::string(name) + "\" under " + sectionPath_ + " is not a string");
    return std::move(*text);
  }

  void WriteString(std::string_view name, std::string_view value) override {
    if (!IsValueName(name)) throw RegistryError("a value name cannot hold a line break");
    std::string data = EncodeStringData(value);
    // The store comes first: if writing throws, the snapshot keeps the old value.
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
  // A relative or empty XDG_CONFIG_HOME is ignored. With "/x" the result is
  // "/x/declank/registry.reg"; otherwise the path starts at ".config" in the home directory.
  const std::filesystem::path base = configHome != nullptr && *configHome == '/'
                                         ? std::filesystem::path(configHome)
                                         : HomeDirectory() / ".config";
  return base / "declank" / "registry.reg";
}

std::unique_ptr<HiveKey> RegFile::OpenKey(std::string_view path) {
  if (!IsKeyPath(path)) return nullptr;
  const std::string sectionPath = SectionPathOf(path);
  // Read without the lock. Writers replace the file by a rename, so this sees the whole old text
  // or the whole new one.
  const RegDocument document = ReadDocument();
  // The root counts as existing even in an empty store.
  if (!path.empty() && !document.HasKey(sectionPath)) return nullptr;
  const RegSection* section = document.FindSection(sectionPath);
  // A key known only through the sections below it has no section of its own and gets an empty
  // snapshot.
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

void RegFile::Transaction(const std::function<void()>& writes) {
  ChangeStore(file_, [&](RegDocument& document) {
    pending_ = &document;
    pendingChanged_ = false;
    struct EndOfTransaction {
      RegFile& file;
      // Runs when `writes` throws as well, so later writes do not go to a document that is gone.
      // The exception then leaves ChangeStore before anything is written.
      ~EndOfTransaction() { file.pending_ = nullptr; }
    } end{*this};
    writes();
    return pendingChanged_;
  });
}

void RegFile::WriteValue(std::string_view sectionPath, std::string_view name, const std::string& data) {
  // The transaction already holds the lock. Going through ChangeStore again would open the lock
  // file a second time and wait for itself without end.
  if (pending_ != nullptr) {
    // Gathers with "|=", so a later write that changes nothing does not hide an earlier one that
    // did.
    pendingChanged_ |= pending_->ProvideSection(sectionPath).SetValue(name, data);
    return;
  }
  ChangeStore(file_, [&](RegDocument& document) {
    return document.ProvideSection(sectionPath).SetValue(name, data);
  });
}

RegSection RegFile::ProvideSection(std::string_view sectionPath) {
  RegSection snapshot;
  const auto provide = [&](RegDocument& document) {
    const bool exists = document.HasKey(sectionPath);
    // An existing key without a section of its own gives nullptr and is left like that; its
    // section is added when a value is first written.
    const RegSection* section =
        exists ? document.FindSection(sectionPath) : &document.ProvideSection(sectionPath);
    // Copied, because the document ends with ChangeStore or the transaction.
    if (section != nullptr) snapshot = *section;
    // A newly added section counts as a change, so even a key without values is saved.
    return !exists;
  };
  if (pending_ != nullptr) {
    pendingChanged_ |= provide(*pending_);
  } else {
    ChangeStore(file_, provide);
  }
  return snapshot;
}

}  // namespace declank
