// The language server's JSON-RPC side: one message in, its replies and notifications out. It keeps the
// open documents and answers formatting requests with line edits. No message stops it: whatever it
// cannot use gets an error reply when it is a request and is dropped when it is not.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lsp/Document.h"
#include "lsp/Formatting.h"

namespace declank::lsp {

class Server {
 public:
  explicit Server(std::ostream& out) : out_(out) {}

  // One message body as the framing delivered it.
  void Handle(std::string_view body);

  // After the exit notification the caller stops reading and exits with this status: 0 when a shutdown
  // request came first, else 1.
  bool Exited() const { return exited_; }
  int ExitStatus() const { return shutdown_ ? 0 : 1; }

 private:
  using Json = nlohmann::json;

  void HandleRequest(const Json& id, const std::string& method, const Json& params);
  void HandleNotification(const std::string& method, const Json& params);
  Json Answer(const std::string& method, const Json& params);
  Json Formatting(const Json& params, const LineSpan& span);
  Json OnTypeFormatting(const Json& params);
  void DidOpen(const Json& params);
  void DidChange(const Json& params);
  void DidClose(const Json& params);

  void Send(const Json& message);
  void Reply(const Json& id, Json result);
  void ReplyError(const Json& id, int code, std::string_view message);

  std::ostream& out_;
  std::map<std::string, Document, std::less<>> documents_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

}  // namespace declank::lsp
