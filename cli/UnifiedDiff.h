// A unified diff of two texts, as "diff -u" prints it: "--- a/PATH", "+++ b/PATH", hunks with three
// lines of context, and "\ No newline at end of file" where a last line has no line break. Lines end at
// LF, as diff sees them; a CR before it belongs to the line. The edit script comes from dtl.
#pragma once

#include <string>
#include <string_view>

namespace declank::cli {

// Empty when the texts are equal.
std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view path);

}  // namespace declank::cli
