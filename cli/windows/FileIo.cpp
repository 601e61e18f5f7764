#include "cli/FileIo.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h names ReplaceFileA so; the platform layer's ReplaceFile is meant.
#undef ReplaceFile

#include <cerrno>
#include <system_error>

#include "posix/Files.h"
#include "posix/Paths.h"

namespace declank::cli {
namespace {

std::string SystemReason(int error) {
  return error == 0 ? std::string() : std::generic_category().message(error);
}

std::string LastReason() { return SystemReason(posix::ErrnoFromWin32(::GetLastError())); }

// What a name is: a device (NUL, CON, a pipe) is written by the name given; a symbolic link or junction
// leads to the file it finally names, which is then replaced.
struct Target {
  bool device = false;
  std::wstring finalPath;
};

Target Examine(const std::wstring& path) {
  Target target;
  const HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return target;
  target.device = ::GetFileType(file) != FILE_TYPE_DISK;
  if (!target.device) {
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
      final.resize(length);
      length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    if (length > 0 && length < final.size()) target.finalPath.assign(final.data(), length);
  }
  ::CloseHandle(file);
  return target;
}

std::string WriteDirectly(const std::wstring& target, std::string_view bytes) {
  posix::Descriptor file(::_wopen(target.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY | _O_NOINHERIT));
  if (!file.valid()) return SystemReason(errno);
  const int writeError = posix::WriteAll(file.get(), bytes);
  const int closeError = file.Close();
  return SystemReason(writeError != 0 ? writeError : closeError);
}

std::string Reason(const std::string& target, const posix::ReplaceResult& result) {
  if (result.replaced()) return {};
  if (result.step == posix::ReplaceResult::Step::Changed) return std::string(kChangedMeanwhile);
  const std::string reason = SystemReason(result.error);
  if (result.step == posix::ReplaceResult::Step::CreateTemporary) {
    return "cannot create a temporary file in " + posix::DirectoryOf(target) + ": " + reason;
  }
  return reason;
}

std::string ReplaceViaTemporary(const std::string& target, std::string_view bytes,
                                const posix::FileIdentity* original = nullptr) {
  return Reason(target, posix::ReplaceFile(target, bytes, {}, original));
}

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
  if (file == INVALID_HANDLE_VALUE) return replaced;
  BY_HANDLE_FILE_INFORMATION info{};
  replaced.found = ::GetFileInformationByHandle(file, &info) != 0;
  replaced.links = info.nNumberOfLinks;
  replaced.identity = posix::FileIdentity::Of(file);
  ::CloseHandle(file);
  return replaced;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, text::TextBuffer& bytes, posix::FileIdentity* identity) {
  posix::Descriptor file(posix::OpenForReading(path));
  if (!file.valid()) return SystemReason(errno);
  if (identity != nullptr)
    *identity = posix::FileIdentity::Of(reinterpret_cast<HANDLE>(::_get_osfhandle(file.get())));
  return SystemReason(posix::ReadAll(file.get(), bytes));
}

std::string ReadStandardInput(text::TextBuffer& bytes) { return SystemReason(posix::ReadAll(0, bytes)); }

std::string WriteToDescriptor(int fd, std::string_view bytes) {
  return SystemReason(posix::WriteAll(fd, bytes));
}

void WriteToStandardError(std::string_view bytes) { static_cast<void>(posix::WriteAll(2, bytes)); }

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::wstring wide = posix::WideFromUtf8(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    const Target device = Examine(wide);  // NUL and CON have no attributes
    if (device.device) return WriteDirectly(wide, bytes);
    if (error != ERROR_FILE_NOT_FOUND) return SystemReason(posix::ErrnoFromWin32(error));
    return ReplaceViaTemporary(path, bytes);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return SystemReason(EISDIR);
  const Target target = Examine(wide);
  if (target.device) return WriteDirectly(wide, bytes);
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (link && target.finalPath.empty()) return LastReason();
  const std::wstring replaced = link ? target.finalPath : wide;
  const DWORD replacedAttributes = link ? ::GetFileAttributesW(replaced.c_str()) : attributes;
  if (replacedAttributes != INVALID_FILE_ATTRIBUTES && (replacedAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return "file is read-only";
  }
  return ReplaceViaTemporary(link ? posix::Utf8FromWide(replaced) : path, bytes);
}

std::string RewriteFile(const std::string& path, std::string_view bytes,
                        const posix::FileIdentity& original) {
  const std::wstring wide = posix::WideFromUtf8(path);
  const Target target = Examine(wide);
  if (target.device) return WriteDirectly(wide, bytes);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const std::wstring replaced = link ? target.finalPath : wide;
  const Replaced file = Describe(replaced);
  if (!file.found || !(file.identity == original)) return std::string(kChangedMeanwhile);
  const DWORD replacedAttributes = ::GetFileAttributesW(replaced.c_str());
  if (replacedAttributes != INVALID_FILE_ATTRIBUTES && (replacedAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return "file is read-only";
  }
  const std::string targetPath = link ? posix::Utf8FromWide(replaced) : path;
  if (file.links > 1) return Reason(targetPath, posix::RewriteInPlace(targetPath, bytes, original));
  return ReplaceViaTemporary(targetPath, bytes, &original);
}

}  // namespace declank::cli
