#include "cli/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>

#include "posix/Files.h"

namespace declank::cli {
namespace {

// The reason of a failure as text; none for 0.
std::string SystemReason(int error) {
  return error == 0 ? std::string() : std::generic_category().message(error);
}

std::string WriteDirectly(const std::string& target, std::string_view bytes) {
  posix::Descriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (!file.valid()) return SystemReason(errno);
  const int writeError = posix::WriteAll(file.get(), bytes);
  const int closeError = file.Close();
  return SystemReason(writeError != 0 ? writeError : closeError);
}

bool IsSameFile(const std::string& path, const struct stat& info) {
  struct stat other {};
  return ::stat(path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}

// A failure to flush the directory after the rename leaves the new content in place, so it is not
// reported.
std::string Reason(const std::string& target, const posix::ReplaceResult& result) {
  if (result.replaced()) return {};
  if (result.step == posix::ReplaceResult::Step::Changed) return std::string(kChangedMeanwhile);
  const std::string reason = SystemReason(result.error);
  if (result.step == posix::ReplaceResult::Step::CreateTemporary) {
    return "cannot create a temporary file in " + posix::DirectoryOf(target) + ": " + reason;
  }
  return reason;
}

std::string ReplaceViaTemporary(const std::string& target, const struct stat* existing,
                                std::string_view bytes, const posix::FileIdentity* original = nullptr) {
  posix::NewFileMode mode;
  if (existing != nullptr) {
    mode.permissions = existing->st_mode & 07777;
    mode.owner = existing->st_uid;
    mode.group = existing->st_gid;
  }
  return Reason(target, posix::ReplaceFile(target, bytes, mode, original));
}

}  // namespace

std::string ReadWholeFile(const std::string& path, text::TextBuffer& bytes, posix::FileIdentity* identity) {
  posix::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return SystemReason(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
  if (identity != nullptr) *identity = posix::FileIdentity::Of(info);
  return SystemReason(posix::ReadAll(file.get(), bytes));
}

std::string ReadStandardInput(text::TextBuffer& bytes) {
  return SystemReason(posix::ReadAll(STDIN_FILENO, bytes));
}

std::string WriteToDescriptor(int fd, std::string_view bytes) {
  return SystemReason(posix::WriteAll(fd, bytes));
}

void WriteToStandardError(std::string_view bytes) {
  static_cast<void>(posix::WriteAll(STDERR_FILENO, bytes));
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return SystemReason(errno);
  if (exists && S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
  // A device or pipe is opened by the name given: links such as /dev/stdout name no place for a temporary
  // file.
  if (exists && !S_ISREG(info.st_mode)) return WriteDirectly(path, bytes);
  int linkError = 0;
  const std::string target = posix::FinalTarget(path, linkError);
  if (linkError != 0) return SystemReason(linkError);
  if (!exists) return ReplaceViaTemporary(target, nullptr, bytes);
  if (!IsSameFile(target, info)) return WriteDirectly(path, bytes);  // a link of /proc that names no path
  if (!posix::MayReplace(target, info)) return "file is read-only";
  return ReplaceViaTemporary(target, &info, bytes);
}

std::string RewriteFile(const std::string& path, std::string_view bytes,
                        const posix::FileIdentity& original) {
  int linkError = 0;
  const std::string target = posix::FinalTarget(path, linkError);
  if (linkError != 0) return SystemReason(linkError);
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0 || !(posix::FileIdentity::Of(info) == original))
    return std::string(kChangedMeanwhile);
  if (!S_ISREG(info.st_mode)) return WriteDirectly(path, bytes);
  if (!posix::MayReplace(target, info)) return "file is read-only";
  if (info.st_nlink > 1) return Reason(target, posix::RewriteInPlace(target, bytes, original));
  return ReplaceViaTemporary(target, &info, bytes, &original);
}

}  // namespace declank::cli
