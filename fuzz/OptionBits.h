// The eleven conversion flags drawn from the bits of a number, in their declaration order: the fuzz
// targets take them from their input's first two bytes, and tests walk option sets by counting.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/Conversion.h"

namespace declank::fuzz {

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
  return options;
}

// The bytes of a fuzz input that choose its options; the rest is the text.
inline constexpr std::size_t kOptionBytes = 2;

inline ConversionOptions OptionsFromBytes(const std::uint8_t* data, std::size_t size) {
  return OptionsFromBits((size > 0 ? data[0] : 0u) | (size > 1 ? data[1] << 8 : 0u));
}

}  // namespace declank::fuzz
