#include "conversion/TextTidy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "conversion/SourceText.h"
#include "lexer/Scanner.h"
#include "lexer/Tokens.h"
#include "text/Unicode.h"
#include "text/WordBytes.h"

namespace declank {

namespace {

// What the first word of a code field means to the layout.
enum class TTidyWord : std::uint8_t {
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

constexpr std::int32_t kKeywordBase = 8;
constexpr std::int32_t kStructColumn = 8;
constexpr std::int32_t kOperandShift = 8;
constexpr std::int32_t kKeptCommentIndent = 8;
// Bytes the rules add beside the line's own and the padding: the blank before an indented field, the blank
// after a comment's ";", and the empty comment.
constexpr std::size_t kAddedBytes = 3;
// Copies store whole blocks of this many bytes, and padding rows of blanks of the next; the bytes stored
// past the line's end are overwritten by the next store or lie outside the result.
constexpr std::size_t kStoreWidth = 16;
constexpr std::size_t kBlankRowWidth = 32;
// Most comments are copied in one block of this many bytes.
constexpr std::size_t kCommentBlock = 32;
// Room for the loads and stores that reach past a line's end.
constexpr std::size_t kWideRoom = 128;
constexpr std::array<char, kBlankRowWidth> kBlankRow = [] {
  std::array<char, kBlankRowWidth> row{};
  row.fill(' ');
  return row;
}();

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Scans that read the line eight bytes at a time: each byte of a word stands for one byte of the line, and
// a mask marks bytes by their high bit. The line lies in a copy followed by a byte that every scan stops
// at, so a scan needs no test of the line's end.
using text::Broadcast;
using text::Differs;
using text::FirstMarked;
using text::kHighBits;
using text::kLowBits;
using text::kWordBytes;
using text::LoadWord;
using text::StoreWord;
using text::TWord;
constexpr char kEndMark = '\xFF';  // non-ASCII: no member of a span, a stop of every run

// Bytes that end a run of code: a blank, ";", "/", a quote and every non-ASCII byte.
TWord CodeStops(TWord word) {
  const TWord ascii = word & kLowBits;
  const TWord others = Differs(ascii, ' ') & Differs(ascii, ';') & Differs(ascii, '/') & Differs(ascii, '"') &
                       Differs(ascii, '\'') & ~word;
  return ~others & kHighBits;
}

// Bytes that are "*".
TWord Stars(TWord word) { return text::Equals(word, '*'); }

// Bytes that end a label: a blank, a colon, a ";" and every non-ASCII byte.
TWord LabelStops(TWord word) {
  const TWord ascii = word & kLowBits;
  return ~(Differs(ascii, ' ') & Differs(ascii, ':') & Differs(ascii, ';') & ~word) & kHighBits;
}

TWord NonBlanks(TWord word) { return (Differs(word & kLowBits, ' ') | word) & kHighBits; }

TWord NonBlanksOrTabs(TWord word) {
  const TWord ascii = word & kLowBits;
  return ((Differs(ascii, ' ') & Differs(ascii, '\t')) | word) & kHighBits;
}

// Bytes from `text` on up to the first byte that `marks` marks.
template <TWord (*marks)(TWord)>
std::size_t ScanTo(const char* text) {
  for (std::size_t n = 0;; n += kWordBytes) {
    if (const TWord found = marks(LoadWord(text + n))) return n + FirstMarked(found);
  }
}

// The same, but no further than `limit` bytes: a scan inside a long line reads only as far as it needs.
template <TWord (*marks)(TWord)>
std::size_t ScanWithin(const char* text, std::size_t limit) {
  for (std::size_t n = 0; n < limit; n += kWordBytes) {
    if (const TWord found = marks(LoadWord(text + n))) return std::min(n + FirstMarked(found), limit);
  }
  return limit;
}

// Bytes that are no ASCII letter.
TWord NonLetters(TWord word) {
  const TWord folded = (word & kLowBits) | Broadcast(0x20);
  const TWord fromA = folded + Broadcast(static_cast<char>(0x80 - 'a'));
  const TWord pastZ = folded + Broadcast(static_cast<char>(0x80 - 'z' - 1));
  return (~fromA | pastZ | word) & kHighBits;
}

// Bytes that are no word character: no letter, digit, "_", "$" or "%".
TWord NonWordChars(TWord word) {
  const TWord ascii = word & kLowBits;
  const TWord fromZero = ascii + Broadcast(static_cast<char>(0x80 - '0'));
  const TWord pastNine = ascii + Broadcast(static_cast<char>(0x80 - '9' - 1));
  const TWord others =
      (~fromZero | pastNine) & Differs(ascii, '_') & Differs(ascii, '$') & Differs(ascii, '%');
  return ((NonLetters(word) & others) | word) & kHighBits;
}

// The first `length` bytes of a word, the others cleared.
TWord FirstBytes(TWord word, std::size_t length) {
  if (length >= kWordBytes) return word;
  const TWord bits = (TWord{1} << (8 * length)) - 1;
  return word & (std::endian::native == std::endian::little ? bits : ~(~TWord{0} >> (8 * length)));
}

struct TKeyword {
  std::string_view Name;
  TTidyWord Word;
};

// What a keyword means to the layout.
constexpr TTidyWord TidyWordOf(TToken token) {
  switch (token) {
    case tIF:
      return TTidyWord::If;
    case tELSE:
    case tELIF:
    case tELSEIF:
      return TTidyWord::Else;
    case tENDIF:
      return TTidyWord::EndIf;
    case tSWITCH:
    case tCASE:
      return TTidyWord::SwitchOpen;
    case tDEFAULT:
      return TTidyWord::Default;
    case tENDCASE:
    case tENDSWITCH:
      return TTidyWord::SwitchClose;
    case tSTRUCT:
    case tSEND:
      return TTidyWord::Struct;
    case tMACRO:
    case tLOOP:
    case tREPEAT:
    case tWHILE:
      return TTidyWord::BlockOpen;
    case tMEND:
    case tLEND:
    case tUNTIL:
    case tWEND:
      return TTidyWord::BlockClose;
    default:
      return TTidyWord::Other;
  }
}

constexpr std::size_t CountBlockWords() {
  std::size_t count = 0;
  for (const Keyword& keyword : declank::kKeywords) count += TidyWordOf(keyword.token) != TTidyWord::Other;
  return count;
}

// A block keyword counts in every spelling of the keyword list, from the same list as the lexer's: sources
// close macros with ENDM far more often than with MEND, and an unclosed level would push the rest of the
// file right.
constexpr std::array<TKeyword, CountBlockWords()> MakeBlockWords() {
  std::array<TKeyword, CountBlockWords()> words{};
  std::size_t next = 0;
  for (const Keyword& keyword : declank::kKeywords) {
    if (TidyWordOf(keyword.token) != TTidyWord::Other)
      words[next++] = {keyword.text, TidyWordOf(keyword.token)};
  }
  return words;
}

constexpr auto kBlockWords = MakeBlockWords();
constexpr std::size_t kShortestKeyword = 2;
constexpr std::size_t kLongestKeyword = 9;
static_assert(std::all_of(kBlockWords.begin(), kBlockWords.end(), [](const TKeyword& keyword) {
  return keyword.Name.size() >= kShortestKeyword && keyword.Name.size() <= kLongestKeyword;
}));

// The first eight letters of a word in upper case, as a word loaded from the line would hold them: a
// letter's upper case differs from its lower case in bit 5 alone.
constexpr TWord KeyOf(std::string_view letters) {
  TWord key = 0;
  for (std::size_t i = 0; i < std::min(letters.size(), kWordBytes); ++i) {
    const auto upper = static_cast<TWord>(static_cast<unsigned char>(letters[i]) & ~0x20u);
    key |= upper << (std::endian::native == std::endian::little ? 8 * i : 8 * (kWordBytes - 1 - i));
  }
  return key;
}

// The keywords in a table without collisions: a key's slot is the top bits of its product with a
// multiplier, the first one that parts all keys.
struct TKeywordSlot {
  TWord Key = 0;  // no word of letters has the key 0
  std::uint8_t Length = 0;
  char Ninth = 0;  // the one letter past the key in a nine-letter keyword
  TTidyWord Word = TTidyWord::Other;
};
constexpr int kSlotBits = 7;
using TKeywordTable = std::array<TKeywordSlot, std::size_t{1} << kSlotBits>;

constexpr std::size_t SlotOf(TWord key, TWord multiplier) {
  return static_cast<std::size_t>((key * multiplier) >> (64 - kSlotBits));
}

constexpr bool PartsAll(TWord multiplier) {
  std::array<bool, std::size_t{1} << kSlotBits> taken{};
  for (const TKeyword& keyword : kBlockWords) {
    const std::size_t slot = SlotOf(KeyOf(keyword.Name), multiplier);
    if (taken[slot]) return false;
    taken[slot] = true;
  }
  return true;
}

// Odd multipliers from a linear congruential sequence, tried in turn.
constexpr TWord FindMultiplier() {
  TWord multiplier = 0x9E3779B97F4A7C15;
  while (!PartsAll(multiplier)) multiplier = (multiplier * 6364136223846793005 + 1442695040888963407) | 1;
  return multiplier;
}

constexpr TWord kMultiplier = FindMultiplier();

constexpr TKeywordTable MakeKeywordTable() {
  TKeywordTable table{};
  for (const TKeyword& keyword : kBlockWords) {
    const TWord key = KeyOf(keyword.Name);
    const char ninth =
        keyword.Name.size() > kWordBytes ? static_cast<char>(keyword.Name[kWordBytes] & ~0x20) : 0;
    table[SlotOf(key, kMultiplier)] = {key, static_cast<std::uint8_t>(keyword.Name.size()), ninth,
                                       keyword.Word};
  }
  return table;
}

constexpr TKeywordTable kKeywordTable = MakeKeywordTable();

// The word of letters at `text`, which is followed by a byte that is no letter; no more letters are read
// than the longest keyword has.
inline TTidyWord TidyWordAt(const char* text) {
  const TWord word = LoadWord(text);
  const TWord nonLetters = NonLetters(word);
  std::size_t length = nonLetters != 0 ? FirstMarked(nonLetters) : kWordBytes;
  if (length < kShortestKeyword) return TTidyWord::Other;
  if (length == kWordBytes) {
    while (length <= kLongestKeyword && text::IsAsciiLetter(text[length])) ++length;
  }
  const TWord key = FirstBytes(word, length) & ~Broadcast(0x20);
  const TKeywordSlot& slot = kKeywordTable[SlotOf(key, kMultiplier)];
  const bool ninthFits = length <= kWordBytes || (text[kWordBytes] & ~0x20) == slot.Ninth;
  return slot.Key == key && slot.Length == length && ninthFits ? slot.Word : TTidyWord::Other;
}

// The column of a field `level` blocks in from `base`. Past kDeepestLevel the indentation grows no more;
// below zero the column falls with the level, and every level past kShallowestLevel gives a column where
// no padding is left, even for the operand column, so the arithmetic stops there and stays in range.
constexpr std::int32_t kShallowestLevel = -(kFarthestLayoutColumn + kOperandShift);
std::int32_t LevelColumn(std::int32_t base, std::int32_t step, std::int32_t level) {
  return base + step * std::clamp(level, kShallowestLevel, Tidy::kDeepestLevel);
}

// Before the line: conditional and switch keywords move to the keyword column, and a closing or
// continuing conditional stands at the level of its opening IF.
void ApplyColumnRules(TTidyWord word, std::int32_t step, std::int32_t& ifLevel, std::int32_t& opcodeColumn) {
  switch (word) {
    case TTidyWord::Struct:
      opcodeColumn = kStructColumn;
      break;
    case TTidyWord::Else:
    case TTidyWord::EndIf:
      ifLevel -= 1;
      opcodeColumn = LevelColumn(kKeywordBase, step, ifLevel);
      break;
    case TTidyWord::If:
    case TTidyWord::SwitchOpen:
    case TTidyWord::Default:
    case TTidyWord::SwitchClose:
      opcodeColumn = LevelColumn(kKeywordBase, step, ifLevel);
      break;
    default:
      break;
  }
}

// After the line: the levels that the keyword opens or closes; unbalanced closers go below zero.
void ApplyLevelRules(TTidyWord word, std::int32_t& macroLevel, std::int32_t& ifLevel) {
  switch (word) {
    case TTidyWord::BlockOpen:
      macroLevel += 1;
      break;
    case TTidyWord::BlockClose:
      macroLevel -= 1;
      break;
    case TTidyWord::If:
    case TTidyWord::Else:
    case TTidyWord::SwitchOpen:
      ifLevel += 1;
      break;
    case TTidyWord::SwitchClose:
      ifLevel -= 1;
      break;
    default:
      break;
  }
}

// The conversion splits a run of "/" and "*" into "/*", "*/" and "//" from its left end, so the "//" of
// "*//" is no comment there while that of "/*//" is; the layout must read the run the same way.
bool SlashesStartItem(std::string_view line, std::size_t pos) {
  std::size_t i = pos;
  while (i > 0 && (line[i - 1] == '/' || line[i - 1] == '*')) --i;
  while (i < pos) {
    const scan::Marker marker = scan::MarkerAt(line.data() + i, line.data() + line.size());
    i += marker == scan::Marker::BlockOpen || marker == scan::Marker::BlockClose ? 2 : 1;
  }
  return i == pos;
}

// The comment marker at `pos`: ";" or "//" (1 or 2 bytes), or 0 where no comment starts.
inline std::size_t CommentMarkerAt(std::string_view line, std::size_t pos) {
  if (line[pos] == ';') return 1;
  if (line[pos] != '/' || pos + 1 >= line.size() || line[pos + 1] != '/') return 0;
  return SlashesStartItem(line, pos) ? 2 : 0;
}

// One line being laid out: where it is read, where it is written, and what the layout knows of it so
// far. A local, so that the stores into the line leave its fields in registers. The line lies in a copy
// with kEndMark after it and room for wide loads.
struct TLayout {
  TLayout(std::string_view line, char* out, const Tidy& tidy)
      : In(line),
        OutStart(out),
        Out(out),
        IfLevel(tidy.IfLevel),
        CommentColumn(tidy.CommentColumn),
        BlockIndent(tidy.BlockIndent),
        OpcodeColumn(LevelColumn(tidy.CodeColumn, tidy.BlockIndent, tidy.MacroLevel)),
        TabOperands(tidy.TabOperands),
        EmptyComment(tidy.EmptyComment),
        Reading(tidy.Reading) {}

  std::string_view In;
  std::size_t Pos = 0;
  char* const OutStart;
  char* Out;
  // The bytes written beyond the columns they take: each character's bytes past its UTF-16 code units.
  // An ASCII line has none, so its column is where it is written up to.
  std::int64_t ExtraBytes = 0;
  std::int32_t IfLevel;
  std::int32_t CommentColumn;
  std::int32_t BlockIndent;
  std::int32_t OpcodeColumn;
  bool TabOperands;
  bool EmptyComment;
  const scan::Reading& Reading;
  TTidyWord Word = TTidyWord::Other;
  char QuoteChar = 0;
  std::size_t NumberReadTo = 0;  // the end of the last number read by its digit separators
  bool HasCode = false;
  bool HasComment = false;

  bool AtEnd() const { return Pos == In.size(); }
  char Next() const { return In.data()[Pos]; }  // the end mark at the line's end
  const char* Here() const { return In.data() + Pos; }
  std::string_view Written() const { return {OutStart, static_cast<std::size_t>(Out - OutStart)}; }
  std::int64_t Column() const { return (Out - OutStart) - ExtraBytes; }  // the width written so far
};

// The first word of the code field is at the read position: its rules set the column of the code.
inline void TakeWord(TLayout& layout) {
  layout.Word = TidyWordAt(layout.Here());
  if (layout.Word != TTidyWord::Other)
    ApplyColumnRules(layout.Word, layout.BlockIndent, layout.IfLevel, layout.OpcodeColumn);
}

inline void Append(TLayout& layout, char c) { *layout.Out++ = c; }

// `count` is at least one: the first row needs no test.
inline void AppendBlanks(TLayout& layout, std::int64_t count) {
  std::memcpy(layout.Out, kBlankRow.data(), kBlankRowWidth);
  for (std::int64_t stored = kBlankRowWidth; stored < count; stored += kBlankRowWidth) {
    std::memcpy(layout.Out + stored, kBlankRow.data(), kBlankRowWidth);
  }
  layout.Out += count;
}

inline void PadTo(TLayout& layout, std::int32_t column) {
  if (layout.Column() < column) AppendBlanks(layout, column - layout.Column());
}

// `length` bytes from the read position on, each one column wide.
inline void CopyAscii(TLayout& layout, std::size_t length) {
  if (length <= kStoreWidth) {
    std::memcpy(layout.Out, layout.Here(), kStoreWidth);
  } else {
    std::memcpy(layout.Out, layout.Here(), length);
  }
  layout.Pos += length;
  layout.Out += length;
}

// Copies the bytes from the read position on up to the first that `marks` marks, eight at a time, each
// one column wide; the stores may reach past them.
template <TWord (*marks)(TWord)>
inline void CopyAsciiTo(TLayout& layout) {
  std::size_t n = 0;
  for (;; n += kWordBytes) {
    const TWord word = LoadWord(layout.Here() + n);
    StoreWord(layout.Out + n, word);
    if (const TWord found = marks(word)) {
      n += FirstMarked(found);
      break;
    }
  }
  layout.Pos += n;
  layout.Out += n;
}

// One whole character; a four-byte one lies outside the BMP and takes two UTF-16 code units.
inline void AppendChar(TLayout& layout) {
  const std::size_t length = text::Utf8CharLength(layout.In, layout.Pos);
  std::memcpy(layout.Out, layout.Here(), kWordBytes);
  layout.Pos += length;
  layout.Out += length;
  layout.ExtraBytes += static_cast<std::int64_t>(length) - (length == 4 ? 2 : 1);
}

// The comment's marker, a blank after it unless one is there, and the rest of the line unchanged. Nothing
// is padded behind a comment, so its characters' widths need not be told apart.
inline void CopyComment(TLayout& layout, std::size_t marker) {
  CopyAscii(layout, marker);
  if (layout.AtEnd()) return;
  if (layout.Next() != ' ') Append(layout, ' ');
  const std::size_t rest = layout.In.size() - layout.Pos;
  std::memcpy(layout.Out, layout.Here(), kCommentBlock);
  for (std::size_t copied = kCommentBlock; copied < rest; copied += kStoreWidth) {
    std::memcpy(layout.Out + copied, layout.Here() + copied, kStoreWidth);
  }
  layout.Out += rest;
  layout.Pos += rest;
}

// Where a comment after code starts. With the operands tabbed out, the blanks padded before it are an
// operand separator to the next run, which pads them to the operand column; deep in nested blocks that
// column lies past the comment column, so the comment goes there at once.
inline std::int32_t TrailingCommentColumn(const TLayout& layout) {
  const bool padsBlanks = layout.Column() < layout.CommentColumn;
  return layout.TabOperands && padsBlanks
             ? std::max(layout.CommentColumn, layout.OpcodeColumn + kOperandShift)
             : layout.CommentColumn;
}

TWord NonAscii(TWord word) { return word & kHighBits; }

// The bytes from the read position on up to `end`, each character whole: runs of ASCII at once.
inline void CopyChars(TLayout& layout, std::size_t end) {
  while (layout.Pos < end) {
    const std::size_t ascii = ScanWithin<NonAscii>(layout.Here(), end - layout.Pos);
    if (ascii > 0) {
      CopyAscii(layout, ascii);
    } else {
      AppendChar(layout);
    }
  }
}

// The string whose opening quote was just written, up to its closing quote or the line's end, by the
// scanner's reading of strings. The end mark behind the line is no quote, so a string left open runs onto
// it, and one closed by the line's last byte does not.
inline void CopyString(TLayout& layout) {
  const char* const line = layout.In.data();
  const char* const end = scan::StringEnd(layout.Here() - 1, line + layout.In.size() + 1);
  const auto past = static_cast<std::size_t>(end - line);
  CopyChars(layout, std::min(past, layout.In.size()));
  if (past <= layout.In.size()) layout.QuoteChar = 0;
}

// A blank, comment marker, quote or non-ASCII byte in the code field. Blanks between code words shrink to
// one and a ";" or "//" outside a string opens the trailing comment. The apostrophe of the alternate
// register "af'" opens no string; the code field holds the line's characters before it as they stand, so
// it is tested there.
inline void LayOutCodeStop(TLayout& layout) {
  const char c = layout.Next();
  if (c == ' ') {
    layout.Pos += 1;
    // One blank between words is the common case, and needs no scan.
    if (IsBlank(layout.Next())) layout.Pos += ScanTo<NonBlanksOrTabs>(layout.Here());
    // Blanks are written only before what follows them, so that no line ends in blanks.
    if (layout.AtEnd()) return;
    Append(layout, ' ');
    if (layout.TabOperands) PadTo(layout, layout.OpcodeColumn + kOperandShift);
    return;
  }
  if (const std::size_t marker = CommentMarkerAt(layout.In, layout.Pos)) {
    layout.HasComment = true;
    PadTo(layout, TrailingCommentColumn(layout));
    return CopyComment(layout, marker);
  }
  layout.HasCode = true;
  if (!IsQuote(c)) return AppendChar(layout);
  Append(layout, c);
  layout.Pos += 1;
  // An apostrophe in a number first, as CommentStart reads it: the "af" of "#af'a'3" is no register.
  if (const std::size_t numberEnd =
          DigitSeparatedEnd(layout.In, layout.Pos - 1, layout.Reading, layout.NumberReadTo)) {
    layout.NumberReadTo = numberEnd;
    return CopyAscii(layout, numberEnd - layout.Pos);
  }
  const std::string_view written = layout.Written();
  if (IsAlternateAfQuote(written, written.size() - 1)) return;
  layout.QuoteChar = c;
  CopyString(layout);
}

// The code field from its first character. A quote there opens a string as it would anywhere in the code
// field, so that the string's own closing quote does not open one that runs to the end of the line. The
// first character alone does not make the line one of code.
inline void LayOutCode(TLayout& layout) {
  if (!IsQuote(layout.Next())) AppendChar(layout);
  while (!layout.AtEnd()) {
    const std::size_t before = layout.Pos;
    CopyAsciiTo<CodeStops>(layout);
    if (layout.Pos != before) layout.HasCode = true;
    if (layout.AtEnd()) return;
    LayOutCodeStop(layout);
  }
}

// What follows the label or the indentation, the blanks before it skipped: a comment or the code field.
inline void LayOutField(TLayout& layout, std::size_t marker) {
  if (marker != 0) return CopyComment(layout, marker);
  LayOutCode(layout);
}

// An indented line: the code field goes to the code column, and so does a comment, unless it is
// indented by exactly the kept indentation.
inline void LayOutIndented(TLayout& layout) {
  const std::size_t blanks = ScanTo<NonBlanks>(layout.In.data());
  layout.Pos = blanks;
  TakeWord(layout);
  if (layout.AtEnd()) return;
  const std::size_t marker = CommentMarkerAt(layout.In, layout.Pos);
  if (marker != 0 && blanks == kKeptCommentIndent) {
    AppendBlanks(layout, kKeptCommentIndent);
  } else {
    Append(layout, ' ');
    PadTo(layout, layout.OpcodeColumn);
  }
  LayOutField(layout, marker);
}

// A line that starts with a label: the label ends at a blank or after its colons, and what follows goes to
// the code column; a label alone on its line gets no padding. Only after a label of word characters and a
// blank can a keyword follow.
inline void LayOutLabel(TLayout& layout) {
  AppendChar(layout);
  while (true) {
    CopyAsciiTo<LabelStops>(layout);
    if (layout.AtEnd()) return;
    if (layout.Next() == ' ' || layout.Next() == ':' || layout.Next() == ';') break;
    AppendChar(layout);
  }
  const bool colons = layout.Next() == ':';
  const bool wordLabel = !colons && ScanTo<NonWordChars>(layout.In.data()) == layout.Pos;
  if (colons) {
    CopyAscii(layout, LabelColonsEnd(layout.In, layout.Pos) - layout.Pos);
  } else if (layout.Next() == ' ') {
    layout.Pos += 1;
  }  // a ";" right after the label opens its comment, as after a blank
  layout.Pos += ScanTo<NonBlanks>(layout.Here());
  if (layout.AtEnd()) return;
  if (wordLabel) TakeWord(layout);
  // A code field that starts with a colon keeps a blank from a label's colons, which would take it in on
  // the next run.
  if (!colons || layout.Next() == ':') Append(layout, ' ');
  PadTo(layout, layout.OpcodeColumn);
  LayOutField(layout, CommentMarkerAt(layout.In, layout.Pos));
}

// A multi-byte character is never a blank, quote, ";" or ":", so every test is on ASCII bytes. A line of
// code gets an empty comment where the layout has them; one whose string is still open at the end gets
// none: the ";" would land inside it, where an assembler that ends strings at the line's end would take
// it as text.
inline void LayOut(TLayout& layout) {
  if (layout.AtEnd()) return;
  if (layout.Next() == ' ') {
    LayOutIndented(layout);
  } else if (const std::size_t marker = CommentMarkerAt(layout.In, 0)) {
    CopyComment(layout, marker);
  } else {
    LayOutLabel(layout);
  }
  if (layout.EmptyComment && layout.HasCode && !layout.HasComment && layout.QuoteChar == 0) {
    PadTo(layout, TrailingCommentColumn(layout));
    Append(layout, ';');
  }
}

// Which of the first `length` bytes of a line (up to kMarkedBytes) are blanks, colons, and bytes that a
// line laid out by its fields holds in no label or code field: every byte that stops the state machine's
// runs but a blank and a colon, and a tab, which the blank rules treat apart. Bit i stands for byte i;
// the bits of bytes past `length` may be set or not.
constexpr std::size_t kMarkedBytes = 64;
static_assert(kMarkedBytes <= kWideRoom, "the marks may read past the line's end");
struct TByteMarks {
  std::uint64_t Blanks = 0;
  std::uint64_t Colons = 0;
  std::uint64_t Stops = 0;
};

#if defined(__SSE2__)
std::uint64_t MarkOf(__m128i bytes) { return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes)); }
__m128i BytesEqual(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

TByteMarks MarksOf(const char* text, std::size_t length) {
  TByteMarks marks;
  for (std::size_t at = 0; at < length; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(BytesEqual(bytes, ';'), BytesEqual(bytes, '/')),
                                  _mm_or_si128(BytesEqual(bytes, '"'), BytesEqual(bytes, '\''))),
                     _mm_or_si128(BytesEqual(bytes, '\t'), bytes));
    marks.Blanks |= MarkOf(BytesEqual(bytes, ' ')) << at;
    marks.Colons |= MarkOf(BytesEqual(bytes, ':')) << at;
    marks.Stops |= MarkOf(stops) << at;
  }
  return marks;
}
#else
TByteMarks MarksOf(const char* text, std::size_t length) {
  TByteMarks marks;
  for (std::size_t at = 0; at < length; ++at) {
    const char c = text[at];
    const bool stop =
        c == ';' || c == '/' || IsQuote(c) || c == '\t' || static_cast<unsigned char>(c) >= 0x80;
    marks.Blanks |= std::uint64_t{c == ' '} << at;
    marks.Colons |= std::uint64_t{c == ':'} << at;
    marks.Stops |= std::uint64_t{stop} << at;
  }
  return marks;
}
#endif

// The bits of bytes `from` to `to`, not including `to`; both below 64.
constexpr std::uint64_t BitsFrom(std::size_t from) { return ~std::uint64_t{0} << from; }
constexpr std::uint64_t BitsBelow(std::size_t to) { return (std::uint64_t{1} << to) - 1; }

std::size_t FirstBit(std::uint64_t bits) { return static_cast<std::size_t>(std::countr_zero(bits)); }

// Where the fields of a line lie, as the state machine would find them.
struct TFields {
  std::size_t LabelEnd = 0;    // past the label and its colons; 0 on an indented line
  bool WordLabel = false;      // a label of word characters, after which a keyword may follow
  bool KeepsBlank = true;      // a blank stands between the label or the indentation and the next field
  std::size_t CodeStart = 0;   // the first byte after the label's or the indentation's blanks
  std::size_t CodeEnd = 0;     // past the code field's last byte, before the blanks that end it
  std::size_t FirstBlank = 0;  // the code field's first blank, or CodeEnd
  std::size_t CommentAt = 0;   // where the comment starts, or the line's end
  std::size_t Marker = 0;      // the comment marker's size, or 0 where the line has no comment
};

// The fields of a line whose comment starts at `commentAt` (or which ends there), found from that and
// the marks of its bytes, where the label and code lie in the marked bytes, hold no stop and the code
// field's words stand one blank apart; false for any other line, which the state machine lays out.
bool FindFields(std::string_view line, std::size_t commentAt, TFields& fields) {
  if (line.empty() || commentAt >= kMarkedBytes || commentAt > line.size()) return false;
  const TByteMarks marks = MarksOf(line.data(), commentAt);
  const std::uint64_t limit = std::uint64_t{1} << commentAt;
  const std::uint64_t inFields = BitsBelow(commentAt);
  if ((marks.Stops & inFields) != 0) return false;
  fields.Marker = commentAt < line.size() ? CommentMarkerAt(line, commentAt) : 0;
  if (commentAt < line.size() && fields.Marker == 0) return false;
  const std::uint64_t nonBlanks = ~marks.Blanks & inFields;
  if (line[0] == ' ') {
    fields.CodeStart = FirstBit(nonBlanks | limit);
    if (fields.CodeStart == line.size()) return false;
  } else if (commentAt > 0) {
    const std::size_t wordEnd = FirstBit(((marks.Blanks | marks.Colons) & inFields & BitsFrom(1)) | limit);
    if (wordEnd >= commentAt) return false;
    const bool colons = line[wordEnd] == ':';
    fields.WordLabel = !colons && ScanTo<NonWordChars>(line.data()) == wordEnd;
    fields.LabelEnd = colons ? wordEnd + FirstBit(~(marks.Colons >> wordEnd)) : wordEnd;
    fields.CodeStart = FirstBit((nonBlanks & BitsFrom(fields.LabelEnd + (colons ? 0 : 1))) | limit);
    fields.KeepsBlank = !colons || line[fields.CodeStart] == ':';
  }
  fields.CommentAt = commentAt;
  fields.CodeEnd = fields.CodeStart == commentAt ? commentAt : kMarkedBytes - std::countl_zero(nonBlanks);
  const std::uint64_t inCode = BitsFrom(fields.CodeStart) & BitsBelow(fields.CodeEnd);
  fields.FirstBlank = FirstBit((marks.Blanks & inCode) | (std::uint64_t{1} << fields.CodeEnd));
  return (marks.Blanks & (marks.Blanks >> 1) & inCode) == 0;
}

// The code field, one blank between its words, which it holds already; with the operands tabbed out,
// the first blank pads to the operand column, and no later one can pad further. A field of one
// character does not make the line one of code, as in LayOutCode.
inline void CopyCodeField(TLayout& layout, const TFields& fields) {
  layout.HasCode = fields.CodeEnd - fields.CodeStart > 1;
  if (layout.TabOperands && fields.FirstBlank < fields.CodeEnd) {
    CopyAscii(layout, fields.FirstBlank + 1 - layout.Pos);
    PadTo(layout, layout.OpcodeColumn + kOperandShift);
  }
  CopyAscii(layout, fields.CodeEnd - layout.Pos);
}

// The state machine's layout (LayOut) of a line whose fields FindFields found, written field by field.
inline void LayOutFields(TLayout& layout, const TFields& fields) {
  const std::size_t commentAt = fields.CommentAt;
  if (fields.LabelEnd == 0 && fields.CodeStart == 0) return CopyComment(layout, fields.Marker);
  CopyAscii(layout, fields.LabelEnd);
  layout.Pos = fields.CodeStart;
  if (layout.AtEnd()) return;
  if (fields.LabelEnd == 0 || fields.WordLabel) TakeWord(layout);
  if (fields.LabelEnd == 0 && fields.CodeStart == commentAt && fields.CodeStart == kKeptCommentIndent) {
    AppendBlanks(layout, kKeptCommentIndent);
  } else {
    if (fields.KeepsBlank) Append(layout, ' ');
    PadTo(layout, layout.OpcodeColumn);
  }
  if (fields.CodeStart == commentAt) return CopyComment(layout, fields.Marker);
  CopyCodeField(layout, fields);
  if (fields.Marker != 0) {
    if (fields.CodeEnd < commentAt) {
      Append(layout, ' ');
      if (layout.TabOperands) PadTo(layout, layout.OpcodeColumn + kOperandShift);
    }
    layout.Pos = commentAt;
    layout.HasComment = true;
    PadTo(layout, TrailingCommentColumn(layout));
    return CopyComment(layout, fields.Marker);
  }
  if (layout.EmptyComment && layout.HasCode) {
    PadTo(layout, TrailingCommentColumn(layout));
    Append(layout, ';');
  }
}

// Whether the `size` bytes at `text`, which has room for wide loads past them, hold a "*": inline, since
// most lines are a block or two long and hold none.
#if defined(__SSE2__)
bool HoldsStar(const char* text, std::size_t size) {
  const auto starsAt = [text](std::size_t at) {
    return MarkOf(BytesEqual(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at)), '*'));
  };
  if (size < 16) return (starsAt(0) & BitsBelow(size)) != 0;
  for (std::size_t at = 0; at < size - 16; at += 16) {
    if (starsAt(at) != 0) return true;
  }
  return starsAt(size - 16) != 0;  // the last sixteen bytes, which may overlap the block before
}
#else
bool HoldsStar(const char* text, std::size_t size) { return std::memchr(text, '*', size) != nullptr; }
#endif

// Where the comment of a line that the layout by fields can take starts: at its first ";" in the bytes
// the marks cover, or at its end where it has none. Any other line has a stop before that, which leaves it
// to the state machine. The line lies in the layout's input, with room for wide loads past it.
#if defined(__SSE2__)
std::size_t FirstSemicolon(std::string_view copy) {
  const std::size_t marked = std::min(copy.size(), kMarkedBytes);
  for (std::size_t at = 0; at < marked; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(copy.data() + at));
    const std::uint64_t semicolons = MarkOf(BytesEqual(bytes, ';'));
    if (semicolons != 0) return std::min(at + FirstBit(semicolons), marked);
  }
  return marked;
}
#else
std::size_t FirstSemicolon(std::string_view copy) {
  const std::size_t marked = std::min(copy.size(), kMarkedBytes);
  return std::min(copy.substr(0, marked).find(';'), marked);
}
#endif

// The levels after a laid-out line.
void TakeLevels(const TLayout& layout, Tidy& tidy) {
  if (layout.Word == TTidyWord::Other) return;  // most lines: no keyword, no level changed
  tidy.IfLevel = layout.IfLevel;
  ApplyLevelRules(layout.Word, tidy.MacroLevel, tidy.IfLevel);
}

// The state machine's layout of a whole line. Most lines the conversion writes are laid out by their
// fields; kept out of line, it leaves that path the registers.
[[gnu::noinline, gnu::flatten]] char* LayOutByMachine(std::string_view copy, char* out, Tidy& tidy) {
  TLayout layout(copy, out, tidy);
  LayOut(layout);
  TakeLevels(layout, tidy);
  return layout.Out;
}

}  // namespace

void Tidy::ResetTidy(const ConversionOptions& options) {
  TabOperands = options.cbTabOperands;
  CodeColumn = std::clamp(options.codeColumn, 0, kFarthestLayoutColumn);
  CommentColumn = std::clamp(options.commentColumn, 0, kFarthestLayoutColumn);
  BlockIndent = std::clamp(options.blockIndent, 0, kWidestBlockIndent);
  EmptyComment = options.emptyComment;
  MacroLevel = 0;
  IfLevel = 0;
  InBlockComment = false;
  Reading = DialectRules(options.dialect).reading;
}

// Flattened, so that the line's layout stays in registers throughout.
[[gnu::flatten]] std::string_view Tidy::TidyLine(std::string_view line) {
  char* const out = OutRoom(line.size());
  return {out, static_cast<std::size_t>(TidyLineInto(line, out) - out)};
}

std::string_view Tidy::TidyLineByFields(std::string_view line) {
  char* const out = OutRoom(line.size());
  return {out, static_cast<std::size_t>(TidyLineByFieldsInto(line, out) - out)};
}

char* Tidy::OutRoom(std::size_t lineSize) {
  const std::size_t room = TidyRoom(lineSize);
  if (TidyOut.size() < room) TidyOut.resize(room);
  return TidyOut.data();
}

// The layout reads the line only from its copy in TidyIn, so `out` may lie over the line.
[[gnu::flatten]] char* Tidy::TidyLineInto(std::string_view line, char* out) {
  return LayOutCopy(CopyInTracked(line), std::string_view::npos, out);
}

[[gnu::flatten]] char* Tidy::TidyLineByFieldsInto(std::string_view line, char* out) {
  const std::string_view copy = CopyInTracked(line);
  return LayOutCopy(copy, FirstSemicolon(copy), out);
}

std::string_view Tidy::CopyInTracked(std::string_view line) {
  const bool holdsStar = CopyIn(line);
  const std::string_view copy(TidyIn.data(), line.size());
  if (holdsStar) TrackBlockComment(copy);
  return copy;
}

char* Tidy::InputRoom(std::size_t size) {
  if (TidyIn.size() < size + kWideRoom) TidyIn.resize(size + kWideRoom);
  return TidyIn.data();
}

[[gnu::flatten]] char* Tidy::TidyWrittenInto(std::size_t size, std::size_t commentAt, char* out) {
  if (size == 0) return out;  // an empty line stays empty and opens no block
  StoreWord(TidyIn.data() + size, Broadcast(kEndMark));
  const std::string_view copy(TidyIn.data(), size);
  if (HoldsStar(copy.data(), size)) TrackBlockComment(copy);
  return LayOutCopy(copy, commentAt, out);
}

// The line in TidyIn, after its stars have been tracked: a line inside a block comment stays as it is.
char* Tidy::LayOutCopy(std::string_view copy, std::size_t commentAt, char* out) {
  if (InBlockComment) {
    std::memcpy(out, copy.data(), copy.size());
    return out + copy.size();
  }
  TFields fields;
  if (!FindFields(copy, commentAt, fields)) return LayOutByMachine(copy, out, *this);
  TLayout layout(copy, out, *this);
  LayOutFields(layout, fields);
  TakeLevels(layout, *this);
  return layout.Out;
}

// Copies the line to TidyIn, with the mark that ends every scan after it and room for wide loads, and
// tells whether it holds a "*", the one byte that can open or close a block comment. Lines are copied in
// blocks of sixteen bytes, the last one overlapping the one before, or of eight in a short line.
bool Tidy::CopyIn(std::string_view line) {
  const std::size_t size = line.size();
  if (TidyIn.size() < size + kWideRoom) TidyIn.resize(size + kWideRoom);
  const char* from = line.data();
  char* to = TidyIn.data();
  TWord stars = 0;
  const auto copyWord = [&](std::size_t at) {
    const TWord word = LoadWord(from + at);
    StoreWord(to + at, word);
    stars |= Stars(word);
  };
  // Sixteen bytes a store, so that the eight-byte loads of the layout mostly find theirs in one store.
  const auto copyBlock = [&](std::size_t at) {
    std::memcpy(to + at, from + at, kStoreWidth);
    stars |= Stars(LoadWord(from + at)) | Stars(LoadWord(from + at + kWordBytes));
  };
  if (size >= kStoreWidth) {
    for (std::size_t at = 0; at < size - kStoreWidth; at += kStoreWidth) copyBlock(at);
    copyBlock(size - kStoreWidth);
  } else if (size >= kWordBytes) {
    copyWord(0);
    copyWord(size - kWordBytes);
  } else {
    for (std::size_t at = 0; at < size; ++at) {
      to[at] = from[at];
      stars |= from[at] == '*' ? 1 : 0;
    }
  }
  StoreWord(to + size, Broadcast(kEndMark));
  return stars != 0;
}

// "/*" opens a block comment and "*/" closes it, wherever they stand; both are found at the line's stars.
// The star of an opening "/*" closes nothing: "/*/" opens, as its own item "/*" does, so that the line
// does not close its block once the layout has moved the last "/" away.
// The line lies in the layout's input, with room for wide loads past it: its stars are found sixteen bytes
// at a time.
void Tidy::TrackBlockComment(std::string_view line) {
  bool opens = false;
  bool closes = false;
  const auto noteStar = [&](std::size_t star) {
    if (star > 0 && line[star - 1] == '/') {
      opens = true;
    } else if (star + 1 < line.size() && line[star + 1] == '/') {
      closes = true;
    }
  };
#if defined(__SSE2__)
  for (std::size_t at = 0; at < line.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
    std::uint64_t stars = MarkOf(BytesEqual(bytes, '*'));
    if (line.size() - at < 16) stars &= BitsBelow(line.size() - at);
    for (; stars != 0; stars &= stars - 1) noteStar(at + FirstBit(stars));
  }
#else
  for (std::size_t star = line.find('*'); star != std::string_view::npos; star = line.find('*', star + 1)) {
    noteStar(star);
  }
#endif
  if (opens) InBlockComment = true;
  if (closes) InBlockComment = false;
}

// The farthest column a line's padding can reach at any levels: the field's column at the deepest level or
// the operand column past it, or the comment column.
std::int64_t Tidy::FarthestPad() const {
  const std::int64_t fieldColumn =
      std::int64_t{std::max(CodeColumn, kKeywordBase)} + std::int64_t{BlockIndent} * kDeepestLevel;
  return std::max<std::int64_t>(fieldColumn + kOperandShift, CommentColumn);
}

// Room for the longest line this one can become: each byte once, the bytes the rules add, the indentation
// kept before a comment, blanks up to the farthest column and the comment column beyond it (more than a
// line can take), and the room the wide stores reach past the end.
std::size_t Tidy::TidyRoom(std::size_t lineSize) const {
  const std::int64_t farthest = FarthestPad() + std::max(CommentColumn, 0);
  return lineSize + kAddedBytes + kKeptCommentIndent + static_cast<std::size_t>(farthest) + kWideRoom;
}

// Padding only ever moves a line's column up to a target, so all of it together reaches at most the
// farthest target; the rules add their few marks beside it.
std::size_t Tidy::MostAddedPerLine() const { return kAddedBytes + static_cast<std::size_t>(FarthestPad()); }

}  // namespace declank
