// The eleven conversion flags drawn from the bits of a number, in their declaration order, and the blank
// rule, the tidy layout's settings and the dialect from the bits above them: the fuzz targets take them
// from their input's first three bytes, and tests walk option sets by counting (below 2048: the flags
// alone, in the default layout and the classic reading).
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/Conversion.h"

namespace declank::fuzz {

// Where the dialect's four bits start.
inline constexpr unsigned kDialectShift = 16;

inline ConversionOptions OptionsFromBits(unsigned bits) {
  const auto bit = [bits](int i) { return ((bits >> i) & 1u) != 0; };
  ConversionOptions options;
  options.cbTokensToLowerCase = bit(0);
  options.cbTokensToUpperCase = bit(1);
  options.cbAllToHex = bit(2);
  options.cbAlterHex = bit(3);
  options.cbAlterOctal = bit(4);
  options.cbAlterBin = bit(5);
  options.cbStripSpuriousDPs = bit(6);
  options.cbFixColons = bit(7);
  options.cbStripLineComments = bit(8);
  options.cbTidyText = bit(9);
  options.cbTabOperands = bit(10);
  // Layouts a team may choose: the default, everything at column 0, odd columns, and wide ones.
  constexpr std::int32_t kColumns[4][2] = {{24, 56}, {0, 0}, {9, 30}, {40, 100}};
  const unsigned layout = (bits >> 12) & 3u;
  options.codeColumn = kColumns[layout][0];
  options.commentColumn = kColumns[layout][1];
  options.blockIndent = bit(14) ? 7 : 2;
  options.emptyComment = !bit(15);
  options.keepBlanks = bit(11) && !options.cbTidyText;  // the layout decides the blanks
  options.dialect = static_cast<TDialect>(((bits >> kDialectShift) & 15u) % kDialectNames.size());
  return options;
}

// The bytes of a fuzz input that choose its options; the rest is the text.
inline constexpr std::size_t kOptionBytes = 3;

inline ConversionOptions OptionsFromBytes(const std::uint8_t* data, std::size_t size) {
  return OptionsFromBits((size > 0 ? data[0] : 0u) | (size > 1 ? data[1] << 8 : 0u) |
                         (size > 2 ? data[2] << 16 : 0u));
}

}  // namespace declank::fuzz
