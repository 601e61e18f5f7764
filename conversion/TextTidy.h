// The tidy layout: re-indents converted lines into fixed columns (labels at 0, code at 24 plus the macro
// nesting, conditional keywords at 8 plus the conditional nesting, comments at 56).
//
// One Tidy object carries the layout through one run of lines, top to bottom; ResetTidy starts a run.
// Columns count characters as UTF-16 code units: one per UTF-8 character, two for one outside the BMP.
#pragma once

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
  std::string TidyOut;
};

}  // namespace declank
