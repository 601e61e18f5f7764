// Reading text eight bytes at a time: each byte of a 64-bit word stands for one byte of the text, and a
// mask marks bytes by their high bit. The one kit of such reads, for the line passes and the tidy layout.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace declank::text {

using TWord = std::uint64_t;
inline constexpr TWord kLowBits = 0x7F7F7F7F7F7F7F7F;
inline constexpr TWord kHighBits = ~kLowBits;
inline constexpr std::size_t kWordBytes = sizeof(TWord);

inline TWord LoadWord(const char* p) {
  TWord word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline void StoreWord(char* p, TWord word) { std::memcpy(p, &word, sizeof word); }

constexpr TWord Broadcast(char c) { return TWord{0x0101010101010101} * static_cast<unsigned char>(c); }

// The high bit set in each byte of `ascii` (high bits clear) that differs from `c`, an ASCII byte. The sum
// of a byte below 0x80 and 0x7F carries into no other byte.
constexpr TWord Differs(TWord ascii, char c) { return (ascii ^ Broadcast(c)) + kLowBits; }

// The high bit set in each byte of `word` that is the ASCII byte `c`.
constexpr TWord Equals(TWord word, char c) { return ~(Differs(word & kLowBits, c) | word) & kHighBits; }

// The index of the first marked byte of a mask with at least one.
inline std::size_t FirstMarked(TWord mask) {
  const int bit =
      std::endian::native == std::endian::little ? std::countr_zero(mask) : std::countl_zero(mask);
  return static_cast<std::size_t>(bit) / 8;
}

}  // namespace declank::text
