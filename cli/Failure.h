// A path that could not be read or written, and why. Jobs and the input walk hand these on; only the
// run's printer turns one into the line "declank: PATH: reason" and into the exit status.
#pragma once

#include <string>

namespace declank::cli {

struct Failure {
  std::string path;  // as the user sees it; empty when the failure concerns no one path
  std::string reason;
};

// "declank: PATH: reason" and a line break ("declank: reason" without a path); a path that holds a
// control character is quoted (text::DisplayName).
std::string FailureLine(const Failure& failure);

}  // namespace declank::cli
