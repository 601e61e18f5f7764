// The engine as the page's worker sees it: UTF-8 bytes in, UTF-8 bytes out, and the indices of the lines
// that the conversion changed. The worker copies the bytes in and out of the module's memory itself
// (TextEncoder, TextDecoder), which is far quicker than a string conversion character by character.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"

namespace {

using emscripten::val;

// One worker's conversions. The last run's output and changed lines stay here until the next run, so the
// views that the worker reads point into them.
class WebConversion {
 public:
  // `bytes` is a Uint8Array of UTF-8 text whose lines break at LF, as a text area holds them.
  void Run(const val& bytes, const declank::ConversionOptions& options) {
    input_.resize(bytes["length"].as<std::size_t>());
    val(emscripten::typed_memory_view(input_.size(), input_.data())).call<void>("set", bytes);
    output_ = declank::ConvertText(input_, options);
    MarkChangedLines();
  }

  val Output() const {
    return val(emscripten::typed_memory_view(output_.size(),
                                             reinterpret_cast<const unsigned char*>(output_.data())));
  }
  val ChangedLines() const { return val(emscripten::typed_memory_view(changed_.size(), changed_.data())); }

 private:
  // An output line is changed when it differs from the input line at the same index (or has none).
  void MarkChangedLines() {
    changed_.clear();
    std::string_view in = input_;
    std::string_view out = output_;
    for (std::uint32_t index = 0; !out.empty(); ++index) {
      const std::size_t outEnd = out.find('\n');
      const std::size_t inEnd = in.find('\n');
      if (in.empty() || out.substr(0, outEnd) != in.substr(0, inEnd)) changed_.push_back(index);
      out = outEnd == std::string_view::npos ? std::string_view() : out.substr(outEnd + 1);
      in = inEnd == std::string_view::npos ? std::string_view() : in.substr(inEnd + 1);
    }
  }

  std::string input_;
  std::string output_;
  std::vector<std::uint32_t> changed_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(declank) {
  emscripten::value_object<declank::ConversionOptions>("ConversionOptions")
      .field("cbTokensToLowerCase", &declank::ConversionOptions::cbTokensToLowerCase)
      .field("cbTokensToUpperCase", &declank::ConversionOptions::cbTokensToUpperCase)
      .field("cbAllToHex", &declank::ConversionOptions::cbAllToHex)
      .field("cbAlterHex", &declank::ConversionOptions::cbAlterHex)
      .field("cbAlterOctal", &declank::ConversionOptions::cbAlterOctal)
      .field("cbAlterBin", &declank::ConversionOptions::cbAlterBin)
      .field("cbStripSpuriousDPs", &declank::ConversionOptions::cbStripSpuriousDPs)
      .field("cbFixColons", &declank::ConversionOptions::cbFixColons)
      .field("cbStripLineComments", &declank::ConversionOptions::cbStripLineComments)
      .field("cbTidyText", &declank::ConversionOptions::cbTidyText)
      .field("cbTabOperands", &declank::ConversionOptions::cbTabOperands);
  emscripten::class_<WebConversion>("WebConversion")
      .constructor<>()
      .function("run", &WebConversion::Run)
      .function("output", &WebConversion::Output)
      .function("changedLines", &WebConversion::ChangedLines);
}
