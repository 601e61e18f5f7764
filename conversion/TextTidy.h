// The tidy layout: re-indents converted lines into fixed columns (labels at 0, code at 24 plus the macro
// nesting, conditional keywords at 8 plus the conditional nesting, comments at 56).
//
// One Tidy object carries the layout through one run of lines, top to bottom; ResetTidy starts a run.
// Columns count characters as UTF-16 code units: one per UTF-8 character, two for one outside the BMP,
// one for each byte that starts no well-formed sequence. Bytes that no rule rewrites pass unchanged, and
// so do strings and comments (";" or "//"): a second run over a laid-out line gives it back as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace declank {

class Tidy {
 public:
  void ResetTidy(bool tabOperands);
  // Lays out one line; the result stays valid until the next call.
  std::string_view TidyLine(std::string_view line);

  bool TabOperands = false;
  std::int32_t CommentColumn = 56;
  std::int32_t MacroLevel = 0;
  std::int32_t IfLevel = 0;
  bool InBlockComment = false;

 private:
  // The character machine's states; CommentFirst and CommentRest both copy the comment unchanged.
  enum TTidyState : std::uint8_t {
    LineStart = 1,
    LeadingBlanks = 2,
    Label = 3,
    AfterLabel = 4,
    Code = 5,
    CodeBlanks = 6,
    CommentRest = 7,
    CommentFirst = 8,
    CommentMarker = 9,
  };
  // What the first word of a code field means to the layout.
  enum class TTidyWord : std::uint8_t;

  void TrackBlockComment(std::string_view line);
  std::string_view KeepLine(std::string_view line);
  void ReserveTidyOut(std::size_t lineSize);
  void ResetTidyLine();
  static std::string_view OpcodeWord(std::string_view line);
  static TTidyWord TidyWordOf(std::string_view word);
  void ApplyColumnRules(TTidyWord word);
  void ApplyLevelRules(TTidyWord word);
  std::size_t TidyChar(std::size_t pos);
  std::size_t CommentMarkerAt(std::size_t pos) const;
  bool SlashesStartItem(std::size_t pos) const;
  std::size_t OpenComment(std::size_t pos, std::size_t marker);
  std::size_t EnterCode(std::size_t pos);
  std::size_t CodeChars(std::size_t pos);
  std::size_t StringChars(std::size_t pos);
  std::int32_t TrailingCommentColumn() const;
  void FinishTidyLine();
  void PadTo(std::int32_t n);
  void AppendBlanks(std::int64_t count);
  void Append(char c);
  std::size_t AppendChar(std::size_t pos);
  std::size_t CopyRun(std::size_t pos, const std::array<bool, 256>& stops);
  std::size_t CopyAscii(std::size_t pos, std::size_t length);

  std::string_view TidyIn;  // the line being laid out
  std::string TidyOut;      // as long as the longest line yet needed; the line is its first TidyLength bytes
  std::size_t TidyLength = 0;
  std::int64_t TidyColumn = 0;  // the width of the line in columns
  TTidyState TidyState = LineStart;
  std::int32_t LeadSpaces = 0;
  char QuoteChar = 0;
  bool QuoteEscape = false;  // a backslash in a double-quoted string keeps the next character inside
  bool HasCode = false;
  bool HasComment = false;
  std::int32_t OpcodeColumn = 24;
};

}  // namespace declank
