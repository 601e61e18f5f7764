// The process's view of its command line and standard streams, which Windows hands over differently:
// arguments in UTF-16, streams that translate line breaks unless told not to, and consoles that may not
// take escape sequences.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace declank::posix {

// The arguments as UTF-8, argv[0] first (on Windows read again as UTF-16 from the system, so that any
// file name comes through in any code page).
std::vector<std::string> CommandLineArguments(int argc, const char* const* argv);

// Standard input, output and error pass bytes unchanged (on Windows they would turn LF into CR LF).
void UseBinaryStandardStreams();

// Whether the descriptor is a terminal (a console).
bool IsTerminal(int fd);

// Whether the descriptor is a terminal that shows escape sequences (colour, erasing a line) as such; a
// Windows console is switched to take them where it can.
bool TakesEscapeSequences(int fd);

// The keys that end standard input typed at a terminal.
std::string_view EndOfInputKeys();

}  // namespace declank::posix
