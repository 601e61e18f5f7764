// Reading whole files, and the plan by which new bytes reach a file so that nothing half-written is ever
// seen. Each call returns the reason of a failure as text ("No such file or directory"), empty on
// success.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "posix/Files.h"
#include "text/TextBuffer.h"

namespace declank::cli {

// `identity`, when given, receives what tells the file read from a later one (posix::FileIdentity).
[[nodiscard]] std::string ReadWholeFile(const std::string& path, text::TextBuffer& bytes,
                                        posix::FileIdentity* identity = nullptr);
[[nodiscard]] std::string ReadStandardInput(text::TextBuffer& bytes);

// Writes all of `bytes` to an open descriptor (standard output, standard error).
[[nodiscard]] std::string WriteToDescriptor(int fd, std::string_view bytes);

// Writes all of `bytes` to standard error; a failure there has nowhere left to be reported.
void WriteToStandardError(std::string_view bytes);

// The reason given when a file changed between its read and its rewrite.
inline constexpr std::string_view kChangedMeanwhile = "changed while being converted; left alone";

// How new bytes reach the file at `path` (cli/FileWriter writes them), decided before the first byte:
// - A symbolic link is followed: its final target is rewritten and the link stays.
// - An existing file keeps its permission bits (and its owner where the system allows).
// - A file with no write permission for this process, or with no write bit at all, is left alone and
//   reported: a rename would otherwise replace it regardless of its permissions.
// - A target that is no regular file (a device such as /dev/null, a pipe) is written directly.
// - Otherwise the bytes go to a temporary file that is renamed over the target when they are whole.
// With `original` (a rewrite in place of the file read as that): a file that is no longer the one read
// (an editor saved it, a process appended to it, it was deleted) is left as it now is, and never made
// again (kChangedMeanwhile); a file with more than one hard link is rewritten through its own inode,
// once the new text is whole, so that every name keeps seeing one file.
struct WritePlan {
  enum class Route : std::uint8_t { Refused, Directly, ViaTemporary, ThroughInode };
  Route route = Route::Refused;
  std::string path;           // the file opened or replaced
  posix::NewFileMode mode;    // of a temporary file
  std::string reason;         // why it is refused
};
[[nodiscard]] WritePlan PlanWrite(const std::string& path, const posix::FileIdentity* original);

// Opens `path` for writing from its start, for WritePlan::Route::Directly; the descriptor, or -1 with
// errno set.
[[nodiscard]] int OpenDirectly(const std::string& path);

// The reason of a failure as text, empty for 0.
std::string SystemReason(int error);

}  // namespace declank::cli
