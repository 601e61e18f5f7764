/*
 * Decides whether a run shows progress, and draws it by rewriting one terminal line. Nothing runs
 * on a timer: Update draws only when called, and drops calls that come too early or too soon after
 * the last drawing. Update and Erase share shown_, so that Erase writes only if a line is on
 * screen.
 */
#include "cli/Progress.h"

#include <cstdio>

#include "cli/FileIo.h"

namespace declank::cli {
namespace {

constexpr std::size_t kManyFiles = 100;
constexpr std::uintmax_t kManyBytes = 32u << 20;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr std::size_t kBarWidth = 24;

}  // namespace

bool ShouldShowProgress(ProgressChoice choice, bool quiet, bool standardErrorIsTerminal, std::size_t files,
                        std::uintmax_t bytes) {
  if (choice != ProgressChoice::Auto) return choice == ProgressChoice::On;
  return standardErrorIsTerminal && !quiet && (files >= kManyFiles || bytes >= kManyBytes);
}

ProgressLine::ProgressLine(bool enabled, std::size_t totalFiles, Clock::duration delay)
    : enabled_(enabled), totalFiles_(totalFiles), start_(Clock::now()), firstDraw_(start_ + delay) {}

std::string ProgressLine::Format(std::size_t filesDone, std::size_t totalFiles, std::uintmax_t bytesDone,
                                 double seconds) {
  // Multiplying first keeps the integer division useful: 50 of 200 files gives 50 * 24 / 200 = 6
  // marks. filesDone must not exceed totalFiles, or the unsigned kBarWidth - filled below wraps
  // around.
  const std::size_t filled = totalFiles == 0 ? kBarWidth : filesDone * kBarWidth / totalFiles;
  const double megabytes = static_cast<double>(bytesDone) / 1e6;
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "] %zu/%zu files, %.1f MB, %.1f MB/s", filesDone, totalFiles,
                megabytes, seconds > 0 ? megabytes / seconds : 0.0);
  std::string line("[");
  line.append(filled, '#').append(kBarWidth - filled, '.').append(numbers);
  return line;
}

void ProgressLine::Update(std::size_t filesDone, std::uintmax_t bytesDone) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now < firstDraw_ || now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  shown_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::string line("\r");
  // The escape sequence clears what a longer previous line left on the right.
  line.append(Format(filesDone, totalFiles_, bytesDone, seconds)).append("\x1b[K");
  WriteToStandardError(line);
}

void ProgressLine::Erase() {
  if (!shown_) return;
  shown_ = false;
  WriteToStandardError("\r\x1b[K");
}

}  // namespace declank::cli
