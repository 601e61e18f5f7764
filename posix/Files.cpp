/*
 * Works on plain descriptors and reports failures as errno values, repeating reads and writes that
 * a signal interrupted. A replacement runs Begin, Append and Commit in that order over two shared
 * fields, the open descriptor and the temporary path. Each is emptied once what it stands for is
 * gone, which tells later calls and the destructor what is left to clean up. RewriteInPlace writes
 * into the existing file instead, and both ways can compare a FileIdentity to notice a target that
 * changed meanwhile.
 */
#include "posix/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <limits>
#include <string>
#include <utility>

namespace declank::posix {
namespace {

constexpr std::size_t kReadStep = 64 * 1024;

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file beside the target, created with O_EXCL under a hidden name that holds this process's id,
// so that no existing file is touched, no directory walk takes it for a source file and a later run
// knows whether its maker still lives.
int CreateTemporary(const std::string& target, mode_t createMode, std::string& temporaryPath) {
  const std::string directory = DirectoryOf(target) + "/";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = directory + TemporaryNameFor(NameOf(target), ::getpid(), attempt);
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    // Only a name already taken is worth another attempt; any other error goes back at once with
    // its errno.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The owner first: a change of owner clears the setuid and setgid bits, which the mode then sets again.
// Where the owner cannot be kept, those two bits are dropped, as a write by another user drops them.
int SetMode(int fd, const NewFileMode& mode) {
  bool ownerKept = true;
  if (mode.owner || mode.group) {
    // An id of -1 tells fchown to leave that one alone, so owner or group can be given singly. A
    // failure is not reported; it only turns, say, 04755 into 0755 below.
    const uid_t owner = mode.owner.value_or(static_cast<uid_t>(-1));
    const gid_t group = mode.group.value_or(static_cast<gid_t>(-1));
    ownerKept = ::fchown(fd, owner, group) == 0;
  }
  if (!mode.permissions) return 0;
  const mode_t permissions = ownerKept ? *mode.permissions : *mode.permissions & ~mode_t{S_ISUID | S_ISGID};
  return ::fchmod(fd, permissions) == 0 ? 0 : errno;
}

// Uses lstat, so a symbolic link put in the target's place counts as another file; a deleted
// target fails the call and counts as changed too.
bool StillTheFile(const std::string& target, const FileIdentity& original) {
  struct stat info {};
  return ::lstat(target.c_str(), &info) == 0 && FileIdentity::Of(info) == original;
}

}  // namespace

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::Close() {
  // Emptied before the close, so that the destructor does not close the same number again, even
  // when this close fails.
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0 ? 0 : errno;
}

int ReadAll(int fd, text::TextBuffer& bytes) {
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // One more byte than a regular file holds, so that its end is seen without growing the buffer.
  const std::size_t expected = regular && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 0;
  bytes.clear();
  for (;;) {
    // A file of 1000 bytes is asked for 1001, then for the 1 left, which returns 0 and ends the
    // loop. Past the expected size, or when none is known, the step is at least 64 KiB and grows
    // with what has been read, so long input needs few rounds.
    const std::size_t step =
        bytes.size() < expected ? expected - bytes.size() : std::max(kReadStep, bytes.size());
    char* const room = bytes.Room(step);
    const ssize_t got = ::read(fd, room, step);
    if (got < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      bytes.clear();
      return error;
    }
    if (got == 0) return 0;
    bytes.CommitTo(room + got);
  }
}

int ReadAtMost(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  while (bytes.size() < limit) {
    const std::size_t had = bytes.size();
    bytes.resize(had + std::min(kReadStep, limit - had));
    const ssize_t got = ::read(fd, bytes.data() + had, bytes.size() - had);
    // Cuts the string back to what arrived; a failed read counts as 0, so an interrupted one is
    // repeated from the same position.
    bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      bytes.clear();
      return error;
    }
    if (got == 0) break;
  }
  return 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      return error;
    }
    // A write may take only part of the bytes, so the rest goes round again.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int FlushDirectory(const std::string& directory) {
  Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid()) return errno;
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return errno;
  return 0;
}

std::string FinalTarget(const std::string& path, int& error) {
  error = 0;
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    // Any lstat failure, not just a missing file, ends the walk with the path reached and no
    // error.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
    if (length < 0) {
      error = errno;
      return {};
    }
    link.resize(static_cast<std::size_t>(length));
    // A relative link counts from the folder that holds it: "/a/b" pointing to "../c" gives
    // "/a/../c".
    current = link.starts_with('/') ? link : DirectoryOf(current) + "/" + link;
  }
  error = ELOOP;
  return {};
}

bool MayReplace(const std::string& target, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::access(target.c_str(), W_OK) == 0;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

FileIdentity FileIdentity::Of(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, info.st_ctim};
}

FileReplacement::~FileReplacement() { static_cast<void>(Abandon({})); }

// The result is built before this runs, so its errno is that of the failed step and not of the
// close or unlink here. A second call finds both fields empty and does nothing.
ReplaceResult FileReplacement::Abandon(ReplaceResult result) {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporaryPath_.empty()) ::unlink(std::exchange(temporaryPath_, {}).c_str());
  return result;
}

ReplaceResult FileReplacement::Begin(const std::string& target, const NewFileMode& mode) {
  using Step = ReplaceResult::Step;
  target_ = target;
  std::string temporaryPath;
  // The mask holds back the setuid, setgid and sticky bits at creation; SetMode adds them after
  // the owner is settled.
  fd_ = CreateTemporary(target, mode.permissions.value_or(0666) & 0777, temporaryPath);
  if (fd_ < 0) return {Step::CreateTemporary, errno};
  // Kept only after a successful creation: on failure the name may belong to another file, which
  // Abandon would otherwise unlink.
  temporaryPath_ = std::move(temporaryPath);
  if (const int error = SetMode(fd_, mode)) return Abandon({Step::SetMode, error});
  return {};
}

ReplaceResult FileReplacement::Append(std::string_view bytes) {
  // Also met after an earlier failure, since Abandon leaves no descriptor.
  if (fd_ < 0) return {ReplaceResult::Step::Write, EBADF};
  if (const int error = WriteAll(fd_, bytes)) return Abandon({ReplaceResult::Step::Write, error});
  return {};
}

ReplaceResult FileReplacement::Commit(const FileIdentity* original) {
  using Step = ReplaceResult::Step;
  if (fd_ < 0) return {Step::Write, EBADF};
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd_) != 0) return Abandon({Step::Flush, errno});
  if (::close(std::exchange(fd_, -1)) != 0) return Abandon({Step::Close, errno});
  // Checked as late as it can be: what an editor saved meanwhile, or a deletion, stands.
  if (original != nullptr && !StillTheFile(target_, *original)) return Abandon({Step::Changed, 0});
  if (::rename(temporaryPath_.c_str(), target_.c_str()) != 0) return Abandon({Step::Rename, errno});
  // The temporary name no longer exists, so the destructor must not unlink it. A failure from here
  // on skips Abandon, as the target already holds the new bytes.
  temporaryPath_.clear();
  if (const int error = FlushDirectory(DirectoryOf(target_))) return {Step::FlushDirectory, error};
  return {};
}

ReplaceResult RewriteInPlace(const std::string& target, std::string_view bytes,
                             const FileIdentity& original) {
  using Step = ReplaceResult::Step;
  // Opened without O_TRUNC, which would empty the file before the identity check below could
  // refuse it.
  Descriptor file(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file.valid())
    return errno == ENOENT ? ReplaceResult{Step::Changed, 0} : ReplaceResult{Step::Open, errno};
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return {Step::Open, errno};
  // Checked on the descriptor, so the file compared is the very one written to, whatever happens
  // to its name.
  if (!(FileIdentity::Of(info) == original)) return {Step::Changed, 0};
  if (const int error = WriteAll(file.get(), bytes)) return {Step::Write, error};
  // Needed when the text got shorter: 900 bytes over 1000 would leave the old last 100 behind.
  if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) return {Step::Write, errno};
  if (::fsync(file.get()) != 0) return {Step::Flush, errno};
  if (const int error = file.Close()) return {Step::Close, error};
  return {};
}

std::vector<std::uint32_t> NamesAlongPath(std::string_view folder, const std::vector<std::string>& names) {
  std::vector<std::uint32_t> found;
  if (!folder.starts_with('/')) return found;
  // Search permission is all a folder needs for this, as for a lookup by path.
  int current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::size_t pos = 0;
  // Each round records the open folder, then opens the next component relative to it and closes
  // the parent. Repeated and trailing slashes are skipped, so "/a//b/" gives three entries: the
  // root, a and b.
  while (current >= 0) {
    std::uint32_t present = 0;
    for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
      struct stat info {};
      if (::fstatat(current, names[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) present |= 1u << i;
    }
    found.push_back(present);
    std::string component;
    while (component.empty() && pos < folder.size()) {
      const std::size_t start = folder.find_first_not_of('/', pos);
      if (start == std::string_view::npos) break;
      const std::size_t end = std::min(folder.find('/', start), folder.size());
      component = folder.substr(start, end - start);
      pos = end;
    }
    const int next =
        component.empty() ? -1 : ::openat(current, component.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(current);
    current = next;
  }
  return found;
}

// Depth 2 of "/a//b/c" ends after b and gives "/a//b", slashes as written. A depth beyond the path
// stops at its last folder.
std::string FolderAtDepth(const std::string& folder, std::size_t depth) {
  std::size_t end = 0;
  for (std::size_t level = 0; level < depth; ++level) {
    const std::size_t start = folder.find_first_not_of('/', end);
    if (start == std::string::npos) break;
    end = std::min(folder.find('/', start), folder.size());
  }
  return end == 0 ? "/" : folder.substr(0, end);
}

// Signal 0 delivers nothing and only checks the process; EPERM means it exists but may not be
// signalled.
bool ProcessLives(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

pid_t CurrentProcess() { return ::getpid(); }

int RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

}  // namespace declank::posix
