// Fuzz target: the language server's message reader and JSON-RPC side on arbitrary bytes. Whatever
// arrives, the server answers or ignores it: everything it writes is a framed JSON-RPC object, and it
// sends no more replies than it read messages.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "lsp/Framing.h"
#include "lsp/Server.h"

namespace {

using declank::fuzz::Require;
using Json = nlohmann::json;

// Every message the server wrote; returns how many of them are replies (they carry an id).
std::size_t CheckOutput(const std::string& output) {
  std::stringbuf in(output);
  declank::lsp::MessageReader reader(in);
  std::size_t consumed = 0;
  std::size_t replies = 0;
  while (const auto body = reader.Next()) {
    consumed += declank::lsp::FrameMessage(*body).size();
    const Json message = Json::parse(*body, nullptr, false);
    Require(message.is_object() && message.value("jsonrpc", "") == "2.0",
            "each message is a JSON-RPC object");
    const bool reply = message.contains("id");
    Require(reply != message.contains("method"), "a message is a reply or a notification");
    if (reply)
      Require(message.contains("result") != message.contains("error"), "a reply has a result or an error");
    replies += reply;
  }
  Require(consumed == output.size(), "the output is nothing but framed messages");
  return replies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::stringbuf input(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream output;
  declank::lsp::MessageReader reader(input);
  declank::lsp::Server server(output);
  std::size_t messages = 0;
  while (const auto body = reader.Next()) {
    ++messages;
    server.Handle(*body);
    if (server.Exited()) break;
  }
  Require(CheckOutput(output.str()) <= messages, "no more replies than messages");
  return 0;
}
