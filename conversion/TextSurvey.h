// What must be known of a whole text before the first byte of its conversion is written, found in one
// pass over it: whether it is well-formed UTF-8, whether it holds a NUL byte, its line breaks, and the
// first mark of another dialect (conversion/DialectMarks). Thirty-two bytes at a time where the processor
// has AVX2, sixteen where it has SSE2; SurveyTextByParts gives the same from the separate scans, one after
// the other, and is the reference the tests hold the one pass to.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

// The fastest form this processor has.
TTextSurvey SurveyText(std::string_view text, bool findMark);
TTextSurvey SurveyTextByParts(std::string_view text, bool findMark);

// How the pass reads its bytes: the separate scans, or blocks compared sixteen or thirty-two bytes at a
// time. Every form finds the same; the tests and the fuzzer survey in each form this build and processor
// have, best last.
enum class TSurveyForm : std::uint8_t { Scalar, Sse2, Avx2 };
std::span<const TSurveyForm> SurveyFormsHere();
// `form` is one of SurveyFormsHere().
TTextSurvey SurveyTextIn(std::string_view text, bool findMark, TSurveyForm form);

}  // namespace declank
