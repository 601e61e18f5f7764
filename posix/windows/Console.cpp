/*
 * Connects the standard streams and the command line to the Windows console. Descriptors are
 * turned into Win32 handles, and one counts as a terminal when GetConsoleMode accepts its handle.
 */
#include "posix/Console.h"

// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <memory>

#include "posix/Paths.h"

namespace declank::posix {
namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

struct FreeLocal {
  void operator()(LPWSTR* block) const { ::LocalFree(block); }
};

}  // namespace

std::vector<std::string> CommandLineArguments(int argc, const char* const* argv) {
  int count = 0;
  // The wide command line is split afresh because argv holds the narrow encoding; argv serves only
  // when the split fails. The array and its strings are one block, so a single LocalFree releases
  // both.
  const std::unique_ptr<LPWSTR, FreeLocal> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide.get()[i]));
  return arguments;
}

void UseBinaryStandardStreams() {
  for (const int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
}

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(fd), &mode) != 0;
}

bool TakesEscapeSequences(int fd) {
  const HANDLE console = HandleOf(fd);
  DWORD mode = 0;
  if (::GetConsoleMode(console, &mode) == 0) return false;
  // Switching the mode on is also the test: a console that lacks it refuses the call.
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::string_view EndOfInputKeys() { return "Ctrl-Z and Enter"; }

}  // namespace declank::posix
