// The tidy layout: re-indents converted lines into columns (labels at 0, code at 24 plus the macro
// nesting, conditional keywords at 8 plus the conditional nesting, comments at 56; the code column, the
// comment column and the step per level are settings). No line gets blanks at its end: padding is
// written only before a field that follows it.
//
// One Tidy object carries the layout through one run of lines, top to bottom; ResetTidy starts a run.
// The levels count every open block, but the indentation stops growing at kDeepestLevel, so that a line's
// output is bounded whatever stands above it.
// Columns count characters as UTF-16 code units: one per UTF-8 character, two for one outside the BMP,
// one for each byte that starts no well-formed sequence. Bytes that no rule rewrites pass unchanged, and
// so do strings and comments (";" or "//"): a second run over a laid-out line gives it back as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/Conversion.h"
#include "lexer/Scanner.h"

namespace declank {

class Tidy {
 public:
  // Deeper blocks than this stand at its indentation; no real source nests so deep.
  static constexpr std::int32_t kDeepestLevel = 32;

  // Starts a run with the layout settings and the "Tab out operands" option of `options`; a setting
  // outside its range is taken at its nearest end.
  void ResetTidy(const ConversionOptions& options);
  // Lays out one line; the result stays valid until the next call.
  std::string_view TidyLine(std::string_view line);
  // The same by the line's fields where they are plain, as TidyLineByFieldsInto lays them out.
  std::string_view TidyLineByFields(std::string_view line);
  // Bytes that TidyLineInto may write for a line of `lineSize` bytes, at any levels, so that a run of
  // lines can ask once.
  std::size_t TidyRoom(std::size_t lineSize) const;
  // Lays out one line into `out`, which has TidyRoom(line.size()) bytes and may be where the line lies:
  // no copy of the result is needed. Returns the end of the laid-out line; bytes behind it may change.
  char* TidyLineInto(std::string_view line, char* out);
  // The same, laid out by the line's fields where they are plain ASCII words and its comment starts at
  // its first ";": what the state machine gives, in fewer steps. The item path keeps to the state
  // machine, the reference that the conversion's other lines are tested against.
  char* TidyLineByFieldsInto(std::string_view line, char* out);

  // The layout's own input, with room for a line of up to `size` bytes: the conversion writes a line
  // there, and TidyWrittenInto lays it out with no copy.
  char* InputRoom(std::size_t size);
  // Lays out the line of `size` bytes written at InputRoom into `out`, which has TidyRoom(size) bytes.
  // `commentAt` is where the conversion found the line's comment, or the line's end: a line whose label
  // and code are plain ASCII words is then laid out by its fields, without reading it byte by byte.
  char* TidyWrittenInto(std::size_t size, std::size_t commentAt, char* out);

  // The most bytes a line can gain, at any levels: its padding and the marks the rules add.
  std::size_t MostAddedPerLine() const;

  bool TabOperands = false;
  std::int32_t CodeColumn = ConversionOptions{}.codeColumn;
  std::int32_t CommentColumn = ConversionOptions{}.commentColumn;
  std::int32_t BlockIndent = ConversionOptions{}.blockIndent;
  bool EmptyComment = ConversionOptions{}.emptyComment;
  std::int32_t MacroLevel = 0;
  std::int32_t IfLevel = 0;
  bool InBlockComment = false;
  scan::Reading Reading;  // the dialect's numbers, whose digit separators open no string

 private:
  std::int64_t FarthestPad() const;
  [[gnu::noinline]] void TrackBlockComment(std::string_view line);  // out of line: few lines hold a star
  bool CopyIn(std::string_view line);
  std::string_view CopyInTracked(std::string_view line);
  char* OutRoom(std::size_t lineSize);  // TidyOut, with room for a line of `lineSize` bytes
  char* LayOutCopy(std::string_view copy, std::size_t commentAt, char* out);

  std::string TidyIn;  // the line being laid out, followed by a mark and room for wide loads

  std::string TidyOut;  // where TidyLine lays a line out: as long as the room of the longest line yet
};

}  // namespace declank
