// The names of the temporary files a replacement makes, the same on every system: both sides of the
// platform layer write them, and a walk reads them back.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace declank::posix {

// The temporary files a replacement makes are named ".NAME.declank-PID.tmp" (on a clash within one
// process ".NAME.declank-PID-K.tmp"), so that a later run can tell a dead process's leftover from the
// work of a live one.
struct TemporaryName {
  std::string target;  // NAME
  pid_t owner = 0;     // PID
};
// The target and owner of a directory entry's name, when it is such a temporary file's.
std::optional<TemporaryName> ParseTemporaryName(std::string_view entry);

// The name of the temporary file for the file named `target`, made by process `owner` at its
// `attempt`-th try (0 first).
std::string TemporaryNameFor(std::string_view target, pid_t owner, int attempt);

}  // namespace declank::posix
