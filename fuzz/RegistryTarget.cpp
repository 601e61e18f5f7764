// Fuzz target: the settings file's reader. Any bytes parse; the text written for the parsed document
// reads back as the same document without a damaged line; a string survives its data encoding when it
// has no line break (quoted, byte for byte) or is ASCII without NUL (the hex(1) form is UTF-16 text that
// ends at a NUL).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "settings/RegDocument.h"

namespace {

using declank::RegDocument;
using declank::fuzz::Require;

bool SameDocument(const RegDocument& a, const RegDocument& b) {
  if (a.sections.size() != b.sections.size()) return false;
  for (std::size_t s = 0; s < a.sections.size(); ++s) {
    const auto& left = a.sections[s];
    const auto& right = b.sections[s];
    if (left.path != right.path || left.values.size() != right.values.size()) return false;
    for (std::size_t v = 0; v < left.values.size(); ++v) {
      if (left.values[v].name != right.values[v].name || left.values[v].data != right.values[v].data) {
        return false;
      }
    }
  }
  return true;
}

bool SurvivesDataEncoding(std::string_view value) {
  if (value.find_first_of("\r\n") == std::string_view::npos) return true;
  for (const char c : value) {
    if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RegDocument document = declank::ParseRegistryText(bytes);
  const RegDocument reread = declank::ParseRegistryText(declank::FormatRegistryText(document));
  Require(reread.damagedLines == 0, "the written text has no damaged line");
  Require(SameDocument(document, reread), "the written text reads back as the same document");

  if (SurvivesDataEncoding(bytes)) {
    Require(declank::DecodeStringData(declank::EncodeStringData(bytes)) == bytes,
            "a string value survives its data encoding");
  }
  return 0;
}
