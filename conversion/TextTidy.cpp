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

bool IsLabelChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '%' ||
         c == '_';
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool InRange(char c, unsigned char low, unsigned char high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

// Bytes in the well-formed UTF-8 sequence that starts `text`; 1 for a byte that starts none, so that a
// stray byte is a character of its own.
std::size_t CharLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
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

// A four-byte character lies outside the BMP and takes two UTF-16 code units.
std::int64_t ColumnsOf(std::string_view character) { return character.size() == 4 ? 2 : 1; }

// `word` is letters only, so clearing bit 5 makes it upper case.
bool IsKeyword(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if ((word[i] & ~0x20) != upper[i]) return false;
  }
  return true;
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
  if (line.find("/*") != std::string_view::npos) InBlockComment = true;
  if (line.find("*/") != std::string_view::npos) InBlockComment = false;
  if (InBlockComment) {
    TidyOut.assign(line);
    return TidyOut;
  }
  const TTidyWord word = TidyWordOf(OpcodeWord(line));
  ApplyColumnRules(word);
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t length = CharLength(line.substr(pos));
    TidyChar(line.substr(pos, length));
    pos += length;
  }
  FinishTidyLine();
  ApplyLevelRules(word);
  return TidyOut;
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
  while (pos < line.size() && IsLabelChar(line[pos])) ++pos;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && IsLetter(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

Tidy::TTidyWord Tidy::TidyWordOf(std::string_view word) {
  struct TTidyKeyword {
    std::string_view Name;
    TTidyWord Word;
  };
  static constexpr std::array<TTidyKeyword, 20> kKeywords = {{
      {"IF", TTidyWord::If},
      {"ELSE", TTidyWord::Else},
      {"ELIF", TTidyWord::Else},
      {"ELSEIF", TTidyWord::Else},
      {"ENDIF", TTidyWord::EndIf},
      {"SWITCH", TTidyWord::SwitchOpen},
      {"CASE", TTidyWord::SwitchOpen},
      {"DEFAULT", TTidyWord::Default},
      {"ENDCASE", TTidyWord::SwitchClose},
      {"ENDSWITCH", TTidyWord::SwitchClose},
      {"STRUCT", TTidyWord::Struct},
      {"SEND", TTidyWord::Struct},
      {"MACRO", TTidyWord::BlockOpen},
      {"LOOP", TTidyWord::BlockOpen},
      {"REPEAT", TTidyWord::BlockOpen},
      {"WHILE", TTidyWord::BlockOpen},
      {"MEND", TTidyWord::BlockClose},
      {"LEND", TTidyWord::BlockClose},
      {"UNTIL", TTidyWord::BlockClose},
      {"WEND", TTidyWord::BlockClose},
  }};
  for (const TTidyKeyword& keyword : kKeywords) {
    if (IsKeyword(word, keyword.Name)) return keyword.Word;
  }
  return TTidyWord::Other;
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

// Every test is on the first byte: a multi-byte character is never a blank, quote, ";" or ":".
void Tidy::TidyChar(std::string_view character) {
  const char c = character.front();
  switch (TidyState) {
    case LineStart:
      if (c == ' ') {
        LeadSpaces = 1;
        TidyState = LeadingBlanks;
        return;
      }
      Append(character);
      TidyState = c == ';' ? CommentMarker : Label;
      return;
    case LeadingBlanks:
      if (c == ' ') {
        LeadSpaces += 1;
        return;
      }
      if (c == ';' && LeadSpaces == kKeptCommentIndent) {
        AppendBlanks(kKeptCommentIndent);
      } else {
        Append(' ');
        PadTo(OpcodeColumn);
      }
      Append(character);
      TidyState = c == ';' ? CommentMarker : Code;
      return;
    case Label:
      if (c == ' ' || c == ':') {
        Append(c);
        PadTo(OpcodeColumn);
        TidyState = AfterLabel;
        return;
      }
      Append(character);
      return;
    case AfterLabel:
      if (c == ' ') return;
      Append(character);
      TidyState = c == ';' ? CommentMarker : Code;
      return;
    case CodeBlanks:
      if (c == ' ' || c == '\t') return;
      TidyState = Code;
      CodeChar(character);
      return;
    case Code:
      CodeChar(character);
      return;
    case CommentMarker:
      if (c != ' ') Append(' ');
      Append(character);
      TidyState = CommentFirst;
      return;
    case CommentFirst:
    case CommentRest:
      Append(character);
      TidyState = CommentRest;
      return;
  }
}

// Blanks between code words shrink to one and a ";" outside a string opens the trailing comment. The
// apostrophe of the alternate register "af'" opens no string; the code field holds the line's characters
// before it as they stand, so it is tested there.
void Tidy::CodeChar(std::string_view character) {
  const char c = character.front();
  if (QuoteChar != 0) {
    if (c != ' ' && c != ';') HasCode = true;
    if (QuoteEscape) {
      QuoteEscape = false;
    } else if (c == QuoteChar) {
      QuoteChar = 0;
    } else if (c == '\\' && QuoteChar == '"') {
      QuoteEscape = true;
    }
    Append(character);
    return;
  }
  if (c == ' ') {
    Append(' ');
    if (TabOperands) PadTo(OpcodeColumn + kOperandShift);
    TidyState = CodeBlanks;
    return;
  }
  if (c == ';') {
    HasComment = true;
    PadTo(CommentColumn);
    Append(c);
    TidyState = CommentMarker;
    return;
  }
  HasCode = true;
  Append(character);
  if ((c == '"' || c == '\'') && !IsAlternateAfQuote(TidyOut, TidyOut.size() - 1)) QuoteChar = c;
}

void Tidy::FinishTidyLine() {
  if (HasCode && !HasComment) {
    PadTo(CommentColumn);
    Append(';');
  }
}

void Tidy::PadTo(std::int32_t n) {
  if (TidyColumn < n) AppendBlanks(n - TidyColumn);
}

void Tidy::AppendBlanks(std::int64_t count) {
  TidyOut.append(static_cast<std::size_t>(count), ' ');
  TidyColumn += count;
}

void Tidy::Append(char c) {
  TidyOut.push_back(c);
  TidyColumn += 1;
}

void Tidy::Append(std::string_view character) {
  if (character.size() == 1) {
    Append(character.front());
    return;
  }
  TidyOut.append(character);
  TidyColumn += ColumnsOf(character);
}

}  // namespace declank
