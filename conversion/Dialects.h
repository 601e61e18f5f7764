// The assemblers whose notations a conversion reads and writes. `classic` is the reading the tool was
// built on (a leading zero is octal, "#" and "$" are hex, TEXT/BYTE/WORD are data); every other dialect
// is the reading of one assembler, so that what a file assembles to stays what it was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace declank {

enum class TDialect : std::uint8_t {
  Classic,
  Z80asm,
  Pasmo,
  Sjasmplus,
  Rasm,
  Maxam,
  WlaDx,
  Spasm,
  Tasm,
  Zmac,
  M80,
  Sdas,
  Gas,
};

// The names of the dialects in the order of TDialect, as the command line and the configuration file
// spell them.
inline constexpr std::array<std::string_view, 13> kDialectNames{
    "classic", "z80asm", "pasmo", "sjasmplus", "rasm", "maxam", "wla-dx",
    "spasm",   "tasm",   "zmac",  "m80",       "sdas", "gas",
};

constexpr std::string_view DialectName(TDialect dialect) { return kDialectNames[static_cast<std::size_t>(dialect)]; }

constexpr std::optional<TDialect> DialectFromName(std::string_view name) {
  for (std::size_t i = 0; i < kDialectNames.size(); ++i) {
    if (kDialectNames[i] == name) return static_cast<TDialect>(i);
  }
  return std::nullopt;
}

}  // namespace declank
