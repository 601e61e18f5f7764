// Generates Z80 assembler source that looks like the old programs the tool is meant for: mixed keyword
// case, numbers in every notation the lexer knows, labels with and without colons, dotted directives,
// strings with doubled quotes and ";" inside, conditional and macro blocks, and comments in several
// styles, some of them with non-ASCII text. The benchmarks and the property tests convert it; it lives
// with the test helpers so that the sanitizer build, which has no benchmarks, still runs those tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace declank::test {

// Mixed: every notation and construct in about equal measure, LF breaks. RealSource: the proportions of
// sources written by people (about 45 % comment bytes, 17 % blanks, 21 % words, 8 % numbers), mostly one
// keyword case, tab indentation, CR LF breaks.
enum class SourceShape { Mixed, RealSource };

// About `approxBytes` of source (whole lines, ending with a line break); the same seed gives the same
// text. Every number ends at a word boundary and no tab lies inside a string or a comment.
std::string GenerateZ80Source(std::size_t approxBytes, std::uint32_t seed = 1, SourceShape shape = SourceShape::Mixed);

}  // namespace declank::test
