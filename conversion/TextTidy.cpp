#include "conversion/TextTidy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "conversion/SourceText.h"
#include "text/Unicode.h"

namespace declank {

enum class Tidy::TTidyWord : std::uint8_t {
  Other,
  If,
  Else,  // ELSE, ELIF, ELSEIF
  EndIf,
  SwitchOpen,  // SWITCH, CASE
  Default,
  SwitchClose,  // ENDCASE, ENDSWITCH
  Struct,       // STRUCT, SEND
  BlockOpen,    // MACRO, LOOP (DUP), REPEAT, WHILE
  BlockClose,   // MEND (ENDM, ENDMACRO), LEND (ENDL, EDUP), UNTIL, WEND (ENDW)
};

namespace {

constexpr std::int32_t kOpcodeBase = 24;
constexpr std::int32_t kKeywordBase = 8;
constexpr std::int32_t kLevelStep = 2;
constexpr std::int32_t kStructColumn = 8;
constexpr std::int32_t kOperandShift = 8;
constexpr std::int32_t kCommentColumn = 56;
constexpr std::int32_t kKeptCommentIndent = 8;
// Bytes the rules add beside the line's own and the padding: the blank before an indented field, the blank
// after a comment's ";", and the empty comment.
constexpr std::size_t kAddedBytes = 3;

// A set of bytes as a table, so that a scan makes one test a byte.
using TByteSet = std::array<bool, 256>;

constexpr TByteSet MakeByteSet(std::string_view members, bool withNonAscii) {
  TByteSet set{};
  for (const char c : members) set[static_cast<unsigned char>(c)] = true;
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) set[byte] = withNonAscii;
  return set;
}

constexpr TByteSet ByteSetOf(bool (*member)(char)) {
  TByteSet set{};
  for (std::size_t byte = 0; byte < 0x100; ++byte) set[byte] = member(static_cast<char>(byte));
  return set;
}

constexpr TByteSet kLetters = ByteSetOf(text::IsAsciiLetter);
constexpr TByteSet kLabelChars = ByteSetOf(text::IsWordChar);
constexpr TByteSet kBlanks = MakeByteSet(" ", false);
constexpr TByteSet kBlanksAndTabs = ByteSetOf(text::IsBlank);

// The runs that a state copies unchanged end at these bytes and at every non-ASCII byte, so that a run is
// as many columns wide as it is long. A comment's run ends only at a non-ASCII byte.
constexpr TByteSet kLabelStops = MakeByteSet(" :", true);
constexpr TByteSet kCodeStops = MakeByteSet(" ;/\"'", true);
constexpr TByteSet kApostrophedStops = MakeByteSet("'", true);
constexpr TByteSet kDoubleQuotedStops = MakeByteSet("\"\\", true);

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

bool In(const TByteSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

// Bytes of `text` from `pos` on that are members of `set`.
std::size_t SpanOf(std::string_view text, std::size_t pos, const TByteSet& set) {
  std::size_t end = pos;
  while (end < text.size() && In(set, text[end])) ++end;
  return end - pos;
}

std::uint64_t LoadWord(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Bytes of `text` from `pos` on up to a non-ASCII byte or the end, eight at a time while eight are left.
std::size_t AsciiRunLength(std::string_view text, std::size_t pos) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t end = pos;
  for (; end + sizeof(std::uint64_t) <= text.size(); end += sizeof(std::uint64_t)) {
    const std::uint64_t high = LoadWord(text.data() + end) & kHighBits;
    if (high != 0) {
      const int bit =
          std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
      return end - pos + static_cast<std::size_t>(bit) / 8;
    }
  }
  while (end < text.size() && IsAscii(text[end])) ++end;
  return end - pos;
}

// Bytes of `text` from `pos` on up to a member of `stops` or the end.
std::size_t RunLength(std::string_view text, std::size_t pos, const TByteSet& stops) {
  std::size_t end = pos;
  while (end < text.size() && !In(stops, text[end])) ++end;
  return end - pos;
}

// A word of letters as one number, five bits a letter: upper and lower case letters share their low five
// bits, and no letter packs to 0, so words of different lengths never collide.
constexpr std::uint64_t PackLetters(std::string_view word) {
  std::uint64_t packed = 0;
  for (const char c : word) packed = packed << 5 | (static_cast<std::uint64_t>(c) & 0x1F);
  return packed;
}

}  // namespace

void Tidy::ResetTidy(bool tabOperands) {
  TabOperands = tabOperands;
  CommentColumn = kCommentColumn;
  MacroLevel = 0;
  IfLevel = 0;
  InBlockComment = false;
}

std::string_view Tidy::TidyLine(std::string_view line) {
  ResetTidyLine();
  TrackBlockComment(line);
  if (InBlockComment) return KeepLine(line);
  TidyIn = line;
  const TTidyWord word = TidyWordOf(OpcodeWord(line));
  ApplyColumnRules(word);
  ReserveTidyOut(line.size());
  for (std::size_t pos = 0; pos < line.size();) pos += TidyChar(pos);
  FinishTidyLine();
  ApplyLevelRules(word);
  return {TidyOut.data(), TidyLength};
}

// "/*" opens a block comment and "*/" closes it, wherever they stand; both are found at the line's stars.
// The star of an opening "/*" closes nothing: "/*/" opens, as its own item "/*" does, so that the line
// does not close its block once the layout has moved the last "/" away.
void Tidy::TrackBlockComment(std::string_view line) {
  bool opens = false;
  bool closes = false;
  for (std::size_t star = line.find('*'); star != std::string_view::npos; star = line.find('*', star + 1)) {
    if (star > 0 && line[star - 1] == '/') {
      opens = true;
    } else if (star + 1 < line.size() && line[star + 1] == '/') {
      closes = true;
    }
  }
  if (opens) InBlockComment = true;
  if (closes) InBlockComment = false;
}

std::string_view Tidy::KeepLine(std::string_view line) {
  if (TidyOut.size() < line.size()) TidyOut.resize(line.size());
  std::copy(line.begin(), line.end(), TidyOut.data());
  TidyLength = line.size();
  return {TidyOut.data(), TidyLength};
}

void Tidy::ResetTidyLine() {
  TidyLength = 0;
  TidyColumn = 0;
  TidyState = LineStart;
  LeadSpaces = 0;
  QuoteChar = 0;
  QuoteEscape = false;
  HasCode = false;
  HasComment = false;
  OpcodeColumn = kOpcodeBase + kLevelStep * MacroLevel;
}

// Room for the longest line this one can become: each byte once, the bytes the rules add, the indentation
// kept before a comment, and blanks up to the farthest column. TidyOut only grows, so only a line longer
// than any before allocates.
void Tidy::ReserveTidyOut(std::size_t lineSize) {
  const std::int64_t farthest =
      std::max({std::int64_t{0}, std::int64_t{OpcodeColumn} + kOperandShift, std::int64_t{CommentColumn}});
  const std::size_t room = lineSize + kAddedBytes + kKeptCommentIndent + static_cast<std::size_t>(farthest);
  if (TidyOut.size() < room) TidyOut.resize(room);
}

// The letters after the label characters and the blanks that follow them; in an indented line no label
// characters are skipped, so the word is the first one after the indentation.
std::string_view Tidy::OpcodeWord(std::string_view line) {
  std::size_t pos = SpanOf(line, 0, kLabelChars);
  pos += SpanOf(line, pos, kBlanks);
  return line.substr(pos, SpanOf(line, pos, kLetters));
}

Tidy::TTidyWord Tidy::TidyWordOf(std::string_view word) {
  // The keywords below have 2 to 9 letters; other words need no packing.
  constexpr std::uint32_t kKeywordLengths = 0x3FCu;
  if (word.size() > 9 || ((kKeywordLengths >> word.size()) & 1) == 0) return TTidyWord::Other;
  switch (PackLetters(word)) {
    case PackLetters("IF"):
      return TTidyWord::If;
    case PackLetters("ELSE"):
    case PackLetters("ELIF"):
    case PackLetters("ELSEIF"):
      return TTidyWord::Else;
    case PackLetters("ENDIF"):
      return TTidyWord::EndIf;
    case PackLetters("SWITCH"):
    case PackLetters("CASE"):
      return TTidyWord::SwitchOpen;
    case PackLetters("DEFAULT"):
      return TTidyWord::Default;
    case PackLetters("ENDCASE"):
    case PackLetters("ENDSWITCH"):
      return TTidyWord::SwitchClose;
    case PackLetters("STRUCT"):
    case PackLetters("SEND"):
      return TTidyWord::Struct;
    // A block keyword counts in every spelling the assembler knows for it: sources close macros with
    // ENDM far more often than with MEND, and an unclosed level would push the rest of the file right.
    case PackLetters("MACRO"):
    case PackLetters("LOOP"):
    case PackLetters("DUP"):
    case PackLetters("REPEAT"):
    case PackLetters("WHILE"):
      return TTidyWord::BlockOpen;
    case PackLetters("MEND"):
    case PackLetters("ENDM"):
    case PackLetters("ENDMACRO"):
    case PackLetters("LEND"):
    case PackLetters("ENDL"):
    case PackLetters("EDUP"):
    case PackLetters("UNTIL"):
    case PackLetters("WEND"):
    case PackLetters("ENDW"):
      return TTidyWord::BlockClose;
    default:
      return TTidyWord::Other;
  }
}

// Before the line: conditional and switch keywords move to the keyword column, and a closing or
// continuing conditional stands at the level of its opening IF.
void Tidy::ApplyColumnRules(TTidyWord word) {
  switch (word) {
    case TTidyWord::Struct:
      OpcodeColumn = kStructColumn;
      break;
    case TTidyWord::Else:
    case TTidyWord::EndIf:
      IfLevel -= 1;
      OpcodeColumn = kKeywordBase + kLevelStep * IfLevel;
      break;
    case TTidyWord::If:
    case TTidyWord::SwitchOpen:
    case TTidyWord::Default:
    case TTidyWord::SwitchClose:
      OpcodeColumn = kKeywordBase + kLevelStep * IfLevel;
      break;
    default:
      break;
  }
}

// After the line: the levels that the keyword opens or closes; unbalanced closers go below zero.
void Tidy::ApplyLevelRules(TTidyWord word) {
  switch (word) {
    case TTidyWord::BlockOpen:
      MacroLevel += 1;
      break;
    case TTidyWord::BlockClose:
      MacroLevel -= 1;
      break;
    case TTidyWord::If:
    case TTidyWord::Else:
    case TTidyWord::SwitchOpen:
      IfLevel += 1;
      break;
    case TTidyWord::SwitchClose:
      IfLevel -= 1;
      break;
    default:
      break;
  }
}

// One step of the character machine: the character at `pos` of the line, or the run of characters there
// that the state copies or drops alike. Every test is on ASCII bytes, so a multi-byte character is never a
// blank, quote, ";" or ":". Returns the number of bytes taken.
inline std::size_t Tidy::TidyChar(std::size_t pos) {
  const char c = TidyIn[pos];
  switch (TidyState) {
    case LineStart:
      if (c == ' ') {
        LeadSpaces = 1;
        TidyState = LeadingBlanks;
        return 1;
      }
      if (const std::size_t marker = CommentMarkerAt(pos)) return OpenComment(pos, marker);
      TidyState = Label;
      return AppendChar(pos);
    case LeadingBlanks: {
      if (c == ' ') {
        const std::size_t blanks = SpanOf(TidyIn, pos, kBlanks);
        LeadSpaces += static_cast<std::int32_t>(blanks);
        return blanks;
      }
      const std::size_t marker = CommentMarkerAt(pos);
      if (marker != 0 && LeadSpaces == kKeptCommentIndent) {
        AppendBlanks(kKeptCommentIndent);
      } else {
        Append(' ');
        PadTo(OpcodeColumn);
      }
      return marker != 0 ? OpenComment(pos, marker) : EnterCode(pos);
    }
    case Label:
      if (c == ' ' || c == ':') {
        Append(c);
        PadTo(OpcodeColumn);
        TidyState = AfterLabel;
        return 1;
      }
      return CopyRun(pos, kLabelStops);
    case AfterLabel:
      if (c == ' ') return SpanOf(TidyIn, pos, kBlanks);
      if (const std::size_t marker = CommentMarkerAt(pos)) return OpenComment(pos, marker);
      return EnterCode(pos);
    case CodeBlanks:
      if (IsBlank(c)) return SpanOf(TidyIn, pos, kBlanksAndTabs);
      TidyState = Code;
      [[fallthrough]];
    case Code:
      return CodeChars(pos);
    case CommentMarker:
      if (c != ' ') Append(' ');
      TidyState = CommentFirst;
      return AppendChar(pos);
    case CommentFirst:
    case CommentRest:
      break;
  }
  TidyState = CommentRest;
  return IsAscii(c) ? CopyAscii(pos, AsciiRunLength(TidyIn, pos)) : AppendChar(pos);
}

// The comment marker at `pos`: ";" or "//" (1 or 2 bytes), or 0 where no comment starts.
inline std::size_t Tidy::CommentMarkerAt(std::size_t pos) const {
  if (TidyIn[pos] == ';') return 1;
  if (TidyIn[pos] != '/' || pos + 1 >= TidyIn.size() || TidyIn[pos + 1] != '/') return 0;
  return SlashesStartItem(pos) ? 2 : 0;
}

// The conversion splits a run of "/" and "*" into "/*", "*/" and "//" from its left end, so the "//" of
// "*//" is no comment there while that of "/*//" is; the layout must read the run the same way.
bool Tidy::SlashesStartItem(std::size_t pos) const {
  std::size_t i = pos;
  while (i > 0 && (TidyIn[i - 1] == '/' || TidyIn[i - 1] == '*')) --i;
  while (i < pos) {
    const char c = TidyIn[i];
    const char next = TidyIn[i + 1];
    i += (c == '/' && next == '*') || (c == '*' && next == '/') ? 2 : 1;
  }
  return i == pos;
}

inline std::size_t Tidy::OpenComment(std::size_t pos, std::size_t marker) {
  TidyState = CommentMarker;
  return CopyAscii(pos, marker);
}

// The first character of an indented code field or of the code after a label. A quote there opens a
// string as it would anywhere in the code field, so that the string's own closing quote does not open
// one that runs to the end of the line.
inline std::size_t Tidy::EnterCode(std::size_t pos) {
  TidyState = Code;
  const char c = TidyIn[pos];
  return c == '"' || c == '\'' ? CodeChars(pos) : AppendChar(pos);
}

// Blanks between code words shrink to one and a ";" or "//" outside a string opens the trailing comment.
// The apostrophe of the alternate register "af'" opens no string; the code field holds the line's
// characters before it as they stand, so it is tested there.
inline std::size_t Tidy::CodeChars(std::size_t pos) {
  if (QuoteChar != 0) return StringChars(pos);
  const char c = TidyIn[pos];
  if (c == ' ') {
    Append(' ');
    if (TabOperands) PadTo(OpcodeColumn + kOperandShift);
    TidyState = CodeBlanks;
    return 1;
  }
  if (const std::size_t marker = CommentMarkerAt(pos)) {
    HasComment = true;
    PadTo(TrailingCommentColumn());
    return OpenComment(pos, marker);
  }
  HasCode = true;
  if (c == '"' || c == '\'') {
    Append(c);
    if (!IsAlternateAfQuote(std::string_view(TidyOut.data(), TidyLength), TidyLength - 1)) QuoteChar = c;
    return 1;
  }
  return CopyRun(pos, kCodeStops);
}

// Inside a string every character is copied. A string opens only at a quote, which has set HasCode, so
// nothing inside it changes HasCode.
inline std::size_t Tidy::StringChars(std::size_t pos) {
  if (QuoteEscape) {
    QuoteEscape = false;
    return AppendChar(pos);
  }
  const char c = TidyIn[pos];
  if (c == QuoteChar || (c == '\\' && QuoteChar == '"')) {
    QuoteEscape = c == '\\';
    if (c == QuoteChar) QuoteChar = 0;
    Append(c);
    return 1;
  }
  return QuoteChar == '"' ? CopyRun(pos, kDoubleQuotedStops) : CopyRun(pos, kApostrophedStops);
}

// Where a comment after code starts. With the operands tabbed out, the blanks padded before it are an
// operand separator to the next run, which pads them to the operand column; deep in nested blocks that
// column lies past the comment column, so the comment goes there at once.
std::int32_t Tidy::TrailingCommentColumn() const {
  const bool padsBlanks = TidyColumn < CommentColumn;
  return TabOperands && padsBlanks ? std::max(CommentColumn, OpcodeColumn + kOperandShift) : CommentColumn;
}

// A string still open at the line's end gets no empty comment: the ";" would land inside it, where an
// assembler that ends strings at the line's end would take it as text.
void Tidy::FinishTidyLine() {
  if (HasCode && !HasComment && QuoteChar == 0) {
    PadTo(TrailingCommentColumn());
    Append(';');
  }
}

inline void Tidy::PadTo(std::int32_t n) {
  if (TidyColumn < n) AppendBlanks(n - TidyColumn);
}

inline void Tidy::AppendBlanks(std::int64_t count) {
  std::memset(TidyOut.data() + TidyLength, ' ', static_cast<std::size_t>(count));
  TidyLength += static_cast<std::size_t>(count);
  TidyColumn += count;
}

inline void Tidy::Append(char c) {
  TidyOut[TidyLength++] = c;
  TidyColumn += 1;
}

// One whole character; a four-byte one lies outside the BMP and takes two UTF-16 code units.
inline std::size_t Tidy::AppendChar(std::size_t pos) {
  const std::size_t length = text::Utf8CharLength(TidyIn, pos);
  std::memcpy(TidyOut.data() + TidyLength, TidyIn.data() + pos, length);
  TidyLength += length;
  TidyColumn += length == 4 ? 2 : 1;
  return length;
}

// The character at `pos` and the ASCII bytes after it up to a stop; the first is no ASCII stop.
inline std::size_t Tidy::CopyRun(std::size_t pos, const std::array<bool, 256>& stops) {
  if (!IsAscii(TidyIn[pos])) return AppendChar(pos);
  return CopyAscii(pos, 1 + RunLength(TidyIn, pos + 1, stops));
}

// ASCII bytes, each one column wide.
inline std::size_t Tidy::CopyAscii(std::size_t pos, std::size_t length) {
  std::memcpy(TidyOut.data() + TidyLength, TidyIn.data() + pos, length);
  TidyLength += length;
  TidyColumn += static_cast<std::int64_t>(length);
  return length;
}

}  // namespace declank
