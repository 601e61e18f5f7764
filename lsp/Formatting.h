// The edits that format a document. Every input line gives the output line at the same index, so the
// lines are compared index by index and only runs of changed lines are replaced: the client keeps the
// cursor and marks on the lines that stay, and each line keeps its own line break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"
#include "lsp/Document.h"

namespace declank::lsp {

struct TextEdit {
  Range range;
  std::string newText;
};

// Lines `first` to `last`, both included.
struct LineSpan {
  std::size_t first = 0;
  std::size_t last = static_cast<std::size_t>(-1);
};

// The edits that turn the lines of `span` into what the whole text's conversion makes of them; the
// lines above a span still set its layout (the tidy levels), the lines outside it are never touched.
std::vector<TextEdit> FormattingEdits(std::string_view text, const ConversionOptions& options,
                                      LineSpan span = {});

// The lines a range touches: a range that ends at the very start of a later line leaves that line out,
// as a selection of whole lines does.
LineSpan LinesOf(const Range& range);

}  // namespace declank::lsp
