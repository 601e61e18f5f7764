// Fuzz target: the line fast path against the item path, on any bytes and any option set. The first three
// bytes choose the options, the layout and the dialect, the rest is the text. Every line the fast path
// takes must come out as the item path writes it, and the whole conversion must give the same text by
// either path, as a text and as lines (which may hold a carriage return), with the line passes on. With
// the tidy layout on, the fast path's lines are laid out from the fields it found and the item path's by
// the layout's state machine, so the two layouts meet here too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/ConversionInternal.h"
#include "conversion/LineFastPath.h"
#include "conversion/LineSelection.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/OptionBits.h"

namespace {

using declank::ConversionOptions;
using declank::LinePath;
using declank::fuzz::kOptionBytes;
using declank::fuzz::OptionsFromBytes;
using declank::fuzz::Require;

// The pieces between LF bytes: a line may hold a CR, which the fast path must decline.
std::vector<std::string_view> PiecesBetweenLineFeeds(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
    pieces.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// Each piece alone, as the one line of a source: the fast path's output against the item path's.
void CheckLines(std::string_view text, const ConversionOptions& options) {
  ConversionOptions itemOptions = options;
  itemOptions.cbFixColons = itemOptions.cbStripLineComments = itemOptions.cbTidyText = false;
  const declank::LineFastPath fast(itemOptions, declank::TokenTable::Shared());
  std::string out;
  declank::TLineShape shape;
  for (const std::string_view line : PiecesBetweenLineFeeds(text)) {
    out.resize(declank::LineFastPath::Room(line.size()));
    const char* const end = fast.ConvertLine(line, out.data(), shape);
    if (end == nullptr) continue;
    Require(line.find('\r') == std::string_view::npos, "a line with a carriage return is declined");
    // As a source of its own, a "declank: skip-file" line leaves itself as written; the fast path
    // never sees such a source.
    if (declank::MarkerOf(line) == declank::ProtectionMarker::SkipFile) continue;
    const std::vector<std::string_view> lines{line};
    const declank::ViewLineSource source(lines);
    const declank::OutputLines expected = declank::ConvertSource(source, itemOptions, LinePath::ItemsOnly);
    Require(expected.size() == 1, "one line gives one output line");
    Require(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())) == expected[0],
            "the fast path writes a line as the item path does");
  }
}

// The pieces as the lines of a source, converted with every option, the line passes too, by either path.
void CheckSource(std::string_view text, const ConversionOptions& options) {
  const std::vector<std::string_view> lines = PiecesBetweenLineFeeds(text);
  const declank::ViewLineSource source(lines);
  const declank::OutputLines fast = declank::ConvertSource(source, options, LinePath::Fast);
  const declank::OutputLines items = declank::ConvertSource(source, options, LinePath::ItemsOnly);
  Require(fast.size() == items.size(), "a source gives as many lines by either path");
  for (std::size_t i = 0; i < fast.size(); ++i) {
    Require(fast[i] == items[i], "a source's line comes out the same by either path");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ConversionOptions options = OptionsFromBytes(data, size);
  const std::size_t skip = size < kOptionBytes ? size : kOptionBytes;
  const std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);
  CheckLines(text, options);
  CheckSource(text, options);
  Require(declank::ConvertText(text, options, LinePath::Fast) ==
              declank::ConvertText(text, options, LinePath::ItemsOnly),
          "the whole text comes out the same by either path");
  return 0;
}
