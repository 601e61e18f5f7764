// How the numeric scanner reads a run of digits: its value in a base, and the kind of number that a run
// of hex digits and the character after it make. The lexer and the conversion's line fast path both read
// numbers through here, so that they cannot disagree.
#pragma once

#include <cstdint>
#include <string_view>

#include "lexer/Common.h"
#include "text/Chars.h"

namespace declank {

struct TDigitsReading {
  std::uint32_t value = 0;
  bool wide = false;  // the digits denote 2^32 or more
  bool valid = true;  // every character is a digit of the base
};

// Reads `digits` in `base`: an invalid character adds nothing but still multiplies.
inline TDigitsReading ReadInBase(std::string_view digits, std::uint32_t base) {
  TDigitsReading reading;
  for (const char c : digits) {
    const int value = text::HexDigitValue(c);
    const std::uint32_t digit = value < 0 ? base : static_cast<std::uint32_t>(value);
    const bool isDigit = digit < base;
    reading.valid = reading.valid && isDigit;
    const std::uint64_t next = std::uint64_t{reading.value} * base + (isDigit ? digit : 0);
    reading.wide = reading.wide || (next >> 32) != 0;
    reading.value = static_cast<std::uint32_t>(next);
  }
  return reading;
}

struct TNumberRun {
  TItem kind = I_Integer;
  TDigitsReading reading;
  bool takesSuffix = false;  // the suffix belongs to the number
};

// A run of hex digits in upper case, and the character after it in upper case ('\0' at the line's end):
// "H" makes it hex and "Q" or "O" octal, suffix and all; a last digit "B" makes it binary, a leading "0"
// octal, and otherwise it is a decimal, no number at all when it holds a letter. A decimal's fraction is
// left to the caller.
inline TNumberRun ReadNumberRun(std::string_view run, char suffix) {
  if (suffix == 'H') return {I_HorribleHex, ReadInBase(run, 16), true};
  const auto valid = [](const TDigitsReading& reading, TItem kind) { return reading.valid ? kind : I_Unknown; };
  if (suffix == 'Q' || suffix == 'O') {
    const TDigitsReading reading = ReadInBase(run, 8);
    return {valid(reading, I_Octal), reading, true};
  }
  if (run.back() == 'B') {
    const TDigitsReading reading = ReadInBase(run.substr(0, run.size() - 1), 2);
    return {valid(reading, I_HorribleBin), reading, false};
  }
  const bool leadingZero = run.size() >= 2 && run.front() == '0';
  const TDigitsReading reading = ReadInBase(run, leadingZero ? 8 : 10);
  return {valid(reading, leadingZero ? I_Octal : I_Integer), reading, false};
}

}  // namespace declank
