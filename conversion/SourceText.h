// String rules that the line passes share with each other, over the shared character classes. Every test is
// on ASCII bytes, so UTF-8 text passes through them untouched.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/Chars.h"

namespace declank {

using text::IsBlank;
using text::IsWordChar;
using text::IsWordStart;

// The apostrophe at `pos` follows the whole word "af" or "AF": it names the alternate register and
// opens no string.
inline bool IsAlternateAfQuote(std::string_view line, std::size_t pos) {
  if (pos < 2 || line[pos] != '\'') return false;
  const std::string_view word = line.substr(pos - 2, 2);
  return (word == "af" || word == "AF") && (pos == 2 || !IsWordChar(line[pos - 3]));
}

// Position of the first ";" or "//" outside a string, or the line's length. A string opens at a quote or
// an apostrophe and runs to the same character or the end of the line; in a double-quoted string a
// backslash keeps the next character inside.
inline std::size_t CommentStart(std::string_view line) {
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == '\\' && quote == '"') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == ';' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) {
      return i;
    } else if (c == '"' || (c == '\'' && !IsAlternateAfQuote(line, i))) {
      quote = c;
    }
  }
  return line.size();
}

}  // namespace declank
