#include "conversion/ConversionInternal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "conversion/SourceText.h"

namespace declank {

std::string_view OutputLines::operator[](std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return text_.View().substr(begin, ends_[index] - begin);
}

void OutputLines::push_back(std::string_view line) {
  text_.append(line);
  ends_.push_back(text_.size());
}

namespace {

// Whether `text` holds `directive` (in lower case) in any case: found by its first byte, so that a text or
// line without it is passed over at the speed of memchr.
bool HoldsDirective(std::string_view text, std::string_view directive) {
  const char first = directive.front();
  for (const char c : {first, text::AsciiUpper(first)}) {
    for (std::size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1)) {
      if (text::EqualsLowerCase(text.substr(at, directive.size()), directive)) return true;
    }
    if (text::AsciiUpper(first) == first) break;
  }
  return false;
}

// The radix that the line sets with `directive` is other than ten: its operand is no plain "10" (the
// operand is read in decimal whatever the radix).
bool SetsAnotherRadix(std::string_view line, std::string_view directive) {
  if (!HoldsDirective(line, directive)) return false;
  const std::string_view code = line.substr(0, CommentStart(line, scan::Reading{}));
  for (std::size_t at = 0; at + directive.size() <= code.size(); ++at) {
    if (at > 0 && !IsBlank(code[at - 1]) && code[at - 1] != ':') continue;
    if (!text::EqualsLowerCase(code.substr(at, directive.size()), directive)) continue;
    std::string_view operand = code.substr(at + directive.size());
    if (!operand.empty() && !IsBlank(operand.front())) continue;
    while (!operand.empty() && IsBlank(operand.front())) operand.remove_prefix(1);
    while (!operand.empty() && IsBlank(operand.back())) operand.remove_suffix(1);
    return operand != "10";
  }
  return false;
}

}  // namespace

ConversionOptions OptionsForSource(const LineSource& source, const ConversionOptions& options,
                                   const TextLineSource* text) {
  const std::string_view directive = DialectRules(options.dialect).radixDirective;
  if (directive.empty() || (text != nullptr && !HoldsDirective(text->Text(), directive))) return options;
  for (std::int32_t i = 0; i < source.LineCount(); ++i) {
    if (!SetsAnotherRadix(source.LineAt(i), directive)) continue;
    ConversionOptions narrowed = options;
    narrowed.cbAllToHex = narrowed.cbAlterHex = narrowed.cbAlterOctal = narrowed.cbAlterBin = false;
    return narrowed;
  }
  return options;
}

Converter::Converter(const LineSource& source, const ConversionOptions& options, TextBuffer& out,
                     std::string_view lineBreak, std::vector<std::size_t>* lineEnds, LinePath path,
                     const TextLineSource* text, TextSink* sink)
    : options_(OptionsForSource(source, options, text)),
      numbers_(options_),
      words_(options_),
      case_(CaseOf(options_)),
      tokens_(TokenTable::Shared()),
      lexer_(source, tokens_, DialectRules(options_.dialect).reading),
      fastPath_(options_, tokens_, source.LinesMayHoldCR()),
      useFastPath_(path == LinePath::Fast),
      out_(out),
      lineEnds_(lineEnds),
      sink_(sink),
      text_(path == LinePath::Fast && text != nullptr && !text->MayHoldLoneCR() ? text : nullptr),
      labelPasses_(options_.cbFixColons || options_.cbStripLineComments),
      strippedMayBeMarkers_(options_.cbStripLineComments && (text == nullptr || MayHoldMarker(text->Text()))),
      nothingBetweenLines_(!labelPasses_ && !options_.cbTidyText && lineEnds == nullptr),
      layoutTakesFastLines_(options_.cbTidyText && !labelPasses_),
      onlyLayoutBetweenLines_(layoutTakesFastLines_ && lineEnds == nullptr),
      lineBreak_(lineBreak) {}

void Converter::ConvertInto(const LineSource& source, const ConversionOptions& options, LinePath path,
                            OutputLines& lines) {
  Converter(source, options, lines.text_, {}, &lines.ends_, path).ConvertSource();
}

void Converter::ConvertSource() {
  lexer_.ResetLexer();
  lineStart_ = out_.size();
  tidy_.ResetTidy(options_);
  do {
    if (blockEnd_ != '\0' && lexer_.Item == I_EOL && lexer_.LPos == 1) {
      WriteBlockLine();
      lexer_.NextItem();
      FinishLine();
      continue;
    }
    // The lexer has just fetched a line and stands at its start: when the fast path takes the line, its
    // end is read and written at once, as the item loop would. In a text the fast path goes on from line
    // to line by itself, up to the end or to a line it leaves to the lexer.
    if (useFastPath_ && lexer_.Item == I_EOL && lexer_.LPos == 1) {
      if (text_ != nullptr && FastPathTextLines()) break;
      if (FastPathLine()) {
        lexer_.NextItem();
        FinishLine();
        continue;
      }
    }
    NextConvertItem();
    WriteItem();
  } while (lexer_.Item != I_Null);
  if (out_.size() > lineStart_) FinishLine();
}

// The fast path writes the line's items at once; the lexer then stands at the line's end, as if the
// items had been read one by one. False when the fast path leaves the line to the item loop.
bool Converter::FastPathLine() {
  const std::string_view line = lexer_.lTxt;
  char* const start = FastLineRoom(LineFastPath::Room(line.size()));
  char* const end = fastPath_.ConvertLine(line, start, shape_);
  if (end == nullptr) {
    shape_.known = false;  // the item path writes the line; what the fast path saw of it counts no more
    return false;
  }
  CommitFastLine(start, end);
  lexer_.LPos = lexer_.LEnd + 1;
  return true;
}

// Lines straight from the text, from the lexer's line on, while the fast path takes them; each finds its
// own end. True at the end of the text, which the lexer would report as I_Null after the last line (an
// empty last line counts as the end, as the lexer gives none for it). False when the fast path declines
// a line: the lexer then stands at that line's start.
bool Converter::FastPathTextLines() {
  const std::string_view text = text_->Text();
  const char* const textEnd = text.data() + text.size();
  const std::int32_t count = text_->LineCount();
  std::int32_t index = lexer_.Line - 1;
  const char* line = lexer_.lTxt.data();
  for (;;) {
    // A line too long for the room it was given has its end found, in `lineEnd`.
    const char* lineEnd = nullptr;
    // Where nothing happens between lines, the fast path runs through them on its own, in the room the
    // output already has; the last two lines, where the text's end is decided, come one by one.
    // So do lines that only the layout lays out.
    if ((nothingBetweenLines_ || onlyLayoutBetweenLines_) && count - index > 2) {
      std::int32_t lines = 0;
      char* end = nullptr;
      if (nothingBetweenLines_) {
        char* const at = out_.Room(std::max(LineFastPath::TextLineRoom(line, textEnd), longLineRoom_));
        end = fastPath_.ConvertTextRun(line, textEnd, at, at + out_.Spare(), lineBreak_, count - index - 2,
                                       lines, lineEnd);
      } else {
        char* const at = out_.Room(LineFastPath::TidyRunRoom(line, textEnd, tidy_));
        end = fastPath_.ConvertTidyRun(line, textEnd, tidy_, at, at + out_.Spare(), lineBreak_,
                                       count - index - 2, lines, lineEnd);
      }
      out_.CommitTo(end);
      lineStart_ = out_.size();
      index += lines;
      PassOnFinishedLines();
    }
    bool taken =
        lineEnd == nullptr && TakeTextLine(line, textEnd, LineFastPath::TextLineRoom(line, textEnd), lineEnd);
    if (!taken && lineEnd != nullptr) {
      // Again, in room for the line's own length.
      const std::size_t room = LineFastPath::TextLineRoom(static_cast<std::size_t>(lineEnd - line));
      taken = TakeTextLine(line, textEnd, room, lineEnd);
      if (taken) longLineRoom_ = std::max(longLineRoom_, room);
    }
    if (!taken) break;
    FinishLine();
    line = LineFastPath::NextLineStart(lineEnd, textEnd);
    index += 1;
    if (index == count || (index == count - 1 && (line == textEnd || *line == '\n' || *line == '\r'))) {
      lexer_.Item = I_Null;
      return true;
    }
  }
  if (index != lexer_.Line - 1) {
    text_->SeekLine(index, static_cast<std::size_t>(line - text.data()));
    lexer_.Line = index;
    lexer_.LPos = 1;
    lexer_.LEnd = 0;
    lexer_.NextItem();
  }
  return false;
}

// The fast path's conversion of the text line at `line` in `room` bytes, committed where it takes the line.
bool Converter::TakeTextLine(const char* line, const char* textEnd, std::size_t room, const char*& lineEnd) {
  char* const start = FastLineRoom(room);
  char* const end = fastPath_.ConvertTextLine(line, textEnd, start, start + room, shape_, lineEnd);
  if (end == nullptr) return false;
  CommitFastLine(start, end);
  return true;
}

void Converter::NextConvertItem() {
  Lexer& lex = lexer_;
  lex.NextItem();
  // A dot after a word or number keeps the directive apart from it ("10.equ" is no "10equ").
  if (lex.Item == I_Char && lex.ITxt == "." && MayDropDot(words_.StripsDots(), FollowsWordChar())) {
    lex.SaveLexPos(lookAhead_);
    lex.NextItem();
    const char after = lex.LPos <= lex.LEnd ? lex.lTxt[static_cast<std::size_t>(lex.LPos - 1)] : '\0';
    if (!(lex.Item == I_TokenN && IsSpuriousDotToken(lex.ITokVal) &&
          words_.DropsDot(out_.View(lineStart_), after)))
      lex.RestoreLexPos(lookAhead_);
  }
  if (lex.Item != I_TokenN || FollowsWordChar() || NamesLabel()) return;
  const std::string_view renamed = words_.Renamed(lex.ITokVal, KeywordCase::Keep);
  if (!renamed.empty()) {
    lex.ITxt = renamed;
    lex.ITokVal = RenamedToken(lex.ITokVal);
  }
}

void Converter::EmitText(std::string_view text) {
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
    out_.append(text.substr(0, cr));
    FinishLine();
    text.remove_prefix(cr + 1);
  }
  out_.append(text);
}

[[gnu::always_inline]] inline void Converter::FinishLine() {
  if (labelPasses_) ApplyLabelPasses();
  if (options_.cbTidyText && !lineLaidOut_) TidyPendingLine();
  if (lineEnds_ != nullptr) lineEnds_->push_back(out_.size());
  out_.CommitTo(lineBreak_.WriteAt(out_.Room(TLineBreak::kRoom)));
  lineStart_ = out_.size();
  shape_.known = false;
  lineLaidOut_ = false;
  if (sink_ != nullptr && out_.size() >= kSinkPiece) PassOnFinishedLines();
}

// Between lines only. The last line break stays behind, so that a text without a final break can take
// it back at its end.
void Converter::PassOnFinishedLines() {
  if (sink_ == nullptr || out_.size() < kSinkPiece) return;
  const std::size_t kept = std::min(lineBreak_.size(), out_.size());
  const std::size_t passed = out_.size() - kept;
  sink_->Write(out_.View().substr(0, passed));
  for (std::size_t i = 0; i < kept; ++i) out_[i] = out_[passed + i];
  out_.Truncate(kept);
  lineStart_ = kept;
}

// Where the fast path writes a line of `size` bytes at most: the layout's input where it lays the line
// out from there, else the output.
char* Converter::FastLineRoom(std::size_t size) {
  return layoutTakesFastLines_ ? tidy_.InputRoom(size) : out_.Room(size);
}

// The line the fast path wrote from `start` to `end` joins the output, laid out where the layout takes
// it, with the comment where the fast path found it.
void Converter::CommitFastLine(char* start, char* end) {
  if (!layoutTakesFastLines_) return out_.CommitTo(end);
  const auto size = static_cast<std::size_t>(end - start);
  out_.CommitTo(tidy_.TidyWrittenInto(size, shape_.commentAt, out_.Room(tidy_.TidyRoom(size))));
  lineLaidOut_ = true;
}

// The colon pass, then the comment pass, on the pending line where it stands, from one split.
void Converter::ApplyLabelPasses() {
  PendingLine line(out_, lineStart_);
  TLabelSplit split;
  bool labelIsKeyword = false;
  if (!SplitPendingLine(line.View(), split, labelIsKeyword)) return;
  std::size_t codeEnd = split.CodeText.size();
  if (options_.cbFixColons && !labelIsKeyword)
    codeEnd = FixColonsPass(line, split, DialectRules(options_.dialect).colons);
  // A comment that is a protection marker stays: without it, the next run would convert the lines it
  // protects.
  const bool marker = strippedMayBeMarkers_ && codeEnd < line.View().size() &&
                      MarkerOf(line.View()) != ProtectionMarker::None;
  if (options_.cbStripLineComments && !marker) StripCommentsPass(line, codeEnd);
}

// The split without label mode, from the fast path's shape of the line where it has one; false when the
// line does not begin with a word.
bool Converter::SplitPendingLine(std::string_view line, TLabelSplit& split, bool& labelIsKeyword) const {
  if (!shape_.known) {
    if (!SplitLabelLine(false, line, split, tokens_, DialectRules(options_.dialect).reading)) return false;
    labelIsKeyword = tokens_.TokenOf(split.LabelWord) != tNil || words_.IsDialectKeyword(split.LabelWord);
    return true;
  }
  if (shape_.wordEnd == 0) return false;
  const std::size_t wordEnd = shape_.wordEnd;
  split.LabelText = line.substr(0, LabelColonsEnd(line, wordEnd));
  split.HasColon = split.LabelText.size() > wordEnd;
  // The blanks before the word are few; find_first_not_of would search for each of them.
  std::size_t wordStart = 0;
  while (IsBlank(line[wordStart])) ++wordStart;
  split.LabelWord = line.substr(wordStart, wordEnd - wordStart);
  split.CodeText = line.substr(0, shape_.commentAt);
  while (!split.CodeText.empty() && IsBlank(split.CodeText.back())) split.CodeText.remove_suffix(1);
  labelIsKeyword = shape_.wordIsKeyword;
  return true;
}

// The tidy layout writes the pending line over itself, with room for its padding; on the item path alone,
// by its state machine.
void Converter::TidyPendingLine() {
  const std::size_t size = out_.size() - lineStart_;
  const std::size_t room = tidy_.TidyRoom(size);
  if (room > size) out_.Room(room - size);
  char* const line = &out_[lineStart_];
  out_.CommitTo(useFastPath_ ? tidy_.TidyLineByFieldsInto({line, size}, line)
                             : tidy_.TidyLineInto({line, size}, line));
}

// Only texts taken from the source line can hold a carriage return; those go through EmitText, which
// cuts the line there. Every other text is appended as it is.
void Converter::WriteItem() {
  const Lexer& lex = lexer_;
  switch (lex.Item) {
    case I_Null:
    case I_EOL:
      FinishLine();
      break;
    case I_WhiteSpace:
      lexer_.SkipBlankRun();
      WriteBlanks(lexer_.ItemSource());  // the item's blank and the run after it
      break;
    case I_TokenN:
      WriteKeyword();
      break;
    case I_Integer:
    case I_HorribleHex:
    case I_Octal:
    case I_HorribleBin:
    case I_Unknown:  // a dialect may keep its spelling, which its item text does not
      WriteNumber();
      break;
    case I_String:
      // As written: the item text collapses doubled quotes and closes an open string.
      EmitText(lex.ItemSource());
      break;
    case I_Char:
      if (lex.ITxt.size() == 1 && lex.ITxt[0] != '\r') {
        out_.push_back(lex.ITxt[0]);
      } else {
        EmitText(lex.ITxt);
      }
      break;
    case I_Comment:
      EmitText(lex.ITxt);
      break;
    case I_Ident:
      if (words_.IsDialectKeyword(lex.ITxt) && !NamesLabel()) {
        WriteKeyword();
      } else {
        out_.append(lex.ITxt);
        if (words_.TakesFreeText(out_.View(lineStart_), lex.ITxt)) WriteFreeText(lex.ITxt);
      }
      break;
    default:
      out_.append(lex.ITxt);
      break;
  }
}

// The rest of the line as it stands: the free-text operand of a directive, and its comment. A directive
// that opens a block of free text names its delimiter first; the block runs to the line that holds it
// again, this one included.
void Converter::WriteFreeText(std::string_view directive) {
  Lexer& lex = lexer_;
  const std::string_view rest = std::string_view(lex.lTxt).substr(static_cast<std::size_t>(lex.LPos - 1));
  EmitText(rest);
  lex.LPos = lex.LEnd + 1;
  const std::size_t delimiter = rest.find_first_not_of(" \t");
  if (words_.OpensBlock(directive) && delimiter != std::string_view::npos &&
      rest.find(rest[delimiter], delimiter + 1) == std::string_view::npos) {
    blockEnd_ = rest[delimiter];
  }
}

// A line of a block of free text, as it stands; the line that holds the delimiter ends the block.
void Converter::WriteBlockLine() {
  Lexer& lex = lexer_;
  const std::string_view line = lex.lTxt;
  EmitText(line);
  if (line.find(blockEnd_) != std::string_view::npos) blockEnd_ = '\0';
  lex.LPos = lex.LEnd + 1;
}

bool Converter::NamesLabel() const {
  return out_.size() != lineStart_ && words_.NamesLabelAfter(out_.View(out_.size() - 1).front());
}

void Converter::WriteKeyword() {
  const std::string_view word = lexer_.ITxt;
  if (NamesLabel()) {
    out_.append(word);
    return;
  }
  char* out = out_.Room(word.size());
  for (const char c : word) *out++ = CasedByte(case_, c);
  out_.CommitTo(out);
}

// The pending line's last byte belongs to a word or a number, so the next item is glued to it.
bool Converter::FollowsWordChar() const {
  return out_.size() != lineStart_ && numbers_.GluesToNext(out_.View(out_.size() - 1).front());
}

void Converter::WriteNumber() {
  const Lexer& lex = lexer_;
  const char* const start = lex.lTxt.data() + lex.LastLPos - 1;
  const char* const lineEnd = lex.lTxt.data() + lex.LEnd;
  const NumberForm form = numbers_.FormOf(lex.INum, lineEnd, FollowsWordChar(), chain_);
  char* const out = out_.Room(NumberRules::Room(static_cast<std::size_t>(lex.INum.end - start)));
  out_.CommitTo(numbers_.Write(form, lex.INum, start, out));
}

void Converter::WriteBlanks(std::string_view blanks) {
  if (!options_.keepBlanks) return out_.append(blanks.size(), ' ');
  for (const char blank : blanks) out_.push_back(WrittenBlank(blank, true));
}

std::size_t MostAddedPerLine(const ConversionOptions& options) {
  // The colon that the colon pass inserts, and a CR LF where the input broke the line with one byte.
  constexpr std::size_t kColonAndBreak = 2;
  if (!options.cbTidyText) return kColonAndBreak;
  Tidy tidy;
  tidy.ResetTidy(options);
  return kColonAndBreak + tidy.MostAddedPerLine();
}

OutputLines ConvertSource(const LineSource& source, const ConversionOptions& options) {
  return ConvertSource(source, options, LinePath::Fast);
}

OutputLines ConvertSource(const LineSource& source, const ConversionOptions& options, LinePath path) {
  OutputLines lines;
  Converter::ConvertInto(source, options, path, lines);
  const std::vector<LineRange> held = ProtectedLines(source);
  if (held.empty()) return lines;
  // An input line gives one output line for each carriage return in it, and one more; a protected line
  // gives its own pieces.
  const LineSelection chosen = LineSelection().Without(held);
  OutputLines kept;
  std::size_t next = 0;
  const auto keep = [&kept](std::string_view line) { kept.push_back(line); };
  for (std::int32_t i = 0; i < source.LineCount() && next < lines.size(); ++i) {
    std::string_view line = source.LineAt(i);
    if (chosen.Contains(i)) {
      const std::size_t pieces = 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), '\r'));
      for (std::size_t k = 0; k < pieces && next < lines.size(); ++k) keep(lines[next++]);
      continue;
    }
    for (std::size_t cr = line.find('\r'); cr != std::string_view::npos; cr = line.find('\r')) {
      keep(line.substr(0, cr));
      line.remove_prefix(cr + 1);
      ++next;
    }
    keep(line);
    ++next;
  }
  return kept;
}

std::string ConvertText(std::string_view text, const ConversionOptions& options) {
  return ConvertText(text, options, LinePath::Fast);
}

void ConvertTextInto(std::string_view text, const ConversionOptions& options, TextBuffer& out) {
  ConvertTextInto(text, options, LinePath::Fast, out);
}

std::string ConvertText(std::string_view text, const ConversionOptions& options, LinePath path) {
  std::string out;
  TextBuffer buffer(out);
  ConvertTextInto(text, options, path, buffer);
  buffer.Finish();
  return out;
}

void ConvertTextInto(std::string_view text, const ConversionOptions& options, LinePath path,
                     TextBuffer& out) {
  ConvertTextInto(text, options, path, LineSelection(), out);
}

void ConvertTextInto(std::string_view text, const ConversionOptions& options, const LineSelection& lines,
                     TextBuffer& out) {
  ConvertTextInto(text, options, LinePath::Fast, lines, out);
}

namespace {

// The chosen lines as the whole text's conversion gives them, every other line as it is; each keeps its
// own break.
void ConvertChosenLines(const TextLineSource& source, const ConversionOptions& options, LinePath path,
                        const LineSelection& lines, TextBuffer& out) {
  TextBuffer converted(source.Text().size() + 64);
  std::vector<std::size_t> ends;
  Converter(source, options, converted, {}, &ends, path, &source).ConvertSource();
  const std::string_view text = source.Text();
  out.Reserve(out.size() + converted.size() + text.size() / 8 + 16);
  std::size_t pos = 0;
  for (std::size_t i = 0; pos < text.size(); ++i) {
    const std::size_t end = FindLineBreak(text, pos, source.MayHoldLoneCR());
    std::size_t next = end;
    if (end < text.size())
      next += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    if (lines.Contains(static_cast<std::int32_t>(i)) && i < ends.size()) {
      const std::size_t begin = i == 0 ? 0 : ends[i - 1];
      out.append(converted.View().substr(begin, ends[i] - begin));
      out.append(text.substr(end, next - end));
    } else {
      out.append(text.substr(pos, next - pos));
    }
    pos = next;
  }
}

}  // namespace

namespace {

// The whole text's conversion into `out`, or, with a sink, handed to it as it is made (`out` is then the
// working room and holds only the text's last line break at the end).
void ConvertWholeText(const TextLineSource& source, const ConversionOptions& options, LinePath path,
                      TextBuffer& out, TextSink* sink) {
  const std::string_view text = source.Text();
  // The tidy layout pads code to column 24 and comments to 56, which can triple a source of short lines.
  // Only what is written is ever touched, so a generous reservation costs nothing. Pieces for a sink end
  // where a line ends past kSinkPiece, and the fast path's run of lines fills what room there is.
  const std::size_t whole = options.cbTidyText ? 3 * text.size() + 64 : text.size() + text.size() / 8 + 16;
  const std::size_t piece = kSinkPiece + 2 * LineFastPath::TextLineRoom(LineFastPath::kLongestTextLine);
  out.Reserve(out.size() + (sink != nullptr ? std::min(whole, piece) : whole));
  const std::string_view lineBreak = source.FirstBreak();
  Converter(source, options, out, lineBreak, nullptr, path, &source, sink).ConvertSource();
  // Every input line keeps its output line, so that a text ending in empty lines comes back as it was.
  if (source.EndsWithEmptyLine()) out.append(lineBreak);
  if (!source.EndsWithBreak()) out.Truncate(out.size() - lineBreak.size());
}

// The lines to convert: `chosen` less the protected ones. Only these and mixed breaks need the line by
// line route.
LineSelection LinesToConvert(const TextLineSource& source, const LineSelection& chosen) {
  return MayHoldMarker(source.Text()) ? chosen.Without(ProtectedLines(source)) : chosen;
}

}  // namespace

void ConvertTextInto(std::string_view text, const ConversionOptions& options, LinePath path,
                     const LineSelection& chosen, TextBuffer& out) {
  const TextLineSource source(text);
  const LineSelection lines = LinesToConvert(source, chosen);
  // Where the breaks differ, each line is joined with its own, as with chosen lines.
  if (!lines.IsAll() || source.HasMixedBreaks()) {
    ConvertChosenLines(source, options, path, lines, out);
    return;
  }
  ConvertWholeText(source, options, path, out, nullptr);
}

void ConvertTextTo(std::string_view text, const ConversionOptions& options, LinePath path,
                   const LineSelection& chosen, TextBuffer& buffer, TextSink& sink,
                   const LineBreakCount* breaks) {
  buffer.clear();
  const TextLineSource source(text, breaks != nullptr ? *breaks : CountLineBreaks(text));
  const LineSelection lines = LinesToConvert(source, chosen);
  if (!lines.IsAll() || source.HasMixedBreaks()) {
    ConvertChosenLines(source, options, path, lines, buffer);
  } else {
    ConvertWholeText(source, options, path, buffer, &sink);
  }
  if (!buffer.empty()) sink.Write(buffer.View());
  buffer.clear();
}

void ConvertTextTo(std::string_view text, const ConversionOptions& options, const LineSelection& lines,
                   TextBuffer& buffer, TextSink& sink, const LineBreakCount* breaks) {
  ConvertTextTo(text, options, LinePath::Fast, lines, buffer, sink, breaks);
}

// ---- The label and comment passes ----

bool SplitLabelLine(bool LabelMode, std::string_view Line, TLabelSplit& split, const TokenTable& tokens,
                    const scan::Reading& reading) {
  split = TLabelSplit{};
  if (Line.empty()) return false;
  std::size_t i = 0;
  while (i < Line.size() && IsBlank(Line[i])) ++i;
  bool result = false;
  const std::size_t wordStart = i;
  if (i < Line.size() && IsWordStart(Line[i])) {
    result = true;
    while (i < Line.size() && IsWordChar(Line[i])) ++i;
  }
  const std::string_view LabelWord = Line.substr(wordStart, i - wordStart);
  split.LabelWord = LabelWord;
  if (result) {
    const std::size_t colonsEnd = LabelColonsEnd(Line, i);
    split.HasColon = colonsEnd > i;
    i = colonsEnd;
  }
  split.LabelText = Line.substr(0, i);
  split.CodeText = Line.substr(0, CommentStart(Line, reading));
  while (!split.CodeText.empty() && IsBlank(split.CodeText.back())) split.CodeText.remove_suffix(1);
  if (LabelMode && result && tokens.TokenOf(LabelWord) != tNil) result = false;
  return result;
}

std::size_t FixColonsPass(PendingLine& line, const TLabelSplit& split, ColonRule colons) {
  const std::size_t L = split.LabelText.size();
  if (split.LabelText != split.CodeText) {
    // Everything after the colon keeps its column. A label of two colons or more keeps them: "x::" is
    // another kind of label than "x" to the assemblers that write it. Where the dialect's labels need
    // their colon, or may go without it only in the first column, it stays.
    const std::size_t wordEnd =
        static_cast<std::size_t>(split.LabelWord.data() + split.LabelWord.size() - split.LabelText.data());
    const bool mayGo =
        colons == ColonRule::Anywhere ||
        (colons == ColonRule::FirstColumn && !split.LabelText.empty() && !IsBlank(split.LabelText[0]));
    if (split.HasColon && L == wordEnd + 1 && mayGo) line.Set(L - 1, ' ');
    return split.CodeText.size();
  }
  if (split.HasColon) return L;
  if (L < line.size() && line.View()[L] == ' ') {
    line.Set(L, ':');  // a following comment keeps its column
  } else {
    line.Insert(L, ':');
  }
  return L + 1;
}

void StripCommentsPass(PendingLine& line, std::size_t codeEnd) { line.Truncate(codeEnd); }

}  // namespace declank
