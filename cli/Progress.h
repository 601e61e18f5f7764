// The one-line progress display on standard error: a bar, files done of total and MB/s. It is redrawn
// at most ten times a second, and erased before anything else is printed and at the end of the run.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/CommandLine.h"

namespace declank::cli {

// Shown when forced, or on a terminal, unless quiet, for a run of many files or many bytes.
bool ShouldShowProgress(ProgressChoice choice, bool quiet, bool standardErrorIsTerminal, std::size_t files,
                        std::uintmax_t bytes);

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // `delay`: how long a run must last before the line first appears, so that short runs never flash.
  ProgressLine(bool enabled, std::size_t totalFiles, Clock::duration delay);
  void Update(std::size_t filesDone, std::uintmax_t bytesDone);
  void Erase();

  // The text of the line, without the carriage return that starts it.
  static std::string Format(std::size_t filesDone, std::size_t totalFiles, std::uintmax_t bytesDone,
                            double seconds);

 private:
  bool enabled_;
  std::size_t totalFiles_;
  Clock::time_point start_;
  Clock::time_point firstDraw_;
  Clock::time_point lastDraw_;
  bool shown_ = false;
};

}  // namespace declank::cli
