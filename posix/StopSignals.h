// Ctrl-C (SIGINT), SIGTERM and SIGHUP during a run: instead of dying at once, perhaps between writing a
// temporary file and renaming it, the process notes the signal, the run stops taking files and lets the
// writes under way finish (each file is then wholly old or wholly new and no temporary file remains),
// and the process ends by the same signal, so that its parent sees it as interrupted (status 128 + N).
// On Windows the console's Ctrl-C and Ctrl-Break do the same, and the process ends with status 130
// (128 + SIGINT, as after Ctrl-C on Linux) or 149 (128 + SIGBREAK).
#pragma once

#include <signal.h>

#include <array>

namespace declank::posix {

class StopSignals {
 public:
  // Catches the three signals (on Windows Ctrl-C and Ctrl-Break); one the process ignores (as under
  // nohup) stays ignored.
  StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  // Puts back what the process did with them before.
  ~StopSignals();

  // The signal caught, 0 while none; safe from any thread.
  static int Caught();

  // Ends the process by the signal caught, as if it had not been caught.
  [[noreturn]] void Resend();

#ifndef _WIN32
 private:
  static constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, kSignals.size()> saved_{};
#endif
};

}  // namespace declank::posix
