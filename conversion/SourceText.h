// String rules that the line passes share with each other, over the shared character classes. Every test is
// on ASCII bytes, so UTF-8 text passes through them untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lexer/Scanner.h"
#include "text/Chars.h"
#include "text/WordBytes.h"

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

// Where the number ends that the apostrophe at `pos` stands in, between two of its digit groups, where the
// reading has digit separators ("1'000", "%1110'0011", "0'B'5"); 0 where it stands in no number and may
// open a string. The line is read from the start of the run of word bytes before it (or the "#" before
// them, where it is a prefix of hex), number by number, as the scanner reads them, but not from before
// `readFrom`, the end of the last number that the caller found this way: a number may end inside a run
// ("5'A" before "$F'A"), and its digits are no start of the next. A caller goes on at the number's end:
// the apostrophes up to there are the number's too.
inline std::size_t DigitSeparatedEnd(std::string_view line, std::size_t pos, const scan::Reading& reading,
                                     std::size_t readFrom) {
  if (!reading.digitSeparators) return 0;
  std::size_t at = pos;
  while (at > readFrom && IsWordChar(line[at - 1])) --at;
  if (at > readFrom && line[at - 1] == '#' && reading.hashIsHex) --at;
  const char* const end = line.data() + line.size();
  while (at < pos) {
    if (IsWordStart(line[at])) return 0;  // a word runs up to the apostrophe
    at = static_cast<std::size_t>(scan::ReadNumber(line.data() + at, end, reading).end - line.data());
  }
  return at > pos ? at : 0;
}

// Where a label's colons end, from `pos` just past its word: a label ends after its last consecutive colon
// ("_sum::" is a global label to sdas, and "_sum:" with a lone ":" behind it no label at all).
inline std::size_t LabelColonsEnd(std::string_view line, std::size_t pos) {
  while (pos < line.size() && line[pos] == ':') ++pos;
  return pos;
}

namespace detail {

// Position of the first ";", "/", quote or apostrophe from `pos` on, or the line's length: where a
// comment or a string may start. Eight bytes at a time while eight are left.
inline std::size_t NextCommentOrQuote(std::string_view line, std::size_t pos) {
  for (; pos + text::kWordBytes <= line.size(); pos += text::kWordBytes) {
    const text::TWord word = text::LoadWord(line.data() + pos);
    const text::TWord ascii = word & text::kLowBits;
    const text::TWord others = text::Differs(ascii, ';') & text::Differs(ascii, '/') &
                               text::Differs(ascii, '"') & text::Differs(ascii, '\'');
    const text::TWord found = ~(others | word) & text::kHighBits;
    if (found != 0) return pos + text::FirstMarked(found);
  }
  while (pos < line.size() && line[pos] != ';' && line[pos] != '/' && line[pos] != '"' && line[pos] != '\'')
    ++pos;
  return pos;
}

// Position just past the string that opens with the quote at `pos`, or the line's length.
inline std::size_t StringEnd(std::string_view line, std::size_t pos) {
  return static_cast<std::size_t>(scan::StringEnd(line.data() + pos, line.data() + line.size()) -
                                  line.data());
}

}  // namespace detail

// Position of the first ";" or "//" outside a string, or the line's length. Strings are read as the
// scanner reads them (scan::StringEnd), and an apostrophe in a number of `reading` opens none. Unlike
// the lexer, this reading does not split runs of "/" and "*" from their left, so the "//" of "*//" is a
// comment here.
inline std::size_t CommentStart(std::string_view line, const scan::Reading& reading) {
  std::size_t i = detail::NextCommentOrQuote(line, 0);
  std::size_t numberEnd = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) return i;
    // An apostrophe in a number first: the "af" of "#af'a'3" is hex digits, no register.
    if (const std::size_t end = c == '\'' ? DigitSeparatedEnd(line, i, reading, numberEnd) : 0) {
      numberEnd = end;
      i = detail::NextCommentOrQuote(line, end);
    } else if (c == '/' || (c == '\'' && IsAlternateAfQuote(line, i))) {
      i = detail::NextCommentOrQuote(line, i + 1);
    } else {
      i = detail::NextCommentOrQuote(line, detail::StringEnd(line, i));
    }
  }
  return line.size();
}

}  // namespace declank
