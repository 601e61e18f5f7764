#include "lsp/Server.h"

#include <cstdint>
#include <stdexcept>
#include <variant>

#include "conversion/DialectMarks.h"
#include "lsp/DocumentOptions.h"
#include "lsp/Formatting.h"
#include "lsp/Framing.h"

namespace declank::lsp {
namespace {

using Json = nlohmann::json;

enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestFailed = -32803,
};

enum MessageType : int { kErrorMessage = 1 };

Json ErrorMessage(const std::string& text) {
  return {{"jsonrpc", "2.0"},
          {"method", "window/showMessage"},
          {"params", {{"type", kErrorMessage}, {"message", "declank: " + text}}}};
}

// The document as messages name it: its path, else its URI.
std::string NameOf(const std::string& uri) {
  const std::optional<std::filesystem::path> path = PathOfUri(uri);
  return path ? path->string() : uri;
}
enum TextDocumentSyncKind : int { kIncrementalSync = 2 };

// A request that cannot be answered with a result.
struct RequestError : std::runtime_error {
  RequestError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
  int code;
};

// A uinteger of the protocol. Only whole non-negative numbers are taken: converting any other number
// could overflow, which the language leaves undefined.
std::size_t UintegerOf(const Json& number) {
  if (!number.is_number_unsigned())
    throw RequestError(kInvalidParams, "a position is no whole number of 0 or more");
  return static_cast<std::size_t>(number.get<std::uint64_t>());
}

Position PositionOf(const Json& position) {
  return {UintegerOf(position.at("line")), UintegerOf(position.at("character"))};
}

Range RangeOf(const Json& range) { return {PositionOf(range.at("start")), PositionOf(range.at("end"))}; }

Json ToJson(const Position& position) { return {{"line", position.line}, {"character", position.character}}; }

Json ToJson(const TextEdit& edit) {
  return {{"range", {{"start", ToJson(edit.range.start)}, {"end", ToJson(edit.range.end)}}},
          {"newText", edit.newText}};
}

const std::string& UriOf(const Json& params) {
  return params.at("textDocument").at("uri").get_ref<const std::string&>();
}

// The parser keeps a frame for every open bracket, so a body of nothing but brackets would cost
// gigabytes; no message of the protocol nests anywhere near this deep.
constexpr int kMaxNesting = 256;

bool NestsTooDeep(std::string_view body) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// JSON-RPC ids are numbers or strings; the reply echoes the id, so nothing else is taken.
bool IsUsableId(const Json& id) { return id.is_number() || id.is_string() || id.is_null(); }

Json InitializeResult() {
  return {{"capabilities",
           {{"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}}},
            {"documentFormattingProvider", true},
            {"documentRangeFormattingProvider", true},
            {"documentOnTypeFormattingProvider", {{"firstTriggerCharacter", "\n"}}}}},
          {"serverInfo", {{"name", "declank-lsp"}, {"version", DECLANK_VERSION}}}};
}

}  // namespace

void Server::Handle(std::string_view body) {
  if (NestsTooDeep(body)) return ReplyError(nullptr, kParseError, "the message nests too deep");
  const Json message = Json::parse(body.begin(), body.end(), nullptr, false);
  if (message.is_discarded()) return ReplyError(nullptr, kParseError, "the message is no JSON");
  const bool isObject = message.is_object();
  const Json id = isObject && message.contains("id") ? message["id"] : Json();
  if (!IsUsableId(id)) return ReplyError(nullptr, kInvalidRequest, "the id is no number or string");
  const bool hasMethod = isObject && message.contains("method") && message["method"].is_string();
  if (!hasMethod) {
    // A reply to a request of ours (there are none) is no error; anything else is.
    const bool isResponse =
        isObject && message.contains("id") && (message.contains("result") || message.contains("error"));
    if (!isResponse) ReplyError(id, kInvalidRequest, "the message is no request or notification");
    return;
  }
  const std::string& method = message["method"].get_ref<const std::string&>();
  const Json params = message.value("params", Json::object());
  if (message.contains("id")) {
    HandleRequest(id, method, params);
  } else {
    HandleNotification(method, params);
  }
}

void Server::HandleRequest(const Json& id, const std::string& method, const Json& params) {
  try {
    Reply(id, Answer(method, params));
  } catch (const RequestError& error) {
    ReplyError(id, error.code, error.what());
  } catch (const Json::exception& error) {
    ReplyError(id, kInvalidParams, std::string("bad parameters: ") + error.what());
  } catch (const std::exception& error) {
    ReplyError(id, kInternalError, error.what());
  }
}

Json Server::Answer(const std::string& method, const Json& params) {
  if (shutdown_) throw RequestError(kInvalidRequest, "the server is shutting down");
  if (method == "initialize") {
    if (initialized_) throw RequestError(kInvalidRequest, "initialize came twice");
    initialized_ = true;
    return InitializeResult();
  }
  if (!initialized_) throw RequestError(kServerNotInitialized, "initialize comes first");
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/formatting") return Formatting(params, LineSpan{});
  if (method == "textDocument/rangeFormatting")
    return Formatting(params, LinesOf(RangeOf(params.at("range"))));
  if (method == "textDocument/onTypeFormatting") return OnTypeFormatting(params);
  throw RequestError(kMethodNotFound, "unknown method " + method);
}

void Server::HandleNotification(const std::string& method, const Json& params) {
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  try {
    if (method == "textDocument/didOpen") DidOpen(params);
    if (method == "textDocument/didChange") DidChange(params);
    if (method == "textDocument/didClose") DidClose(params);
  } catch (const std::exception&) {
    // A notification has no reply to carry the error; the document stays as it was.
  }
}

// A line break formats the line it ended, the one above the position it left the cursor at, as a range
// of that line would; the new line and every other line stay as they are.
Json Server::OnTypeFormatting(const Json& params) {
  const Position position = PositionOf(params.at("position"));
  if (params.at("ch") != "\n" || position.line == 0) return Json::array();
  return Formatting(params, LineSpan{position.line - 1, position.line - 1});
}

Json Server::Formatting(const Json& params, const LineSpan& span) {
  const std::string& uri = UriOf(params);
  const auto document = documents_.find(uri);
  if (document == documents_.end()) throw RequestError(kRequestFailed, "no open document " + uri);
  const auto found = SettingsForDocument(uri);
  Json edits = Json::array();
  if (const auto* problem = std::get_if<std::string>(&found)) {
    Send(ErrorMessage(*problem));
    return edits;
  }
  const DocumentSettings& settings = std::get<DocumentSettings>(found);
  if (settings.excluded) return edits;
  if (const auto mark = settings.dialectSet ? std::nullopt : FindDialectMark(document->second.Text())) {
    Send(ErrorMessage(NameOf(uri) + ": " + DialectMarkReason(*mark)));
    return edits;
  }
  for (const TextEdit& edit : FormattingEdits(document->second.Text(), settings.options, span)) {
    edits.push_back(ToJson(edit));
  }
  return edits;
}

void Server::DidOpen(const Json& params) {
  const Json& item = params.at("textDocument");
  documents_.insert_or_assign(item.at("uri").get<std::string>(),
                              Document(item.at("text").get<std::string>()));
}

// The changes apply one after the other; one that cannot be read leaves the rest undone.
void Server::DidChange(const Json& params) {
  const auto document = documents_.find(UriOf(params));
  if (document == documents_.end()) return;
  for (const Json& change : params.at("contentChanges")) {
    const std::string& text = change.at("text").get_ref<const std::string&>();
    if (change.contains("range")) {
      document->second.Replace(RangeOf(change["range"]), text);
    } else {
      document->second.ReplaceAll(text);
    }
  }
}

void Server::DidClose(const Json& params) {
  const auto document = documents_.find(UriOf(params));
  if (document != documents_.end()) documents_.erase(document);
}

void Server::Send(const Json& message) {
  out_ << FrameMessage(message.dump(-1, ' ', false, Json::error_handler_t::replace)) << std::flush;
}

void Server::Reply(const Json& id, Json result) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::ReplyError(const Json& id, int code, std::string_view message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

}  // namespace declank::lsp
