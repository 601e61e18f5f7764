#include "cli/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <system_error>

namespace declank::cli {
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Closes the descriptor when the scope ends, whatever way it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a delayed write error shows up here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string ReadDescriptor(int fd, std::size_t expectedSize, std::string& bytes) {
  bytes.clear();
  bytes.resize(expectedSize > 0 ? expectedSize + 1 : 64 * 1024);
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes.clear();
      return SystemReason(error);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  bytes.resize(used);
  return {};
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path at the end of a chain of symbolic links (the path itself when it is no link, or when nothing
// exists there yet).
std::string FinalTarget(const std::string& path, std::string& error) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) {
      error = SystemReason(errno);
      return {};
    }
    link.resize(static_cast<std::size_t>(length));
    current = link.starts_with('/') ? link : DirectoryOf(current) + "/" + link;
  }
  error = SystemReason(ELOOP);
  return {};
}

std::string WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return SystemReason(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::string WriteDirectly(const std::string& target, std::string_view bytes) {
  Descriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (!file.valid()) return SystemReason(errno);
  std::string error = WriteAll(file.get(), bytes);
  if (!file.Close() && error.empty()) error = SystemReason(errno);
  return error;
}

// A new file beside the target, created with O_EXCL under a random name, so that no existing file is
// touched and the process's umask applies to a new target.
int CreateTemporary(const std::string& target, std::string& temporaryPath) {
  std::random_device entropy;
  const std::string stem = DirectoryOf(target) + "/." + NameOf(target) + ".declank-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = stem + std::to_string(entropy()) + ".tmp";
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool IsSameFile(const std::string& path, const struct stat& info) {
  struct stat other {};
  return ::stat(path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}

bool MayReplace(const std::string& target, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::access(target.c_str(), W_OK) == 0;
}

// Makes the rename durable; a failure here leaves the new content in place, so it is not reported.
void SyncDirectoryOf(const std::string& target) {
  Descriptor directory(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) ::fsync(directory.get());
}

std::string ReplaceViaTemporary(const std::string& target, const struct stat* existing, std::string_view bytes) {
  std::string temporaryPath;
  Descriptor file(CreateTemporary(target, temporaryPath));
  if (!file.valid()) return "cannot create a temporary file in " + DirectoryOf(target) + ": " + SystemReason(errno);
  std::string error;
  if (existing != nullptr) {
    if (::fchmod(file.get(), existing->st_mode & 07777) != 0) error = SystemReason(errno);
    // Only a privileged process can give the file to another owner; it keeps ours otherwise.
    [[maybe_unused]] const int ownerKept = ::fchown(file.get(), existing->st_uid, existing->st_gid);
  }
  if (error.empty()) error = WriteAll(file.get(), bytes);
  if (error.empty() && ::fsync(file.get()) != 0) error = SystemReason(errno);
  if (!file.Close() && error.empty()) error = SystemReason(errno);
  if (error.empty() && ::rename(temporaryPath.c_str(), target.c_str()) != 0) error = SystemReason(errno);
  if (!error.empty()) {
    ::unlink(temporaryPath.c_str());
    return error;
  }
  SyncDirectoryOf(target);
  return {};
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::string& bytes) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return SystemReason(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
  return ReadDescriptor(file.get(), S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0, bytes);
}

std::string ReadStandardInput(std::string& bytes) {
  struct stat info {};
  const bool regular = ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode);
  return ReadDescriptor(STDIN_FILENO, regular ? static_cast<std::size_t>(info.st_size) : 0, bytes);
}

std::string WriteToDescriptor(int fd, std::string_view bytes) { return WriteAll(fd, bytes); }

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return SystemReason(errno);
  if (exists && S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
  // A device or pipe is opened by the name given: links such as /dev/stdout name no place for a temporary file.
  if (exists && !S_ISREG(info.st_mode)) return WriteDirectly(path, bytes);
  std::string error;
  const std::string target = FinalTarget(path, error);
  if (!error.empty()) return error;
  if (!exists) return ReplaceViaTemporary(target, nullptr, bytes);
  if (!IsSameFile(target, info)) return WriteDirectly(path, bytes);  // a link of /proc that names no path
  if (!MayReplace(target, info)) return "file is read-only";
  return ReplaceViaTemporary(target, &info, bytes);
}

}  // namespace declank::cli
