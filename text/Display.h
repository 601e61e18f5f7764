// Text from outside (a file name, a key, a flag's value) as the tool's messages and listings echo it:
// on one line, sending the terminal no control character, and of a length a reader can take in.
#pragma once

#include <string>
#include <string_view>

namespace declank::text {

// Bytes of a value that a message echoes; a longer value is cut there, at a character's start.
inline constexpr std::size_t kMaxEchoed = 200;

// `text` with each control character written as an escape (\n, \t, \r, \xHH).
std::string EscapeControls(std::string_view text);

// A name as listings and messages show it: as it is, or, when it holds a control character, in double
// quotes with those escaped (and \" and \\), so that a newline or ESC in it cannot split the line or
// reach the terminal.
std::string DisplayName(std::string_view name);

// `value` cut to kMaxEchoed bytes, with "..." after it when cut.
std::string Shortened(std::string_view value);

}  // namespace declank::text
