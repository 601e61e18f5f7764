// A unified diff of a text and its conversion, as "diff -u" prints it: "--- a/PATH", "+++ b/PATH",
// hunks with three lines of context, merged when at most six unchanged lines part them, and "\ No
// newline at end of file" where a last line has no line break. Lines end at LF, as diff sees them; a CR
// before it belongs to the line.
//
// A conversion keeps the number of lines, so line i of the result stands for line i of the original:
// lines are compared by index, with no search for an edit script, in time and memory linear in the
// texts. A run of changed lines prints as diff prints a replaced block, its old lines first. Where the
// counts differ, the lines the texts end with alike are paired from the end and the unmatched ones are
// removed or added just before them, as diff does; that is still a diff that patch applies, though where
// lines moved in the middle not always the shortest.
#pragma once

#include <string>
#include <string_view>

namespace declank::cli {

// Empty when the texts are equal. With `color`, as git colours a diff on a terminal: the file header in
// bold, hunk headers in cyan, removed lines in red and added ones in green.
std::string UnifiedDiff(std::string_view before, std::string_view after, std::string_view path,
                        bool color = false);

}  // namespace declank::cli
