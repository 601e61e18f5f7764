// The line fast path: converts one whole input line in a single pass over its bytes, with the keyword
// case, number notations, stray dots and renamings of the item path, and without the lexer's per-item
// state. It takes only the lines it is sure of and declines the rest, which the item path converts as
// before; for every line it takes, its output is byte for byte what the item path writes for that line.
//
// It declines a line that holds a carriage return (the item path ends an output line there) or a line
// feed outside its comment (which it reads as a line break in a text). Numbers, strings, comment markers
// and words are read by the scanner (lexer/Scanner.h) and numbers and keywords written by the rules
// (conversion/NumberRules.h, conversion/KeywordRules.h) that the item path uses too. The line passes
// (colons, comments, tidy layout) are not its business: they run on its output as on the item path's.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "conversion/Conversion.h"
#include "conversion/KeywordRules.h"
#include "conversion/NumberRules.h"
#include "lexer/LineSource.h"
#include "lexer/Tokens.h"

namespace declank {

class KeywordKeys;
class Tidy;
// Each byte as the gap between tokens writes it, with its kind in the byte above.
using TGapBytes = std::array<std::uint16_t, 256>;

// What the label passes need to know of a line the fast path wrote, as offsets into its output, so that
// they need not read it again. Known only when no quote and no "/" stands before the comment: then the
// comment is where the fast path found it, by the passes' own reading too.
struct TLineShape {
  bool known = false;
  // The end of the first word when the line begins with one after blanks, else 0; and whether it is a
  // keyword. Given only where a label pass runs.
  std::uint32_t wordEnd = 0;
  bool wordIsKeyword = false;
  std::uint32_t commentAt = 0;  // where ";" or "//" starts the comment, or the output's length
};

class LineFastPath {
 public:
  // `tokens` is the shared keyword table, from which the packed keywords are built once. Where no line
  // may hold a carriage return, none is looked for.
  LineFastPath(const ConversionOptions& options, const TokenTable& tokens, bool linesMayHoldCR = true);

  // Room the output of a line of `size` bytes may need: "1b" becomes "%00000001", and the copies store
  // up to sixteen bytes at a time.
  static constexpr std::size_t Room(std::size_t size) { return 5 * size + 32; }

  // Writes the converted line to `out`, which has Room(line.size()) bytes, and returns the end of what
  // it wrote, with its shape; nullptr when the line is left to the item path.
  char* ConvertLine(std::string_view line, char* out, TLineShape& shape) const;

  // The same for the line of a text that starts at `line` and runs to the next CR or LF, which it finds on
  // the way, in `lineEnd`: the text holds no lone CR. `out` has room up to `outEnd`, at least
  // TextLineRoom(line, textEnd) bytes. A line too long for whatever it may become (Room) to fit there is
  // declined with `lineEnd` at its end, so that the caller can give it TextLineRoom of its size and call
  // again; a line left to the item path leaves `lineEnd` as it was.
  char* ConvertTextLine(const char* line, const char* textEnd, char* out, const char* outEnd,
                        TLineShape& shape, const char*& lineEnd) const;

  // The room that a text line of `size` bytes and its break take (one byte more is read, where its end is
  // seen); and the room to give the line at `line` before its end is known: no line of up to
  // kLongestTextLine bytes needs more. Capped by the text's rest, so that a short text asks for little.
  static constexpr std::size_t TextLineRoom(std::size_t size) { return Room(size + 1) + TLineBreak::kRoom; }
  static constexpr std::size_t kLongestTextLine = 8192;
  static std::size_t TextLineRoom(const char* line, const char* textEnd) {
    return TextLineRoom(std::min(static_cast<std::size_t>(textEnd - line), kLongestTextLine));
  }

  // Where the next line starts after the line that ends at `lineEnd` (its CR LF or LF, or the text's end).
  static const char* NextLineStart(const char* lineEnd, const char* textEnd) {
    return lineEnd == textEnd ? textEnd : lineEnd + (lineEnd[0] == '\r' ? 2 : 1);
  }

  // Lines of a text, as ConvertTextLine converts them, each followed by `lineBreak`, for a conversion
  // that does nothing else between lines: up to `maxLines` of them, for as long as the fast path takes
  // them and `out` has TextLineRoom for one more before `outEnd`. Returns the end of what it wrote; `line`
  // is then the first line not converted, `lines` their count, and `lineEnd` that line's end where it
  // stopped there for the line's length, as ConvertTextLine gives it.
  char* ConvertTextRun(const char*& line, const char* textEnd, char* out, const char* outEnd,
                       const TLineBreak& lineBreak, std::int32_t maxLines, std::int32_t& lines,
                       const char*& lineEnd) const;

  // The same run for a conversion whose lines the tidy layout lays out, and nothing else happens between
  // them: each line is written into the layout's input and laid out into `out` by what the fast path found
  // of it. `out` has room for one more line while TidyRunRoom(line, textEnd, tidy) bytes are left.
  char* ConvertTidyRun(const char*& line, const char* textEnd, Tidy& tidy, char* out, const char* outEnd,
                       const TLineBreak& lineBreak, std::int32_t maxLines, std::int32_t& lines,
                       const char*& lineEnd) const;
  static std::size_t TidyRunRoom(const char* line, const char* textEnd, const Tidy& tidy);

 private:
  struct Cursor;

  // The steps below take the dialect's number cells as constants where the dialect reads as the classic
  // reading does (kClassic), or from the run. A run lays its lines out where it is given a layout.
  template <bool kClassic, bool kLaidOut>
  char* TextRun(const char*& line, const char* textEnd, Tidy* tidy, char* out, const char* outEnd,
                const TLineBreak& lineBreak, std::int32_t maxLines, std::int32_t& lines,
                const char*& lineEnd) const;
  template <bool kClassic>
  [[gnu::always_inline]] char* InlineTextLine(const char* line, const char* textEnd, char* out,
                                              const char* outEnd, TLineShape& shape, const char*& lineEnd,
                                              BinaryChain& chain) const;
  template <bool kClassic>
  [[gnu::always_inline]] bool ConvertItems(Cursor& cursor, TLineShape& shape, BinaryChain& chain) const;
  bool MarkerItem(Cursor& cursor, TLineShape& shape, scan::Marker marker) const;
  static void FinishShape(const Cursor& cursor, TLineShape& shape);
  template <bool kClassic>
  [[gnu::always_inline]] void Word(Cursor& cursor) const;
  enum class Noted : std::uint8_t { Plain, Keyword, FreeText };
  Noted NoteOf(std::string_view written, std::string_view word) const;
  template <bool kClassic>
  [[gnu::always_inline]] void Dot(Cursor& cursor) const;
  template <bool kClassic>
  [[gnu::always_inline]] void Number(Cursor& cursor, BinaryChain& chain) const;
  template <bool kClassic>
  [[gnu::always_inline]] bool DottedLabels() const;
  TToken Lookup(const char* word, std::size_t size, const char* lineEnd,
                const std::uint64_t** spellings) const;

  const TokenTable& tokens_;
  const KeywordKeys& keys_;
  NumberRules numbers_;
  WordRules words_;
  KeywordCase case_;
  TGapBytes gapBytes_;  // each byte of a gap as the blank rule writes it, and its kind; held here, beside
                        // the other members, so that a gap costs no load of its address
  bool linesMayHoldCR_;
  bool firstWordWanted_;  // only the label passes read the first word of the shape
};

}  // namespace declank
