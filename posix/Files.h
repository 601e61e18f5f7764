// Files through the POSIX calls, for every part that reads or writes them: a descriptor that closes at
// the end of its scope, whole reads and writes that ride out interrupted calls, and the replacement of a
// file that no reader ever sees half-written. Each call hands back the errno of a failure, taken at the
// moment the call failed, so that the caller builds its message from a value nothing else can change.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/TextBuffer.h"

namespace declank::posix {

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
[[nodiscard]] int ReadAll(int fd, std::string& bytes);

// Reads at most `limit` bytes of `fd` into `bytes` (emptied on failure), fewer only at its end; 0 or the
// errno. For files that may be hostile: a link to /dev/zero cannot fill the memory.
[[nodiscard]] int ReadAtMost(int fd, std::size_t limit, std::string& bytes);

// Writes all of `bytes`; 0 or the errno.
[[nodiscard]] int WriteAll(int fd, std::string_view bytes);

// Flushes a directory's entries to disk, so that a rename in it lasts; 0 or the errno. A file system
// that cannot flush directories (EINVAL) counts as done.
[[nodiscard]] int FlushDirectory(const std::string& directory);

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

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
[[nodiscard]] ReplaceResult ReplaceFile(const std::string& target, std::string_view bytes,
                                        const NewFileMode& mode);

}  // namespace declank::posix
