#include "conversion/TextTidy.h"

namespace declank {

void Tidy::ResetTidy(bool tabOperands) {
  TabOperands = tabOperands;
  CommentColumn = 56;
  MacroLevel = 0;
  IfLevel = 0;
  InBlockComment = false;
}

std::string_view Tidy::TidyLine(std::string_view line) {
  TidyOut.assign(line);
  return TidyOut;
}

}  // namespace declank
