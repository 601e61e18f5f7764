#include "posix/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <utility>

namespace declank::posix {
namespace {

constexpr std::size_t kReadStep = 64 * 1024;

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new file beside the target, created with O_EXCL under a random hidden name, so that no existing
// file is touched and no directory walk takes it for a source file.
int CreateTemporary(const std::string& target, mode_t createMode, std::string& temporaryPath) {
  std::random_device entropy;
  const std::string stem = DirectoryOf(target) + "/." + NameOf(target) + ".declank-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = stem + std::to_string(entropy()) + ".tmp";
    const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int SetMode(int fd, const NewFileMode& mode) {
  if (mode.permissions && ::fchmod(fd, *mode.permissions) != 0) return errno;
  if (mode.owner || mode.group) {
    const uid_t owner = mode.owner.value_or(static_cast<uid_t>(-1));
    const gid_t group = mode.group.value_or(static_cast<gid_t>(-1));
    [[maybe_unused]] const int ownerKept = ::fchown(fd, owner, group);
  }
  return 0;
}

// Writes, flushes and closes the temporary file; the failed step and its errno, or Done.
ReplaceResult FillTemporary(Descriptor& file, std::string_view bytes, const NewFileMode& mode) {
  using Step = ReplaceResult::Step;
  if (const int error = SetMode(file.get(), mode)) return {Step::SetMode, error};
  if (const int error = WriteAll(file.get(), bytes)) return {Step::Write, error};
  if (::fsync(file.get()) != 0) return {Step::Flush, errno};
  if (const int error = file.Close()) return {Step::Close, error};
  return {};
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::Close() {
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

int ReadAll(int fd, std::string& bytes) {
  bytes.clear();
  text::TextBuffer buffer(bytes);
  const int error = ReadAll(fd, buffer);
  buffer.Finish();
  return error;
}

int ReadAtMost(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  while (bytes.size() < limit) {
    const std::size_t had = bytes.size();
    bytes.resize(had + std::min(kReadStep, limit - had));
    const ssize_t got = ::read(fd, bytes.data() + had, bytes.size() - had);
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

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

ReplaceResult ReplaceFile(const std::string& target, std::string_view bytes, const NewFileMode& mode) {
  using Step = ReplaceResult::Step;
  std::string temporaryPath;
  Descriptor file(CreateTemporary(target, mode.permissions.value_or(0666) & 0777, temporaryPath));
  if (!file.valid()) return {Step::CreateTemporary, errno};
  ReplaceResult result = FillTemporary(file, bytes, mode);
  if (result.step == Step::Done && ::rename(temporaryPath.c_str(), target.c_str()) != 0)
    result = {Step::Rename, errno};
  if (result.step != Step::Done) {
    ::unlink(temporaryPath.c_str());
    return result;
  }
  if (const int error = FlushDirectory(DirectoryOf(target))) return {Step::FlushDirectory, error};
  return {};
}

}  // namespace declank::posix
