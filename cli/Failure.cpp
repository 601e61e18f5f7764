/*
 * Formats a Failure as one line for the user, leaving out the path part when there is none.
 */
#include "cli/Failure.h"

#include "text/Display.h"

namespace declank::cli {

std::string FailureLine(const Failure& failure) {
  std::string line("declank: ");
  if (!failure.path.empty()) line.append(text::DisplayName(failure.path)).append(": ");
  return line.append(failure.reason).append("\n");
}

}  // namespace declank::cli
