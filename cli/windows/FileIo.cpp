/*
 * Reads inputs whole and decides how an output is to reach the disk on Windows, with errors given
 * as text and an empty string for success. PlanWrite branches on whether the caller passes the
 * identity of a file read earlier: without one the output may be a new file, with one the path
 * must still lead to that same file. Both branches examine the path through opened handles and
 * return a route with a path, or a refusal with its reason; planning itself writes nothing.
 * ReadWholeFile supplies the identity, so it has to run before a rewrite is planned.
 */
#include "cli/FileIo.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h names ReplaceFileA so; the platform layer's ReplaceFile is meant.
#undef ReplaceFile

#include <cerrno>
#include <system_error>
#include <utility>

#include "posix/Files.h"
#include "posix/Paths.h"

namespace declank::cli {
namespace {

std::string LastReason() { return SystemReason(posix::ErrnoFromWin32(::GetLastError())); }

// What a name is: a device (NUL, CON, a pipe) is written by the name given; a symbolic link or junction
// leads to the file it finally names, which is then replaced.
struct Target {
  bool device = false;
  // Stays empty when the path cannot be opened, is a device, or yields no final name.
  std::wstring finalPath;
};

Target Examine(const std::wstring& path) {
  Target target;
  // Access 0 asks for no right to read or write, which is enough to query the type and name.
  // FILE_FLAG_BACKUP_SEMANTICS is needed for the open to succeed on a directory.
  const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return target;
  target.device = ::GetFileType(file) != FILE_TYPE_DISK;
  if (!target.device) {
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    // On success the length leaves out the terminating null; when the buffer is too small it is
    // the size needed, null included. A name of 300 characters first returns 301, and after the
    // resize 300, which is below the size and so accepted.
    if (length >= final.size()) {
      final.resize(length);
      length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    if (length > 0 && length < final.size()) target.finalPath.assign(final.data(), length);
  }
  ::CloseHandle(file);
  return target;
}

WritePlan Refused(std::string reason) { return {WritePlan::Route::Refused, {}, {}, std::move(reason)}; }

WritePlan Planned(WritePlan::Route route, std::string path) { return {route, std::move(path), {}, {}}; }

// What a rewrite needs to know of the file it replaces, through one handle.
struct Replaced {
  posix::FileIdentity identity;
  DWORD links = 0;
  bool found = false;
};

Replaced Describe(const std::wstring& path) {
  Replaced replaced;
  const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  // A failed open leaves found false, which PlanRewrite treats like a file that has changed.
  if (file == INVALID_HANDLE_VALUE) return replaced;
  BY_HANDLE_FILE_INFORMATION info{};
  replaced.found = ::GetFileInformationByHandle(file, &info) != 0;
  replaced.links = info.nNumberOfLinks;
  replaced.identity = posix::FileIdentity::Of(file);
  ::CloseHandle(file);
  return replaced;
}

// NUL and CON have no attributes.
WritePlan PlanOutput(const std::string& path) {
  using Route = WritePlan::Route;
  const std::wstring wide = posix::WideFromUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Saved before Examine, whose own calls would overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    if (Examine(wide).device) return Planned(Route::Directly, path);
    // ERROR_FILE_NOT_FOUND means that only the last part of the path is missing, so the file can
    // be created; a missing folder gives another error and is refused.
    if (error != ERROR_FILE_NOT_FOUND) return Refused(SystemReason(posix::ErrnoFromWin32(error)));
    return Planned(Route::ViaTemporary, path);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Refused(SystemReason(EISDIR));
  const Target target = Examine(wide);
  if (target.device) return Planned(Route::Directly, path);
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (link && target.finalPath.empty()) return Refused(LastReason());
  const std::wstring replaced = link ? target.finalPath : wide;
  // The attributes read above are those of the link itself, so the read-only flag of its target
  // has to be asked for separately.
  const DWORD replacedAttributes = link ? ::GetFileAttributesW(replaced.c_str()) : attributes;
  if (replacedAttributes != INVALID_FILE_ATTRIBUTES && (replacedAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Refused("file is read-only");
  }
  return Planned(Route::ViaTemporary, link ? posix::Utf8FromWide(replaced) : path);
}

WritePlan PlanRewrite(const std::string& path, const posix::FileIdentity& original) {
  using Route = WritePlan::Route;
  const std::wstring wide = posix::WideFromUtf8(path);
  const Target target = Examine(wide);
  if (target.device) return Planned(Route::Directly, path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const std::wstring replaced = link ? target.finalPath : wide;
  const Replaced file = Describe(replaced);
  // Also catches a link that leads nowhere: its final path is empty, so Describe finds nothing.
  if (!file.found || !(file.identity == original)) return Refused(std::string(kChangedMeanwhile));
  const DWORD replacedAttributes = ::GetFileAttributesW(replaced.c_str());
  if (replacedAttributes != INVALID_FILE_ATTRIBUTES && (replacedAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Refused("file is read-only");
  }
  std::string targetPath = link ? posix::Utf8FromWide(replaced) : path;
  // With several hard links, moving a new file over this name would leave the other names with the
  // old content, so such a file takes a different route.
  return Planned(file.links > 1 ? Route::ThroughInode : Route::ViaTemporary, std::move(targetPath));
}

}  // namespace

std::string SystemReason(int error) {
  return error == 0 ? std::string() : std::generic_category().message(error);
}

std::string ReadWholeFile(const std::string& path, text::TextBuffer& bytes, posix::FileIdentity* identity) {
  posix::Descriptor file(posix::OpenForReading(path));
  if (!file.valid()) return SystemReason(errno);
  // Taken from the handle that is then read, not from the path, so it belongs to these very bytes
  // even if the name is given to another file meanwhile. The descriptor keeps ownership of the
  // handle.
  if (identity != nullptr)
    *identity = posix::FileIdentity::Of(reinterpret_cast<HANDLE>(::_get_osfhandle(file.get())));
  return SystemReason(posix::ReadAll(file.get(), bytes));
}

std::string ReadStandardInput(text::TextBuffer& bytes) { return SystemReason(posix::ReadAll(0, bytes)); }

std::string WriteToDescriptor(int fd, std::string_view bytes) {
  return SystemReason(posix::WriteAll(fd, bytes));
}

void WriteToStandardError(std::string_view bytes) { static_cast<void>(posix::WriteAll(2, bytes)); }

WritePlan PlanWrite(const std::string& path, const posix::FileIdentity* original) {
  return original == nullptr ? PlanOutput(path) : PlanRewrite(path, *original);
}

int OpenDirectly(const std::string& path) {
  // Without _O_CREAT a missing file is an error (-1, with errno set) and is not created; an
  // existing one is emptied on opening.
  return ::_wopen(posix::WideFromUtf8(path).c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT);
}

}  // namespace declank::cli
