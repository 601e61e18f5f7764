// Files through the POSIX calls, for every part that reads or writes them: a descriptor that closes at
// the end of its scope, whole reads and writes that ride out interrupted calls, and the replacement of a
// file that no reader ever sees half-written. Each call hands back the errno of a failure, taken at the
// moment the call failed, so that the caller builds its message from a value nothing else can change.
// The Windows side (windows/Files.cpp) does the same through the C runtime's descriptors and the Win32
// calls, with paths in UTF-8; a replaced file keeps its attributes, and owners and permission bits,
// which Windows does not have in this form, are not asked for.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "posix/TemporaryName.h"
#include "text/TextBuffer.h"

namespace declank::posix {

#ifdef _WIN32
// The C runtime's dev_t, ino_t and off_t are too narrow for a volume's serial number, a file's index and
// its size.
using dev_t = std::uint64_t;
using ino_t = std::uint64_t;
using off_t = std::int64_t;
using uid_t = unsigned;
using gid_t = unsigned;

// The errno that stands for a Win32 error code (EIO for those without a closer one).
int ErrnoFromWin32(unsigned long error);
#endif

// Opens `path` for reading; the descriptor, or -1 with errno set.
[[nodiscard]] int OpenForReading(const std::string& path);

// Owns a descriptor and closes it when the scope ends, whatever way it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and gives 0 or the errno of the close, where a delayed write error shows up.
  [[nodiscard]] int Close();

 private:
  int fd_;
};

// Reads to the end of `fd` into `bytes` (emptied on failure); 0 or the errno. A regular file comes in
// with one read of the size it has.
[[nodiscard]] int ReadAll(int fd, text::TextBuffer& bytes);
[[nodiscard]] inline int ReadAll(int fd, std::string& bytes) {
  bytes.clear();
  text::TextBuffer buffer(bytes);
  const int error = ReadAll(fd, buffer);
  buffer.Finish();
  return error;
}

// Reads at most `limit` bytes of `fd` into `bytes` (emptied on failure), fewer only at its end; 0 or the
// errno. For files that may be hostile: a link to /dev/zero cannot fill the memory.
[[nodiscard]] int ReadAtMost(int fd, std::size_t limit, std::string& bytes);

// Writes all of `bytes`; 0 or the errno. On Windows a console is written as UTF-16, so that it shows the
// UTF-8 text whatever its code page.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Flushes a directory's entries to disk, so that a rename in it lasts; 0 or the errno. A file system
// that cannot flush directories (EINVAL) counts as done.
[[nodiscard]] int FlushDirectory(const std::string& directory);

// The path at the end of a chain of symbolic links: the path itself when it is no link or nothing exists
// there yet. Empty, with the errno in `error`, when a link cannot be read or the chain is too long.
std::string FinalTarget(const std::string& path, int& error);

// A rename would replace the file whatever its permissions, so replacing is for a file that this process
// may write and that has a write bit at all (root passes the first test for any file).
bool MayReplace(const std::string& target, const struct stat& info);

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

// What tells a file from another and from its own later state: a rename over it changes the inode, a
// write or a change of its mode the change time, and a write mostly the size too.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  struct timespec changeTime {};

#ifdef _WIN32
  // The file's volume and index, its size and its last write time (Windows keeps no change time).
  static FileIdentity Of(void* handle);
#else
  static FileIdentity Of(const struct stat& info);
#endif
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           changeTime.tv_sec == other.changeTime.tv_sec && changeTime.tv_nsec == other.changeTime.tv_nsec;
  }
};

// How the replacing file is made.
struct NewFileMode {
  // Exactly these permission bits, whatever the umask; when absent, 0666 less the umask, as for any
  // new file.
  std::optional<mode_t> permissions;
  // Given to the new file where the system lets this process (only a privileged one can give a file
  // away); otherwise it keeps this process's owner.
  std::optional<uid_t> owner;
  std::optional<gid_t> group;
};

// The step of a replacement that failed, and its errno.
struct ReplaceResult {
  enum class Step : std::uint8_t {
    Done,
    Changed,  // the target is no longer the file that was read: it is left as it now is
    Open,
    CreateTemporary,
    SetMode,
    Write,
    Flush,
    Close,
    Rename,
    FlushDirectory
  };
  Step step = Step::Done;
  int error = 0;
  // The target holds the new bytes (a failure to flush the directory afterwards leaves them in place).
  bool replaced() const { return step == Step::Done || step == Step::FlushDirectory; }
};

// Replaces the file at `target` (no symbolic link is followed) by `bytes`: writes them to a new file
// beside it, created under a name no other file has, flushes that to disk, renames it over the target
// and flushes the directory. Until the rename the target is unchanged, and on any failure before it no
// temporary file remains.
// With `original`, the target must still be that file just before the rename (and must still exist):
// otherwise nothing is renamed and the step is Changed.
[[nodiscard]] inline ReplaceResult ReplaceFile(const std::string& target, std::string_view bytes,
                                               const NewFileMode& mode, const FileIdentity* original = nullptr);

// ReplaceFile for bytes that come a piece at a time: Begin creates the temporary file beside `target`,
// Append adds to it, Commit flushes it and renames it over the target (checking `original` as ReplaceFile
// does). Until Commit the target is unchanged; a replacement that fails at any step, or that is
// destroyed before its Commit, leaves no temporary file.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();
  [[nodiscard]] ReplaceResult Begin(const std::string& target, const NewFileMode& mode);
  [[nodiscard]] ReplaceResult Append(std::string_view bytes);
  [[nodiscard]] ReplaceResult Commit(const FileIdentity* original = nullptr);

 private:
  ReplaceResult Abandon(ReplaceResult result);
  std::string target_;
  std::string temporaryPath_;  // empty while no temporary file exists
#ifdef _WIN32
  void* file_ = nullptr;
#else
  int fd_ = -1;
#endif
};

inline ReplaceResult ReplaceFile(const std::string& target, std::string_view bytes, const NewFileMode& mode,
                                 const FileIdentity* original) {
  FileReplacement replacement;
  if (ReplaceResult result = replacement.Begin(target, mode); !result.replaced()) return result;
  if (ReplaceResult result = replacement.Append(bytes); !result.replaced()) return result;
  return replacement.Commit(original);
}

// Rewrites the file at `target` (no symbolic link is followed) through its own inode, so that every hard
// link to it sees the new bytes: once the descriptor shows it is still `original`, writes `bytes` from
// its start, cuts it to their length and flushes it. Not atomic: a crash during the write leaves a mix.
[[nodiscard]] ReplaceResult RewriteInPlace(const std::string& target, std::string_view bytes,
                                           const FileIdentity& original);

// For each folder of the absolute path `folder`, from the root ("/", on Windows the drive's root "C:\\";
// index 0) down, which of `names`
// (at most 32) it holds: bit i for names[i], set for anything by that name, a broken link too. The
// folders are reached by descriptors, a step each, so that a deep path costs time in proportion to its
// depth and one beyond PATH_MAX is searched too. The list ends early at a folder that cannot be opened
// (one that does not exist, say): nothing below it can be seen.
std::vector<std::uint32_t> NamesAlongPath(std::string_view folder, const std::vector<std::string>& names);

// The folder `depth` folders below the root on the way to the absolute path `folder` (the root itself
// for 0), as NamesAlongPath counts them.
std::string FolderAtDepth(const std::string& folder, std::size_t depth);

// The process `pid` exists (it may belong to another user).
bool ProcessLives(pid_t pid);

// This process's id, as the temporary files' names hold it.
pid_t CurrentProcess();

// Removes the file at `path`; 0 or the errno.
[[nodiscard]] int RemoveFile(const std::string& path);

}  // namespace declank::posix
