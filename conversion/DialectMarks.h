// Marks that show a source is written for another assembler than the classic reading: a directive only
// that assembler has (".area" for sdas, "DEVICE" for sjasmplus, ".z80" for M80 ...) or a notation the
// classic reading would turn into other bytes ("&FF", hex in WinAPE and Maxam). A front end that has no
// dialect set leaves such a file alone rather than convert it by a guess. Every mark is one that no
// source of the classic reading carries.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/Dialects.h"

namespace declank {

struct TDialectMark {
  TDialect dialect = TDialect::Classic;
  std::string_view mark;  // as the source spells it
  std::size_t line = 0;   // counted from 1
};

// Every mark holds one of these bytes or one of these pairs of adjacent bytes, once each of its bytes is
// folded with | 0x20 (which lowers an ASCII letter): a line that holds none holds no mark, and a search
// need not read it. The folding lets other bytes in too; that costs a line read in vain, never a mark.
// The "&" is the hex mark's. Each mark word is checked against them where the words are listed.
inline constexpr std::string_view kMarkClueBytes = ".#&v";
inline constexpr std::array<std::string_view, 3> kMarkCluePairs{"eg", "pt", "ct"};

// A line's code ends at its first ";" at the latest where no quote comes before that ";" (CommentStart),
// and a mark lies in the code: a clue after such a ";" is in the comment, and a search may pass it over.
// Both are compared as they are, unfolded: a byte that only folds to a ";" starts no comment.
inline constexpr char kMarkCommentStart = ';';
inline constexpr std::string_view kMarkQuotes = "\"'";

// The first mark in `text` (UTF-8; lines break at CR LF, LF or a lone CR), outside strings and comments.
std::optional<TDialectMark> FindDialectMark(std::string_view text);

// The mark of one line (without its break), counted `number` from 1; `holdsAmpersand` says whether the
// line holds an "&" at all. FindDialectMark asks this of each line in turn.
std::optional<TDialectMark> LineDialectMark(std::string_view line, std::size_t number, bool holdsAmpersand);

// Why the file is left alone, for "declank: PATH: " to lead: `looks like sdas source (".area" at line 3);
// set dialect in declank.toml or pass --dialect (--dialect classic converts it as before)`.
std::string DialectMarkReason(const TDialectMark& mark);

}  // namespace declank
