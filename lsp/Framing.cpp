#include "lsp/Framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "text/Chars.h"

namespace declank::lsp {
namespace {

// A line this long is junk (a body whose header was dropped); only its tail is kept, where the next
// header may begin.
constexpr std::size_t kMaxHeaderLine = 1024;
constexpr std::size_t kBodyChunk = 64 * 1024;
constexpr std::string_view kLengthName = "content-length:";

enum class LengthField { Absent, Bad, Good };

// Looks for the field anywhere in the line, so that a header glued to the junk before it still counts.
LengthField ReadLengthField(std::string_view line, std::size_t& length) {
  const auto found =
      std::search(line.begin(), line.end(), kLengthName.begin(), kLengthName.end(),
                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  if (found == line.end()) return LengthField::Absent;
  std::string_view value = line.substr(static_cast<std::size_t>(found - line.begin()) + kLengthName.size());
  while (!value.empty() && text::IsBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && text::IsBlank(value.back())) value.remove_suffix(1);
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  const bool good = error == std::errc() && end == value.data() + value.size() && !value.empty() &&
                    length <= kMaxContentLength;
  return good ? LengthField::Good : LengthField::Bad;
}

}  // namespace

std::optional<std::string> MessageReader::Next() {
  std::string line;
  for (;;) {
    bool any = false;
    LengthField field = LengthField::Absent;
    std::size_t length = 0;
    for (;;) {
      if (!ReadHeaderLine(line)) return std::nullopt;
      if (line.empty()) {
        if (any) break;
        continue;  // blank lines between messages
      }
      any = true;
      std::size_t value = 0;
      const LengthField here = ReadLengthField(line, value);
      if (here == LengthField::Good && field != LengthField::Bad) {
        field = here;
        length = value;
      } else if (here == LengthField::Bad) {
        field = LengthField::Bad;
      }
    }
    if (field != LengthField::Good) continue;
    std::string body;
    if (!ReadBody(length, body)) return std::nullopt;
    return body;
  }
}

bool MessageReader::ReadHeaderLine(std::string& line) {
  line.clear();
  for (;;) {
    const auto c = in_.sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
    if (line.size() > 2 * kMaxHeaderLine) line.erase(0, line.size() - kMaxHeaderLine);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The body grows as its bytes arrive, so a length that the input does not back costs no memory.
bool MessageReader::ReadBody(std::size_t length, std::string& body) {
  while (body.size() < length) {
    const std::size_t start = body.size();
    const std::size_t step = std::min(kBodyChunk, length - start);
    body.resize(start + step);
    const auto got =
        static_cast<std::size_t>(in_.sgetn(body.data() + start, static_cast<std::streamsize>(step)));
    if (got < step) return false;
  }
  return true;
}

std::string FrameMessage(std::string_view body) {
  std::string message = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  message.append(body);
  return message;
}

}  // namespace declank::lsp
