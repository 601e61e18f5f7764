// The base protocol's framing over a byte stream: a header of "Name: value" lines closed by an empty
// line, then a body of exactly Content-Length bytes. The reader never trusts the peer: a header without
// a usable length is dropped and reading goes on, and no length or line may make it hold more than a
// fixed bound in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace declank::lsp {

// A body longer than this is taken for a broken header, not a message: Z80 sources are far smaller.
inline constexpr std::size_t kMaxContentLength = std::size_t{64} << 20;

class MessageReader {
 public:
  explicit MessageReader(std::streambuf& in) : in_(in) {}

  // The next message body, or nothing once the input ends (also in the middle of a message).
  std::optional<std::string> Next();

 private:
  bool ReadHeaderLine(std::string& line);
  bool ReadBody(std::size_t length, std::string& body);

  std::streambuf& in_;
};

// One message as it goes on the wire.
std::string FrameMessage(std::string_view body);

}  // namespace declank::lsp
