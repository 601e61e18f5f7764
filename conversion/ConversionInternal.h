// The conversion's working parts, for the conversion itself and its tests: the converter, its output
// buffer and the label-based line passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "conversion/KeywordRules.h"
#include "conversion/LineFastPath.h"
#include "conversion/NumberRules.h"
#include "conversion/TextTidy.h"
#include "lexer/Parser.h"
#include "lexer/Tokens.h"

namespace declank {

// The label splitter that the colon and comment passes share. Both texts are prefixes of the line:
// LabelText its leading blanks, the label word and its colon; CodeText all before a comment, less
// trailing blanks. The result: the line begins with a word (in label mode, one that is no keyword).
struct TLabelSplit {
  std::string_view LabelText;
  std::string_view LabelWord;  // the word itself, without its blanks and its colon
  bool HasColon = false;
  std::string_view CodeText;
};
// The comment is found by `reading`, the numbers of the source's assembler.
bool SplitLabelLine(bool LabelMode, std::string_view Line, TLabelSplit& split, const TokenTable& tokens,
                    const scan::Reading& reading);

// The pending line at the end of the output, which the label passes edit where it stands.
class PendingLine {
 public:
  PendingLine(TextBuffer& out, std::size_t start) : out_(out), start_(start) {}
  std::string_view View() const { return out_.View(start_); }
  std::size_t size() const { return out_.size() - start_; }
  void Set(std::size_t pos, char c) { out_[start_ + pos] = c; }
  void Insert(std::size_t pos, char c) {
    const std::size_t tail = size() - pos;
    out_.push_back(c);
    char* const at = &out_[start_ + pos];
    std::memmove(at + 1, at, tail);
    *at = c;
  }
  void Truncate(std::size_t size) { out_.Truncate(start_ + size); }

 private:
  TextBuffer& out_;
  std::size_t start_;
};

// Both passes take the line's split (SplitLabelLine without label mode, which says the line begins with a
// word). A dangling label that is no keyword gets a colon; one followed by code loses it. Returns where the
// code ends afterwards.
// Where the dialect needs a label's colon (`colons`), the colon is added and never taken.
std::size_t FixColonsPass(PendingLine& line, const TLabelSplit& split, ColonRule colons);
// The line loses its comment and the blanks before it: it ends where its code does.
void StripCommentsPass(PendingLine& line, std::size_t codeEnd);

// Which way the converter reads a line: the line fast path where it takes the line, or the item path
// alone, the reference that the fast path is tested against.
enum class LinePath : std::uint8_t { Fast, ItemsOnly };

// One conversion run's state: the lexer, the output with the pending line at its end, and the tidy
// layout. Each finished line is followed by `lineBreak`, and its end is recorded in `lineEnds` if given.
class Converter {
 public:
  Converter(const LineSource& source, const ConversionOptions& options, TextBuffer& out,
            std::string_view lineBreak, std::vector<std::size_t>* lineEnds, LinePath path = LinePath::Fast,
            const TextLineSource* text = nullptr, TextSink* sink = nullptr);
  void ConvertSource();
  // A run into output lines.
  static void ConvertInto(const LineSource& source, const ConversionOptions& options, LinePath path,
                          OutputLines& lines);

 private:
  void NextConvertItem();
  void EmitText(std::string_view text);
  void WriteItem();
  void WriteNumber();
  void WriteKeyword();
  void WriteBlanks(std::string_view blanks);
  void WriteFreeText(std::string_view directive);
  void WriteBlockLine();
  bool NamesLabel() const;
  bool FollowsWordChar() const;
  bool FastPathLine();
  bool FastPathTextLines();
  bool TakeTextLine(const char* line, const char* textEnd, std::size_t room, const char*& lineEnd);
  void FinishLine();
  void PassOnFinishedLines();
  void ApplyLabelPasses();
  bool SplitPendingLine(std::string_view line, TLabelSplit& split, bool& labelIsKeyword) const;
  void TidyPendingLine();
  char* FastLineRoom(std::size_t size);
  void CommitFastLine(char* start, char* end);

  const ConversionOptions options_;  // the caller's, narrowed to what the source allows
  const NumberRules numbers_;
  const WordRules words_;
  const KeywordCase case_;
  const TokenTable& tokens_;
  Lexer lexer_;
  LineFastPath fastPath_;
  bool useFastPath_;
  TLineShape shape_;  // of the pending line, when the fast path wrote it
  TLexPos lookAhead_;
  TextBuffer& out_;
  std::size_t lineStart_ = 0;  // the pending line runs from here to the end of out_
  char blockEnd_ = '\0';       // the delimiter that ends the block of free text the lines are in
  std::vector<std::size_t>* lineEnds_;
  TextSink* sink_;  // takes the finished lines once they fill a piece; without one, out_ keeps them all
  const TextLineSource* text_;  // the whole text, where the fast path may find line ends on its own
  bool labelPasses_;            // the colon pass or the comment pass runs on each line
  // The comment pass asks whether a comment is a protection marker, which it keeps: not where the whole
  // text holds no marker word.
  bool strippedMayBeMarkers_;
  bool nothingBetweenLines_;  // nothing runs between lines but their breaks
  // The fast path writes a line into the layout's input, which lays it out by the fields it found.
  bool layoutTakesFastLines_;
  bool onlyLayoutBetweenLines_;  // the layout is all that runs between lines but their breaks
  bool lineLaidOut_ = false;     // the pending line is laid out already
  // The room the longest line yet needed of its own. A run starts in at least that much, so that its first
  // line of such a length is taken whole, not read up to the room's end, given up and converted again.
  std::size_t longLineRoom_ = 0;
  TLineBreak lineBreak_;
  Tidy tidy_;
  BinaryChain chain_;  // the item path's number look-ahead's memory
};

// The options a conversion of `source` takes: where the dialect's numbers depend on a radix that the
// source sets, it rewrites no number. `text`, where given, is the source's whole text, searched at once.
ConversionOptions OptionsForSource(const LineSource& source, const ConversionOptions& options,
                                   const TextLineSource* text = nullptr);

// ConvertSource and ConvertText by the chosen path.
OutputLines ConvertSource(const LineSource& source, const ConversionOptions& options, LinePath path);
std::string ConvertText(std::string_view text, const ConversionOptions& options, LinePath path);
void ConvertTextInto(std::string_view text, const ConversionOptions& options, LinePath path, TextBuffer& out);
void ConvertTextInto(std::string_view text, const ConversionOptions& options, LinePath path,
                     const LineSelection& lines, TextBuffer& out);
void ConvertTextTo(std::string_view text, const ConversionOptions& options, LinePath path,
                   const LineSelection& lines, TextBuffer& buffer, TextSink& sink,
                   const LineBreakCount* breaks = nullptr);

}  // namespace declank
