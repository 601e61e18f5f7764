#include "conversion/TextTidy.h"

#include <array>
#include <cstddef>

#include "conversion/SourceText.h"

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
  BlockOpen,    // MACRO, LOOP, REPEAT, WHILE
  BlockClose,   // MEND, LEND, UNTIL, WEND
};

namespace {

constexpr std::int32_t kOpcodeBase = 24;
constexpr std::int32_t kKeywordBase = 8;
constexpr std::int32_t kLevelStep = 2;
constexpr std::int32_t kStructColumn = 8;
constexpr std::int32_t kOperandShift = 8;
constexpr std::int32_t kCommentColumn = 56;
constexpr std::int32_t kKeptCommentIndent = 8;

// A set of bytes as a table, for scanning runs of characters without a branch per kind.
using TByteSet = std::array<bool, 256>;

constexpr TByteSet MakeByteSet(std::string_view members, bool withNonAscii) {
  TByteSet set{};
  for (const char c : members) set[static_cast<unsigned char>(c)] = true;
  for (std::size_t byte = 0x80; byte < 0x100; ++byte) set[byte] = withNonAscii;
  return set;
}

constexpr TByteSet kLabelChars =
    MakeByteSet("$%0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_", false);
constexpr TByteSet kLetters = MakeByteSet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", false);

// The bytes that end a run a state copies unchanged. Every run also ends at a non-ASCII byte, so that a
// run of ASCII bytes is as many columns wide as it is long.
constexpr TByteSet kLabelStops = MakeByteSet(" :", true);
constexpr TByteSet kCodeStops = MakeByteSet(" ;\"'", true);
constexpr TByteSet kApostrophedStops = MakeByteSet("'", true);
constexpr TByteSet kDoubleQuotedStops = MakeByteSet("\"\\", true);
constexpr TByteSet kCommentStops = MakeByteSet("", true);

bool In(const TByteSet& set, char c) { return set[static_cast<unsigned char>(c)]; }

std::size_t RunLength(std::string_view text, const TByteSet& stops) {
  std::size_t length = 0;
  while (length < text.size() && !In(stops, text[length])) ++length;
  return length;
}

std::size_t BlankRunLength(std::string_view text, bool withTabs) {
  std::size_t length = 0;
  while (length < text.size() && (text[length] == ' ' || (withTabs && text[length] == '\t'))) ++length;
  return length;
}

bool InRange(char c, unsigned char low, unsigned char high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// Bytes in the well-formed UTF-8 sequence that starts `text`; 1 for a byte that starts none, so that a
// stray byte is a character of its own.
std::size_t CharLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  if (text.size() < length || !InRange(text[1], low, high)) return 1;
  for (std::size_t i = 2; i < length; ++i) {
    if (!InRange(text[i], 0x80, 0xBF)) return 1;
  }
  return length;
}

// A word of letters as one number, five bits a letter: upper and lower case letters share their low five
// bits, and no letter packs to 0, so words of different lengths never collide.
constexpr std::size_t kMaxPackedLetters = 12;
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
  if (InBlockComment) {
    TidyOut.assign(line);
    return TidyOut;
  }
  const TTidyWord word = TidyWordOf(OpcodeWord(line));
  ApplyColumnRules(word);
  for (std::size_t pos = 0; pos < line.size();) pos += TidyChar(line.substr(pos));
  FinishTidyLine();
  ApplyLevelRules(word);
  return TidyOut;
}

// "/*" opens a block comment and "*/" closes it, wherever they stand; both are found at the line's stars.
void Tidy::TrackBlockComment(std::string_view line) {
  bool opens = false;
  bool closes = false;
  for (std::size_t star = line.find('*'); star != std::string_view::npos; star = line.find('*', star + 1)) {
    if (star > 0 && line[star - 1] == '/') opens = true;
    if (star + 1 < line.size() && line[star + 1] == '/') closes = true;
  }
  if (opens) InBlockComment = true;
  if (closes) InBlockComment = false;
}

void Tidy::ResetTidyLine() {
  TidyOut.clear();
  TidyColumn = 0;
  TidyState = LineStart;
  LeadSpaces = 0;
  QuoteChar = 0;
  QuoteEscape = false;
  HasCode = false;
  HasComment = false;
  OpcodeColumn = kOpcodeBase + kLevelStep * MacroLevel;
}

// The letters after the label characters and the blanks that follow them; in an indented line no label
// characters are skipped, so the word is the first one after the indentation.
std::string_view Tidy::OpcodeWord(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size() && In(kLabelChars, line[pos])) ++pos;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && In(kLetters, line[pos])) ++pos;
  return line.substr(start, pos - start);
}

Tidy::TTidyWord Tidy::TidyWordOf(std::string_view word) {
  if (word.size() > kMaxPackedLetters) return TTidyWord::Other;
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
    case PackLetters("MACRO"):
    case PackLetters("LOOP"):
    case PackLetters("REPEAT"):
    case PackLetters("WHILE"):
      return TTidyWord::BlockOpen;
    case PackLetters("MEND"):
    case PackLetters("LEND"):
    case PackLetters("UNTIL"):
    case PackLetters("WEND"):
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

// One step of the character machine: the character at the start of `rest`, or the run of characters
// there that the state copies or drops alike. Every test is on ASCII bytes, so a multi-byte character is
// never a blank, quote, ";" or ":". Returns the number of bytes taken.
inline std::size_t Tidy::TidyChar(std::string_view rest) {
  const char c = rest.front();
  switch (TidyState) {
    case LineStart:
      if (c == ' ') {
        LeadSpaces = 1;
        TidyState = LeadingBlanks;
        return 1;
      }
      TidyState = c == ';' ? CommentMarker : Label;
      return AppendChar(rest);
    case LeadingBlanks: {
      if (c == ' ') {
        const std::size_t blanks = BlankRunLength(rest, false);
        LeadSpaces += static_cast<std::int32_t>(blanks);
        return blanks;
      }
      if (c == ';' && LeadSpaces == kKeptCommentIndent) {
        AppendBlanks(kKeptCommentIndent);
      } else {
        Append(' ');
        PadTo(OpcodeColumn);
      }
      TidyState = c == ';' ? CommentMarker : Code;
      return AppendChar(rest);
    }
    case Label:
      if (c == ' ' || c == ':') {
        Append(c);
        PadTo(OpcodeColumn);
        TidyState = AfterLabel;
        return 1;
      }
      return CopyRun(rest, kLabelStops);
    case AfterLabel:
      if (c == ' ') return BlankRunLength(rest, false);
      TidyState = c == ';' ? CommentMarker : Code;
      return AppendChar(rest);
    case CodeBlanks:
      if (c == ' ' || c == '\t') return BlankRunLength(rest, true);
      TidyState = Code;
      return CodeChars(rest);
    case Code:
      return CodeChars(rest);
    case CommentMarker:
      if (c != ' ') Append(' ');
      TidyState = CommentFirst;
      return AppendChar(rest);
    case CommentFirst:
    case CommentRest:
      TidyState = CommentRest;
      return CopyRun(rest, kCommentStops);
  }
  return AppendChar(rest);
}

// Blanks between code words shrink to one and a ";" outside a string opens the trailing comment. The
// apostrophe of the alternate register "af'" opens no string; the code field holds the line's characters
// before it as they stand, so it is tested there.
inline std::size_t Tidy::CodeChars(std::string_view rest) {
  const char c = rest.front();
  if (QuoteChar != 0) return StringChars(rest);
  if (c == ' ') {
    Append(' ');
    if (TabOperands) PadTo(OpcodeColumn + kOperandShift);
    TidyState = CodeBlanks;
    return 1;
  }
  if (c == ';') {
    HasComment = true;
    PadTo(CommentColumn);
    Append(c);
    TidyState = CommentMarker;
    return 1;
  }
  HasCode = true;
  if (c == '"' || c == '\'') {
    Append(c);
    if (!IsAlternateAfQuote(TidyOut, TidyOut.size() - 1)) QuoteChar = c;
    return 1;
  }
  return CopyRun(rest, kCodeStops);
}

// Inside a string every character is copied. A string opens only at a quote, which has set HasCode, so
// nothing inside it changes HasCode.
inline std::size_t Tidy::StringChars(std::string_view rest) {
  const char c = rest.front();
  if (QuoteEscape) {
    QuoteEscape = false;
    return AppendChar(rest);
  }
  if (c == QuoteChar || (c == '\\' && QuoteChar == '"')) {
    QuoteEscape = c == '\\';
    if (c == QuoteChar) QuoteChar = 0;
    Append(c);
    return 1;
  }
  return CopyRun(rest, QuoteChar == '"' ? kDoubleQuotedStops : kApostrophedStops);
}

void Tidy::FinishTidyLine() {
  if (HasCode && !HasComment) {
    PadTo(CommentColumn);
    Append(';');
  }
}

inline void Tidy::PadTo(std::int32_t n) {
  if (TidyColumn < n) AppendBlanks(n - TidyColumn);
}

inline void Tidy::AppendBlanks(std::int64_t count) {
  TidyOut.append(static_cast<std::size_t>(count), ' ');
  TidyColumn += count;
}

inline void Tidy::Append(char c) {
  TidyOut.push_back(c);
  TidyColumn += 1;
}

// One whole character; a four-byte one lies outside the BMP and takes two UTF-16 code units.
inline std::size_t Tidy::AppendChar(std::string_view rest) {
  const std::size_t length = IsAscii(rest.front()) ? 1 : CharLength(rest);
  TidyOut.append(rest.data(), length);
  TidyColumn += length == 4 ? 2 : 1;
  return length;
}

// The first character of `rest` and the ASCII bytes after it up to one of `stops`; the first is no ASCII
// stop.
inline std::size_t Tidy::CopyRun(std::string_view rest, const std::array<bool, 256>& stops) {
  if (!IsAscii(rest.front())) return AppendChar(rest);
  const std::size_t length = 1 + RunLength(rest.substr(1), stops);
  TidyOut.append(rest.data(), length);
  TidyColumn += static_cast<std::int64_t>(length);
  return length;
}

}  // namespace declank
