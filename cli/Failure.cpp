#include "cli/Failure.h"

namespace declank::cli {

std::string FailureLine(const Failure& failure) {
  std::string line("declank: ");
  if (!failure.path.empty()) line.append(failure.path).append(": ");
  return line.append(failure.reason).append("\n");
}

}  // namespace declank::cli
