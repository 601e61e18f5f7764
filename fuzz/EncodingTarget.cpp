// Fuzz target: the command line's encoding layer. Whatever the bytes, the detected encoding decodes them
// and encoding the text gives back the very same bytes; a valid UTF-8 text survives a trip through each
// UTF-16 form; the one pass over the bytes finds what the separate scans find, in each form the processor
// has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/Encoding.h"
#include "conversion/TextSurvey.h"
#include "fuzz/FuzzCheck.h"

namespace {

using declank::cli::TextEncoding;
using declank::fuzz::Require;

void CheckBytesComeBack(std::string_view bytes) {
  const TextEncoding encoding = declank::cli::DetectEncoding(bytes);
  const std::string text = declank::cli::DecodeToUtf8(bytes, encoding);
  Require(declank::cli::EncodeFromUtf8(text, encoding) == bytes, "decode then encode gives the bytes back");
  if (declank::cli::IsUtf8Form(encoding)) {
    Require(declank::cli::Utf8Body(bytes, encoding) == text, "the UTF-8 body is the decoded text");
  }
}

void CheckTextComesBack(std::string_view text, TextEncoding encoding) {
  const std::string bytes = declank::cli::EncodeFromUtf8(text, encoding);
  Require(declank::cli::DetectEncoding(bytes) == encoding, "an encoded text is detected as its encoding");
  Require(declank::cli::DecodeToUtf8(bytes, encoding) == text, "encode then decode gives the text back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckBytesComeBack(bytes);
  for (const bool findMark : {false, true}) {
    const declank::TTextSurvey byParts = declank::SurveyTextByParts(bytes, findMark);
    for (const declank::TSurveyForm form : declank::SurveyFormsHere()) {
      Require(declank::SurveyTextIn(bytes, findMark, form) == byParts,
              "the one pass finds what the separate scans find, in each form");
    }
  }
  if (declank::cli::IsValidUtf8(bytes)) {
    CheckTextComesBack(bytes, TextEncoding::Utf16LE);
    CheckTextComesBack(bytes, TextEncoding::Utf16BE);
    CheckTextComesBack(bytes, TextEncoding::Utf8WithMark);
  }
  return 0;
}
