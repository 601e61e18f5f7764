// Reading whole files and writing them so that nothing half-written is ever seen: a write goes to a
// temporary file in the target's directory, is flushed to disk and renamed over the target. Each call
// returns the reason of a failure as text ("No such file or directory"), empty on success.
#pragma once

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

// Replaces the file at `path` by `bytes`, or creates it.
// - A symbolic link is followed: its final target is rewritten and the link stays.
// - An existing file keeps its permission bits (and its owner where the system allows).
// - A file with no write permission for this process, or with no write bit at all, is left alone and
//   reported: a rename would otherwise replace it regardless of its permissions.
// - A target that is no regular file (a device such as /dev/null, a pipe) is written directly.
// - On any failure the target is unchanged and no temporary file remains.
[[nodiscard]] std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// The reason given when a file changed between its read and its rewrite.
inline constexpr std::string_view kChangedMeanwhile = "changed while being converted; left alone";

// Rewrites the file at `path`, read as `original`, in place, as WriteFileAtomically does, and further:
// - When the file is no longer the one read (an editor saved it, a process appended to it, it was
//   deleted), it is left as it now is, and never made again: kChangedMeanwhile.
// - A file with more than one hard link is rewritten through its own inode, once the new text is whole,
//   so that every name keeps seeing one file.
[[nodiscard]] std::string RewriteFile(const std::string& path, std::string_view bytes,
                                      const posix::FileIdentity& original);

}  // namespace declank::cli
