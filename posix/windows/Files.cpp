/*
 * Reads, writes and replaces files through Win32 and the C runtime, taking UTF-8 paths and
 * reporting failures as errno values. A replacement runs Begin, then Append as often as needed,
 * then Commit: the bytes go to a temporary file beside the target, which is flushed, closed and
 * moved over it. A failure in Append or Commit, or destruction before the move, deletes the
 * temporary file. RewriteInPlace writes into the existing file instead. A FileIdentity taken
 * earlier lets both notice that the target has changed since.
 */
#include "posix/Files.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// windows.h names ReplaceFileA so; the platform layer's ReplaceFile is meant.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>
#include <vector>

#include "posix/Paths.h"

namespace declank::posix {
namespace {

constexpr std::size_t kReadStep = 64 * 1024;
// The C runtime's and the Win32 calls take at most this many bytes at a time.
constexpr std::size_t kLargestCall = 1u << 30;
// WriteConsoleW takes bounded runs of UTF-16 units.
constexpr std::size_t kConsoleRun = 8192;
// The attributes a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string NameOf(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  return slash == std::string::npos ? path.substr(path.size() >= 2 && path[1] == ':' ? 2 : 0)
                                    : path.substr(slash + 1);
}

int LastErrno() { return ErrnoFromWin32(::GetLastError()); }

// Owns a Win32 handle whose empty state is INVALID_HANDLE_VALUE, as CreateFileW returns on
// failure. Close empties it before reporting the result, so the destructor does not close the
// handle a second time.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  int Close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) ? 0 : LastErrno(); }

 private:
  HANDLE handle_;
};

// A new file beside the target, under a hidden name that holds this process's id and that no existing
// file has.
HANDLE CreateTemporary(const std::string& target, std::string& temporaryPath) {
  std::string directory = DirectoryOf(target);
  if (!IsSeparator(directory.back())) directory.push_back('\\');
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporaryPath = directory + TemporaryNameFor(NameOf(target), CurrentProcess(), attempt);
    // CREATE_NEW makes the existence check and the creation one step, so two writers cannot take
    // the same name. Share mode 0 keeps others from opening the file until it is closed.
    const HANDLE file = ::CreateFileW(WideFromUtf8(temporaryPath).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Only a name clash leads to another attempt; any other error goes back at once, its code left
    // for the caller's LastErrno.
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

int WriteHandle(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto step = static_cast<DWORD>(std::min(bytes.size(), kLargestCall));
    if (!::WriteFile(file, bytes.data(), step, &written, nullptr)) return LastErrno();
    bytes.remove_prefix(written);
  }
  return 0;
}

// Shares reading, writing and deleting, so that handles other programs hold with such access do
// not make the open fail. With FILE_FLAG_OPEN_REPARSE_POINT a symbolic link is opened itself, not
// followed.
HANDLE OpenExisting(const std::string& path, DWORD access) {
  return ::CreateFileW(WideFromUtf8(path).c_str(), access,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool StillTheFile(const std::string& target, const FileIdentity& original) {
  // Access 0 is enough to query the file's information and needs no right to read its contents.
  const Handle file(OpenExisting(target, 0));
  return file.valid() && FileIdentity::Of(file.get()) == original;
}

// The temporary file takes the target's attributes and is moved over it, the move written through
// before the call returns. (ReplaceFileW would keep the target's security descriptor as well, but wine's
// fails where Windows' works, and a file beside the target inherits the same folder's security anyway.)
bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKeptAttributes) != 0 &&
      !::SetFileAttributesW(temporary.c_str(), attributes & kKeptAttributes)) {
    return false;
  }
  return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

int WriteConsole(HANDLE console, std::string_view bytes) {
  const std::wstring text = WideFromUtf8(bytes);
  std::wstring_view rest(text);
  while (!rest.empty()) {
    std::size_t run = std::min(rest.size(), kConsoleRun);
    // A surrogate pair stays in one run.
    if (run < rest.size() && rest[run - 1] >= 0xD800 && rest[run - 1] < 0xDC00) --run;
    DWORD written = 0;
    if (!::WriteConsoleW(console, rest.data(), static_cast<DWORD>(run), &written, nullptr))
      return LastErrno();
    rest.remove_prefix(written);
  }
  return 0;
}

}  // namespace

// A file held open by another program gives EBUSY, apart from the EACCES of a missing right, so
// that callers can tell the two. A code not listed becomes EIO.
int ErrnoFromWin32(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    default:
      return EIO;
  }
}

int OpenForReading(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  // _O_BINARY keeps the runtime from turning CR LF into LF and from stopping at Ctrl-Z;
  // _O_NOINHERIT keeps the descriptor out of child processes.
  const int fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd >= 0 || errno != EACCES) return fd;
  // The C runtime reports a directory as a file it may not read.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = EISDIR;
  return -1;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::_close(fd_);
}

int Descriptor::Close() {
  // Emptied first, so that the destructor cannot close the number again after it has been given to
  // another file.
  const int fd = std::exchange(fd_, -1);
  return ::_close(fd) == 0 ? 0 : errno;
}

int ReadAll(int fd, text::TextBuffer& bytes) {
  struct _stat64 info {};
  const bool regular = ::_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
  // One more byte than a regular file holds, so that its end is seen without growing the buffer.
  const std::size_t expected = regular && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 0;
  bytes.clear();
  for (;;) {
    // A file of 1000 bytes is asked for 1001: the first read gives 1000, the second asks for 1 and
    // gets 0, the end. Past the expected size, or when it is unknown, a step is the larger of 64
    // KiB and what has been read so far, so the buffer about doubles.
    const std::size_t wanted =
        bytes.size() < expected ? expected - bytes.size() : std::max(kReadStep, bytes.size());
    const std::size_t step = std::min(wanted, kLargestCall);
    char* const room = bytes.Room(step);
    const int got = ::_read(fd, room, static_cast<unsigned>(step));
    if (got < 0) {
      const int error = errno;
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
    // Grown before the read and cut back afterwards to what arrived. A limit of 100000 is asked
    // for as 65536 and then 34464 bytes, so the result cannot exceed the limit.
    bytes.resize(had + std::min(kReadStep, limit - had));
    const int got = ::_read(fd, bytes.data() + had, static_cast<unsigned>(bytes.size() - had));
    bytes.resize(had + static_cast<std::size_t>(std::max(got, 0)));
    if (got < 0) {
      const int error = errno;
      bytes.clear();
      return error;
    }
    if (got == 0) break;
  }
  return 0;
}

int WriteAll(int fd, std::string_view bytes) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD consoleMode = 0;
  // A console gets UTF-16 through WriteConsoleW, so that the text does not depend on its code
  // page; files and pipes go through _write.
  if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &consoleMode))
    return WriteConsole(handle, bytes);
  while (!bytes.empty()) {
    const int written =
        ::_write(fd, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kLargestCall)));
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// A rename is written through by MoveFileExW; Windows has no flush of a directory's entries.
int FlushDirectory(const std::string&) { return 0; }

// "src\\a.asm" gives "src", "a.asm" gives "." and "C:a.asm" gives "C:.", the drive's working
// folder. Cutting "C:\\a.asm" down to "C:" would name that working folder too, which is why a root
// keeps its separator. The result is never empty.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = LastSeparator(path);
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (slash == std::string::npos) return drive ? path.substr(0, 2) + "." : ".";
  // The root, of the drive or of the current drive, keeps its separator.
  if (slash == 0 || (drive && slash == 2)) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

// The volume's serial number and the file index together tell one file from another. The time is
// the last write, in ticks of 100 ns: 10000005 ticks become 1 second and 500 nanoseconds. It still
// counts from 1601, so it serves for comparison, not as a Unix time. A failed query gives a
// default identity.
FileIdentity FileIdentity::Of(void* handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(static_cast<HANDLE>(handle), &info)) return {};
  const auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
  const std::uint64_t written = join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  FileIdentity identity;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
  identity.size = static_cast<off_t>(join(info.nFileSizeHigh, info.nFileSizeLow));
  identity.changeTime.tv_sec = static_cast<decltype(identity.changeTime.tv_sec)>(written / 10000000);
  identity.changeTime.tv_nsec = static_cast<long>(written % 10000000 * 100);
  return identity;
}

FileReplacement::~FileReplacement() { static_cast<void>(Abandon({})); }

ReplaceResult FileReplacement::Abandon(ReplaceResult result) {
  // The handle goes first: the file was created without sharing, so DeleteFileW would fail while
  // it is open. Both members are emptied on the way, which makes a second call, such as the
  // destructor's, do nothing.
  if (file_ != nullptr) ::CloseHandle(std::exchange(file_, nullptr));
  if (!temporaryPath_.empty()) ::DeleteFileW(WideFromUtf8(std::exchange(temporaryPath_, {})).c_str());
  return result;
}

// Windows has no permission bits or owners in this form: the new file keeps the folder's security.
ReplaceResult FileReplacement::Begin(const std::string& target, const NewFileMode&) {
  target_ = target;
  std::string temporaryPath;
  const HANDLE file = CreateTemporary(target, temporaryPath);
  if (file == INVALID_HANDLE_VALUE) return {ReplaceResult::Step::CreateTemporary, LastErrno()};
  file_ = file;
  temporaryPath_ = std::move(temporaryPath);
  return {};
}

ReplaceResult FileReplacement::Append(std::string_view bytes) {
  if (file_ == nullptr) return {ReplaceResult::Step::Write, EBADF};
  if (const int error = WriteHandle(static_cast<HANDLE>(file_), bytes))
    return Abandon({ReplaceResult::Step::Write, error});
  return {};
}

ReplaceResult FileReplacement::Commit(const FileIdentity* original) {
  using Step = ReplaceResult::Step;
  if (file_ == nullptr) return {Step::Write, EBADF};
  // The data must be on the disk before the move, or a crash could leave the target's name on a
  // file with missing contents. The handle must be closed before the move because it shares
  // nothing.
  if (!::FlushFileBuffers(static_cast<HANDLE>(file_))) return Abandon({Step::Flush, LastErrno()});
  if (!::CloseHandle(std::exchange(file_, nullptr))) return Abandon({Step::Close, LastErrno()});
  // Checked as late as it can be: what an editor saved meanwhile, or a deletion, stands.
  if (original != nullptr && !StillTheFile(target_, *original)) return Abandon({Step::Changed, 0});
  if (!MoveIntoPlace(WideFromUtf8(temporaryPath_), WideFromUtf8(target_)))
    return Abandon({Step::Rename, LastErrno()});
  // The temporary name no longer exists; clearing the path keeps the destructor from trying to
  // delete it.
  temporaryPath_.clear();
  return {};
}

ReplaceResult RewriteInPlace(const std::string& target, std::string_view bytes,
                             const FileIdentity& original) {
  using Step = ReplaceResult::Step;
  Handle file(OpenExisting(target, GENERIC_WRITE));
  if (!file.valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? ReplaceResult{Step::Changed, 0}
                                         : ReplaceResult{Step::Open, ErrnoFromWin32(error)};
  }
  if (!(FileIdentity::Of(file.get()) == original)) return {Step::Changed, 0};
  if (const int error = WriteHandle(file.get(), bytes)) return {Step::Write, error};
  // The file pointer stands after the last byte written, so this cuts off what is left of a longer
  // old text: 60 bytes written over 100 leave a file of 60.
  if (!::SetEndOfFile(file.get())) return {Step::Write, LastErrno()};
  if (!::FlushFileBuffers(file.get())) return {Step::Flush, LastErrno()};
  if (const int error = file.Close()) return {Step::Close, error};
  return {};
}

namespace {

// The folders from the root of the absolute path `folder` down, as far as they exist.
std::vector<std::filesystem::path> FoldersAlong(std::string_view folder) {
  const std::filesystem::path path = PathFromUtf8(folder);
  std::vector<std::filesystem::path> folders;
  if (!path.is_absolute()) return folders;
  const auto exists = [](const std::filesystem::path& level) {
    const DWORD attributes = ::GetFileAttributesW(level.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  };
  std::filesystem::path level = path.root_path();
  if (!exists(level)) return folders;
  folders.push_back(level);
  for (const std::filesystem::path& part : path.relative_path()) {
    if (part.empty()) continue;
    level /= part;
    if (!exists(level)) break;
    folders.push_back(level);
  }
  return folders;
}

}  // namespace

// Gives one mask for each existing folder, root first, in which bit i says that names[i] is there,
// as a file or a folder. For "C:\\src" and the names "a" and "b", the masks 0 and 2 mean that only
// "C:\\src\\b" exists. A mask has 32 bits, so names after the 32nd are not looked up.
std::vector<std::uint32_t> NamesAlongPath(std::string_view folder, const std::vector<std::string>& names) {
  std::vector<std::uint32_t> found;
  for (const std::filesystem::path& level : FoldersAlong(folder)) {
    std::uint32_t present = 0;
    for (std::size_t i = 0; i < names.size() && i < 32; ++i) {
      if (::GetFileAttributesW((level / WideFromUtf8(names[i])).c_str()) != INVALID_FILE_ATTRIBUTES)
        present |= 1u << i;
    }
    found.push_back(present);
  }
  return found;
}

// Turns an index into the result of NamesAlongPath back into its folder: for "C:\\src\\sub", 0
// gives "C:\\" and 1 gives "C:\\src". Empty parts are skipped uncounted, as in FoldersAlong, and
// the two must go on counting alike. A depth beyond the last part gives the whole path.
std::string FolderAtDepth(const std::string& folder, std::size_t depth) {
  const std::filesystem::path path = PathFromUtf8(folder);
  std::filesystem::path level = path.root_path();
  std::size_t below = 0;
  for (const std::filesystem::path& part : path.relative_path()) {
    if (below == depth) break;
    if (part.empty()) continue;
    level /= part;
    ++below;
  }
  return Utf8FromPath(level);
}

bool ProcessLives(pid_t pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  // A process that may not be opened still exists, so denied access counts as living.
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  // A process that has ended can still be opened while somebody holds a handle to it, so opening
  // it proves nothing. Its handle is signalled once it ends, and a wait of 0 that times out means
  // it is running.
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

pid_t CurrentProcess() { return static_cast<pid_t>(::GetCurrentProcessId()); }

int RemoveFile(const std::string& path) {
  return ::DeleteFileW(WideFromUtf8(path).c_str()) ? 0 : LastErrno();
}

}  // namespace declank::posix
