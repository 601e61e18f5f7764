/*
 * Plain POSIX calls behind the console interface; arguments and streams are taken as they come,
 * and every terminal counts as taking escape sequences.
 */
#include "posix/Console.h"

#include <unistd.h>

namespace declank::posix {

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

bool TakesEscapeSequences(int fd) { return IsTerminal(fd); }

std::string_view EndOfInputKeys() { return "Ctrl-D"; }

}  // namespace declank::posix
