/*
 * Reads inputs whole and decides how each output is to be written. Reading can record the identity
 * of the opened file; PlanWrite later compares it with what the path then leads to, and refuses if
 * they differ. The plan names a route: by way of a temporary file, through the existing inode,
 * directly by name, or refused with a reason. Reads and writes report errors as text, where an
 * empty string means success.
 */
#include "cli/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>

#include "posix/Files.h"

namespace declank::cli {
namespace {

// Device and inode together identify a file; a path that cannot be examined counts as different.
bool IsSameFile(const std::string& path, const struct stat& info) {
  struct stat other {};
  return ::stat(path.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}

WritePlan Refused(std::string reason) { return {WritePlan::Route::Refused, {}, {}, std::move(reason)}; }

WritePlan Replacing(std::string target, const struct stat* existing) {
  WritePlan plan{WritePlan::Route::ViaTemporary, std::move(target), {}, {}};
  if (existing != nullptr) {
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 gives
    // 0644.
    plan.mode.permissions = existing->st_mode & 07777;
    plan.mode.owner = existing->st_uid;
    plan.mode.group = existing->st_gid;
  }
  return plan;
}

// A device or pipe is opened by the name given: links such as /dev/stdout name no place for a temporary
// file.
WritePlan PlanOutput(const std::string& path) {
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  // ENOENT just means the output is yet to be created; other errors refuse the write.
  if (!exists && errno != ENOENT) return Refused(SystemReason(errno));
  if (exists && S_ISDIR(info.st_mode)) return Refused(SystemReason(EISDIR));
  if (exists && !S_ISREG(info.st_mode)) return {WritePlan::Route::Directly, path, {}, {}};
  int linkError = 0;
  std::string target = posix::FinalTarget(path, linkError);
  if (linkError != 0) return Refused(SystemReason(linkError));
  if (!exists) return Replacing(std::move(target), nullptr);
  // A link of /proc that names no path.
  if (!IsSameFile(target, info)) return {WritePlan::Route::Directly, path, {}, {}};
  if (!posix::MayReplace(target, info)) return Refused("file is read-only");
  return Replacing(std::move(target), &info);
}

WritePlan PlanRewrite(const std::string& path, const posix::FileIdentity& original) {
  int linkError = 0;
  std::string target = posix::FinalTarget(path, linkError);
  if (linkError != 0) return Refused(SystemReason(linkError));
  struct stat info {};
  // lstat, because the target is already resolved: a link put there since then is examined itself
  // rather than followed, and so fails the comparison. A vanished file gets the same refusal.
  if (::lstat(target.c_str(), &info) != 0 || !(posix::FileIdentity::Of(info) == original))
    return Refused(std::string(kChangedMeanwhile));
  if (!S_ISREG(info.st_mode)) return {WritePlan::Route::Directly, path, {}, {}};
  if (!posix::MayReplace(target, info)) return Refused("file is read-only");
  // The file has other hard links. Replacing it under this name would leave them on the old
  // contents, so the inode itself is written.
  if (info.st_nlink > 1) return {WritePlan::Route::ThroughInode, std::move(target), {}, {}};
  return Replacing(std::move(target), &info);
}

}  // namespace

std::string SystemReason(int error) {
  return error == 0 ? std::string() : std::generic_category().message(error);
}

std::string ReadWholeFile(const std::string& path, text::TextBuffer& bytes, posix::FileIdentity* identity) {
  posix::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return SystemReason(errno);
  struct stat info {};
  // Examines the open descriptor, not the path, so the identity belongs to the very file whose
  // bytes are read.
  if (::fstat(file.get(), &info) != 0) return SystemReason(errno);
  // Opening a directory read-only succeeds, so it has to be turned down here.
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
  // A failure to write here is dropped, as standard error is itself where it would be reported.
  static_cast<void>(posix::WriteAll(STDERR_FILENO, bytes));
}

WritePlan PlanWrite(const std::string& path, const posix::FileIdentity* original) {
  return original == nullptr ? PlanOutput(path) : PlanRewrite(path, *original);
}

// Without O_CREAT a missing file is an error, not created. Returns -1 with errno set on failure;
// otherwise the caller must close the descriptor.
int OpenDirectly(const std::string& path) { return ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC); }

}  // namespace declank::cli
