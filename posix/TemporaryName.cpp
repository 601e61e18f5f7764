/*
 * Builds and takes apart the names of temporary files. TemporaryNameFor and ParseTemporaryName
 * share the two constants and must change together, since one has to read exactly what the other
 * writes.
 */
#include "posix/TemporaryName.h"

#include <algorithm>
#include <limits>

namespace declank::posix {
namespace {

constexpr std::string_view kTemporaryInfix = ".declank-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::optional<pid_t> ParsePid(std::string_view digits) {
  // Ten digits are enough for a 32-bit pid and keep std::stoll from overflowing, so it cannot
  // throw here.
  if (digits.empty() || digits.size() > 10 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const long long value = std::stoll(std::string(digits));
  if (value <= 0 || value > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return static_cast<pid_t>(value);
}

}  // namespace

std::string TemporaryNameFor(std::string_view target, pid_t owner, int attempt) {
  std::string name = ".";
  name.append(target).append(kTemporaryInfix).append(std::to_string(owner));
  if (attempt > 0) name.append("-").append(std::to_string(attempt));
  return name.append(kTemporarySuffix);
}

std::optional<TemporaryName> ParseTemporaryName(std::string_view entry) {
  // The last infix counts, so a target whose own name holds the infix still parses. In
  // ".a.asm.declank-4711-2.tmp" it stands at 6, which gives the target "a.asm" and the owner 4711;
  // an infix below 2 would leave the target empty.
  const std::size_t infix = entry.rfind(kTemporaryInfix);
  if (!entry.starts_with('.') || infix == std::string_view::npos || infix < 2 ||
      !entry.ends_with(kTemporarySuffix))
    return std::nullopt;
  std::string_view number = entry.substr(infix + kTemporaryInfix.size());
  number.remove_suffix(kTemporarySuffix.size());
  // ".NAME.declank-PID-K.tmp": the attempt after a clash.
  if (const std::size_t dash = number.find('-'); dash != std::string_view::npos) {
    if (!ParsePid(number.substr(dash + 1))) return std::nullopt;
    number = number.substr(0, dash);
  }
  const std::optional<pid_t> owner = ParsePid(number);
  if (!owner) return std::nullopt;
  return TemporaryName{std::string(entry.substr(1, infix - 1)), *owner};
}

}  // namespace declank::posix
