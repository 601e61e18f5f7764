// What must be known of a whole text before the first byte of its conversion is written, found in one
// pass over it: whether it is well-formed UTF-8, whether it holds a NUL byte, its line breaks, and the
// first mark of another dialect (conversion/DialectMarks). Sixteen bytes at a time where SSE2 is there;
// SurveyTextByParts gives the same from the separate scans, one after the other, and is the reference
// the tests hold the one pass to.
#pragma once

#include <optional>
#include <string_view>

#include "conversion/DialectMarks.h"
#include "lexer/LineSource.h"

namespace declank {

struct TTextSurvey {
  bool wellFormedUtf8 = true;  // strict, as text::IsWellFormedUtf8
  bool holdsNul = false;
  LineBreakCount breaks;
  std::optional<TDialectMark> mark;  // only when asked for

  bool operator==(const TTextSurvey& other) const;
};

TTextSurvey SurveyText(std::string_view text, bool findMark);
TTextSurvey SurveyTextByParts(std::string_view text, bool findMark);

}  // namespace declank
