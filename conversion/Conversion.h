// The conversion's entry points: drive the lexer over the input, rewrite each item by the options
// (keyword case, number notation, stray dots before directives), rebuild the lines, and run the line
// passes (label colons, comment stripping, tidy layout) on each finished line.
//
// Text is UTF-8 and every byte that no rule rewrites reaches the output unchanged. A conversion owns all
// of its state, so conversions may run side by side on threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Dialects.h"
#include "conversion/LineSelection.h"
#include "lexer/LineSource.h"
#include "text/TextBuffer.h"

namespace declank {

using text::TextBuffer;

// The tidy layout's settings range from 0 to these: columns past 250 fit no screen, and no block is
// indented by more than a tab stop of 16. The layout takes a value outside at the nearest end.
inline constexpr std::int32_t kFarthestLayoutColumn = 250;
inline constexpr std::int32_t kWidestBlockIndent = 16;

// The eleven flags of a run, named after the window's check boxes, and the assembler whose notations the
// source is in; the defaults are the boxes' initial states and the classic reading.
struct ConversionOptions {
  bool cbTokensToLowerCase = true;
  bool cbTokensToUpperCase = false;  // no effect while cbTokensToLowerCase is set
  bool cbAllToHex = false;
  bool cbAlterHex = true;
  bool cbAlterOctal = true;
  bool cbAlterBin = true;
  bool cbStripSpuriousDPs = true;
  bool cbFixColons = false;
  bool cbStripLineComments = false;
  bool cbTidyText = false;
  bool cbTabOperands = false;  // read only with cbTidyText
  TDialect dialect = TDialect::Classic;

  // The tidy layout's settings, which a team may choose; the window keeps these defaults, its fixed
  // layout. Read only with cbTidyText.
  std::int32_t codeColumn = 24;     // the code field's column outside every block
  std::int32_t commentColumn = 56;  // a comment after code, and the empty comment
  std::int32_t blockIndent = 2;     // columns the code moves in for each open block
  bool emptyComment = true;         // a line of code without a comment gets an empty ";"

  // Each blank and tab between items as it stands; otherwise each becomes one blank. Not with
  // cbTidyText, whose layout decides the blanks.
  bool keepBlanks = false;

  bool operator==(const ConversionOptions&) const = default;
};

class Converter;

// Output lines held in one buffer.
class OutputLines {
 public:
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t index) const;
  void push_back(std::string_view line);

 private:
  friend class Converter;  // writes its lines into the buffer directly
  TextBuffer text_;
  std::vector<std::size_t> ends_;
};

// The most a conversion writes: kGrowthFactor bytes for each input byte (a two-byte "1b" becomes
// "%00000001") and MostAddedPerLine more for each line (the layout's padding and marks, a label's colon,
// a line break longer than the input's).
inline constexpr std::size_t kGrowthFactor = 5;
std::size_t MostAddedPerLine(const ConversionOptions& options);

// One run over the input lines. Lines that a "declank: off" or "declank: skip-file" comment protects
// (conversion/LineSelection.h) come out as they went in, every other entry point alike.
OutputLines ConvertSource(const LineSource& source, const ConversionOptions& options);

// The whole-text form: lines break at CR LF, LF or a lone CR; each input line gives exactly one output
// line (an empty last line too, which ConvertSource drops), ended by the input line's own break, so the
// output ends with one exactly when the input does. Throws std::length_error for a text of 2 GiB or more.
std::string ConvertText(std::string_view text, const ConversionOptions& options);

// ConvertText's result appended to `out`, for a caller that writes it out from there rather than take a
// copy of it (the command line puts a file's byte-order mark in first).
void ConvertTextInto(std::string_view text, const ConversionOptions& options, TextBuffer& out);

// Converts only the lines `lines` chooses (less the protected ones): each as the whole text's conversion
// gives it; every other line comes through byte for byte. Each keeps its own line break.
void ConvertTextInto(std::string_view text, const ConversionOptions& options, const LineSelection& lines,
                     TextBuffer& out);

// Where a conversion's output goes as it is made, so that it is never held whole: pieces that each end
// at a line break (the last piece at the text's end).
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// The output pieces are about this size; a line longer than a piece comes whole.
inline constexpr std::size_t kSinkPiece = std::size_t{1} << 20;

// ConvertTextInto's result for `lines`, handed to `sink` in pieces as it is made. `buffer` is the
// working room, which a caller converting many texts keeps from one to the next; it is empty afterwards.
// A text whose line breaks are not all of one kind, or of which only some lines are chosen, is converted
// whole and then handed over. `breaks`, where given, are the text's line breaks as CountLineBreaks
// counts them, so that a caller that surveyed the text already spares their count.
void ConvertTextTo(std::string_view text, const ConversionOptions& options, const LineSelection& lines,
                   TextBuffer& buffer, TextSink& sink, const LineBreakCount* breaks = nullptr);

}  // namespace declank
