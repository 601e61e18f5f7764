// The built server, driven by a small client: every message goes in on standard input at once, and the
// replies are read back from standard output once the server has exited.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "conversion/Conversion.h"
#include "lsp/Document.h"
#include "lsp/Framing.h"

namespace declank::lsp {
namespace {

using Json = nlohmann::json;
using declank::test::TemporaryDirectory;

// dump() throws on a string that is not UTF-8, so the cases with broken bytes or broken JSON pass
// their text to FrameMessage directly.
std::string Message(const Json& message) { return FrameMessage(message.dump()); }

// The id is a number here; cases that need a string id, a malformed id or no method build their
// message with Message().
std::string Request(int id, const std::string& method, const Json& params = Json::object()) {
  return Message({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

// Without an id the client is owed no reply, so a test sees what a notification did only through a
// later request's answer or a message the server sends by itself.
std::string Notification(const std::string& method, const Json& params = Json::object()) {
  return Message({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

// Document() and FormatParams() must name the same URI: formatting one that was not opened is
// answered with error -32803.
const std::string kUri = "file:///nowhere/main.asm";

// The ids 1 here and 99 in Stop() are reserved, because Answers() drops the replies that carry
// them. Tests number their own requests from 2.
std::string Start() { return Request(1, "initialize", {{"capabilities", Json::object()}}) + Notification("initialized"); }
std::string Stop() { return Request(99, "shutdown") + Notification("exit"); }

// The doubled braces matter: nlohmann::json makes an object of a list only if each element is a
// pair that starts with a string. {{"uri", kUri}} is an object, while {"uri", kUri} would be an
// array of two strings.
Json Document(const std::string& text) { return {{"textDocument", {{"uri", kUri}, {"languageId", "z80"}, {"version", 1}, {"text", text}}}}; }
Json FormatParams() { return {{"textDocument", {{"uri", kUri}}}, {"options", {{"tabSize", 8}, {"insertSpaces", true}}}}; }

// The replies stand in the order the server wrote them and include messages that answer no
// request, such as window/showMessage.
struct Session {
  int exitStatus;
  std::vector<Json> replies;
};

// Each call starts a new process in its own temporary directory, so no open document or shutdown
// state passes from one case to the next. The input has to end the session, by an exit
// notification or by its own end, since the output is read only after the process is done. A reply
// that is not JSON makes Json::parse throw, which fails the test.
Session RunServer(const std::string& input) {
  TemporaryDirectory dir;
  declank::test::WriteFileBytes(dir / "in", input);
  const auto result = declank::test::RunProgram(declank::test::ProgramCommand(DECLANK_LSP_BINARY, "DECLANK_LSP_COMMAND"),
                                                dir / "in", dir / "out");
  Session session{result.exitStatus, {}};
  std::stringbuf out(declank::test::ReadFileBytes(dir / "out"));
  MessageReader reader(out);
  while (const auto body = reader.Next()) session.replies.push_back(Json::parse(*body));
  return session;
}

// The replies less the answers to initialize (id 1) and shutdown (id 99).
std::vector<Json> Answers(const Session& session) {
  std::vector<Json> answers;
  for (const Json& reply : session.replies) {
    // A message without an id gives null here, which differs from 1 and 99, so the server's own
    // notifications and the errors with a null id are kept.
    if (reply.value("id", Json()) != 1 && reply.value("id", Json()) != 99) answers.push_back(reply);
  }
  return answers;
}

TEST(LspServer, AdvertisesFormattingAndIncrementalSync) {
  const Session session = RunServer(Start() + Stop());
  EXPECT_EQ(session.exitStatus, 0);
  // The replies are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(session.replies.size(), 2u);
  const Json& capabilities = session.replies[0]["result"]["capabilities"];
  EXPECT_EQ(capabilities["documentFormattingProvider"], true);
  EXPECT_EQ(capabilities["documentRangeFormattingProvider"], true);
  EXPECT_EQ(capabilities["documentOnTypeFormattingProvider"], Json({{"firstTriggerCharacter", "\n"}}));
  // In the protocol 2 means incremental: the client may send changes with a range, as Change()
  // builds them, instead of the whole text each time.
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);
  EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
  // The whole object is compared, so the null result has to be present; a reply that merely lacked
  // "result" would differ.
  EXPECT_EQ(session.replies[1], Json({{"jsonrpc", "2.0"}, {"id", 99}, {"result", nullptr}}));
}

// Status 0 takes both messages in order. Input that ends after shutdown still gives 1, because the
// exit notification never came.
TEST(LspServer, ExitsWithOneUnlessShutdownCameFirst) {
  struct Case {
    const char* name;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"shutdown then exit", Start() + Stop(), 0},
      {"exit alone", Start() + Notification("exit"), 1},
      {"exit before initialize", Notification("exit"), 1},
      {"the input ends", Start(), 1},
      {"the input ends after shutdown", Start() + Request(99, "shutdown"), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(RunServer(c.input).exitStatus, c.status) << c.name;
}

// A person who runs the server by hand gets an answer at once; a flag it does not know is a usage error in
// declank's form, so a mistyped editor configuration fails to start instead of hanging. --stdio, which
// some clients always pass, runs the session.
TEST(LspServer, AnswersHelpAndVersionAndRefusesAnyOtherArgument) {
  // Standard output is compared by its start, since the help text and the session run on past it,
  // but standard error is compared whole. The two refusals expect the same error text, so --stdio
  // in front does not excuse a further argument.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string output;  // the start of standard output
    std::string error;
  };
  const Case cases[] = {
      {{"--version"}, 0, "declank-lsp " DECLANK_VERSION "\n", ""},
      {{"-V"}, 0, "declank-lsp " DECLANK_VERSION "\n", ""},
      {{"--help"}, 0, "Formats Z80 assembler source in any editor with an LSP client.\nUsage: declank-lsp [OPTION...]\n", ""},
      {{"-h"}, 0, "Formats Z80 assembler source", ""},
      {{"--stdio"}, 0, "Content-Length: ", ""},
      {{"--stdio", "main.asm"}, 2, "", "declank-lsp: The following argument was not expected: main.asm (see --help)\n"},
      {{"main.asm"}, 2, "", "declank-lsp: The following argument was not expected: main.asm (see --help)\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    std::vector<std::string> argv{DECLANK_LSP_BINARY};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // Standard input holds a whole session: only --stdio may read it.
    declank::test::WriteFileBytes(dir / "in", Start() + Stop());
    const auto result = declank::test::RunProgram(argv, dir / "in", dir / "out");
    EXPECT_EQ(result.exitStatus, c.status) << c.arguments[0];
    EXPECT_TRUE(declank::test::ReadFileBytes(dir / "out").starts_with(c.output)) << c.arguments[0];
    // Any text starts with the empty string, so the check above proves nothing for the two refused
    // command lines. This one makes sure that they print nothing on standard output, and that the
    // other cases print something.
    EXPECT_EQ(declank::test::ReadFileBytes(dir / "out").empty(), c.output.empty()) << c.arguments[0];
    EXPECT_EQ(result.standardError, c.error) << c.arguments[0];
  }
}

// The bad bytes sit between a normal start and a normal stop, so exit status 0 shows that the
// server got past them and still understood shutdown and exit. In the absurd length case the
// unread "{}" is glued to the header of the shutdown request, which has to be found all the same.
TEST(LspServer, AnswersEveryBadMessageAndReadsOn) {
  struct Case {
    const char* name;
    std::string bytes;
    // Null where no usable id could be read: the text did not parse, the message is an array, or
    // the id is an object.
    Json id;   // of the error reply
    // -32700 stands for text that does not parse, -32600 for JSON that is no acceptable request,
    // -32601 for an unknown method, -32602 for wrong parameters and -32803 for a well-formed
    // request that cannot be carried out.
    int code;  // 0: no reply at all
  };
  // The brackets balance, so this is valid JSON by its grammar; the parse error expected for it
  // comes from its depth of 100,000 and not from its syntax.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::vector<Case> cases = {
      {"malformed JSON", FrameMessage("{\"id\":2,"), nullptr, -32700},
      {"not UTF-8", FrameMessage("{\"id\":2,\"method\":\"\xFF\"}"), nullptr, -32700},
      {"nested beyond reason", FrameMessage(deep), nullptr, -32700},
      {"an array", FrameMessage("[1,2]"), nullptr, -32600},
      {"no method", Message({{"jsonrpc", "2.0"}, {"id", 2}}), 2, -32600},
      {"a method that is no string", Message({{"jsonrpc", "2.0"}, {"id", 2}, {"method", 7}}), 2, -32600},
      {"an id that is an object", Message({{"id", {{"a", 1}}}, {"method", "shutdown"}}), nullptr, -32600},
      {"an unknown request", Request(2, "textDocument/hover"), 2, -32601},
      {"a string id", Message({{"jsonrpc", "2.0"}, {"id", "x"}, {"method", "nope"}}), "x", -32601},
      {"formatting an unknown document", Request(2, "textDocument/formatting", FormatParams()), 2, -32803},
      {"formatting without a document", Request(2, "textDocument/formatting", Json::object()), 2, -32602},
      {"a range that is no range", Request(2, "textDocument/rangeFormatting", {{"textDocument", {{"uri", kUri}}}, {"range", 3}}), 2, -32602},
      {"a position beyond any whole number", FrameMessage(R"({"id":2,"method":"textDocument/rangeFormatting","params":{"textDocument":{"uri":"x"},"range":{"start":{"line":1e300,"character":0},"end":{"line":0,"character":0}}}})"), 2, -32602},
      {"a negative position", FrameMessage(R"({"id":2,"method":"textDocument/rangeFormatting","params":{"textDocument":{"uri":"x"},"range":{"start":{"line":0,"character":-1},"end":{"line":0,"character":0}}}})"), 2, -32602},
      {"a change at a position that is no number", FrameMessage(R"({"method":"textDocument/didOpen","params":{"textDocument":{"uri":"x","text":"nop"}}})") + FrameMessage(R"({"method":"textDocument/didChange","params":{"textDocument":{"uri":"x"},"contentChanges":[{"range":{"start":{"line":0.5,"character":0},"end":{"line":0,"character":0}},"text":""}]}})"), nullptr, 0},
      {"initialize again", Request(2, "initialize"), 2, -32600},
      {"an unknown notification", Notification("workspace/didChangeConfiguration"), nullptr, 0},
      {"a cancellation", Notification("$/cancelRequest", {{"id", 1}}), nullptr, 0},
      {"a notification with bad parameters", Notification("textDocument/didOpen", {{"textDocument", 5}}), nullptr, 0},
      {"a change to an unknown document", Notification("textDocument/didChange", {{"textDocument", {{"uri", kUri}}}, {"contentChanges", Json::array()}}), nullptr, 0},
      {"a response", Message({{"jsonrpc", "2.0"}, {"id", 5}, {"result", nullptr}}), nullptr, 0},
      {"a header without a length", "Content-Type: x\r\n\r\n", nullptr, 0},
      {"an absurd length", "Content-Length: 99999999999999\r\n\r\n{}", nullptr, 0},
  };
  for (const Case& c : cases) {
    const Session session = RunServer(Start() + c.bytes + Stop());
    EXPECT_EQ(session.exitStatus, 0) << c.name;
    const std::vector<Json> answers = Answers(session);
    // Notifications, responses and unusable frames must stay unanswered even when they are wrong,
    // as the client has no request to match an error to.
    if (c.code == 0) {
      EXPECT_TRUE(answers.empty()) << c.name << ": " << Json(answers).dump();
      continue;
    }
    ASSERT_EQ(answers.size(), 1u) << c.name << ": " << Json(answers).dump();
    EXPECT_EQ(answers[0]["id"], c.id) << c.name;
    EXPECT_EQ(answers[0]["error"]["code"], c.code) << c.name;
  }
}

TEST(LspServer, RefusesRequestsBeforeInitializeAndAfterShutdown) {
  // The three replies are the refusal, the answer to initialize and the answer to shutdown, in the
  // order sent, so an early request does not spoil the session that follows. The raw replies are
  // used because their positions are what is checked.
  const Session early = RunServer(Request(2, "textDocument/formatting", FormatParams()) + Start() + Stop());
  ASSERT_EQ(early.replies.size(), 3u);
  // The protocol's code for a server that is not yet initialized.
  EXPECT_EQ(early.replies[0]["error"]["code"], -32002);
  // The second shutdown is refused like any other request after the first, yet the first one still
  // counts, so exit gives status 0.
  const Session late = RunServer(Start() + Request(99, "shutdown") + Request(2, "shutdown") + Notification("exit"));
  ASSERT_EQ(late.replies.size(), 3u);
  EXPECT_EQ(late.replies[2]["error"]["code"], -32600);
  EXPECT_EQ(late.exitStatus, 0);
}

// Applies the server's edits to the client's copy, as an editor does.
std::string Applied(std::string text, const Json& edits) {
  lsp::Document document(std::move(text));
  // All ranges refer to the text before any edit, so the edits go in from last to first: replacing
  // a later range leaves the positions of the earlier ones valid. This relies on the server
  // listing its edits in ascending order. An empty list leaves the text as it is.
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    const Json& range = (*edit)["range"];
    document.Replace({{range["start"]["line"], range["start"]["character"]}, {range["end"]["line"], range["end"]["character"]}},
                     (*edit)["newText"].get<std::string>());
  }
  return std::string(document.Text());
}

// Covers one line from `from` up to but not including `to`, counted in UTF-16 units; equal values
// insert without removing anything.
Json Change(int line, int from, int to, const std::string& text) {
  return {{"range", {{"start", {{"line", line}, {"character", from}}}, {"end", {{"line", line}, {"character", to}}}}}, {"text", text}};
}

// The command line and the server give a text of mixed line breaks the same result: each line keeps its
// own break, and a text that the server leaves alone the command line passes as it is.
TEST(LspServer, AgreesWithTheCommandLineOnMixedLineBreaks) {
  const std::string texts[] = {
      "ld a,1\r\nld b,2\n",
      "LD A,1\r\nLD B,0x10\nLD C,1\rnop",
      "nop\n\r\n\r\r\n",
      "label: LD A,0x1F ; c\r\n\tRET\n\n",
  };
  for (const std::string& text : texts) {
    TemporaryDirectory dir;
    declank::test::WriteFileBytes(dir / "a.asm", text);
    // With --no-config the result cannot depend on a declank.toml that happens to lie above the
    // temporary directory.
    const auto check = declank::test::RunProgram({DECLANK_BINARY, "--no-config", "a.asm"}, {}, dir / "out",
                                                 {dir.path()});
    // This has to be read before the --check run below, which sends its output to the same file.
    const std::string converted = declank::test::ReadFileBytes(dir / "out");
    const std::vector<Json> answers = Answers(RunServer(Start() + Notification("textDocument/didOpen", Document(text)) +
                                                        Request(2, "textDocument/formatting", FormatParams()) + Stop()));
    ASSERT_EQ(answers.size(), 1u);
    // Dumping the text as JSON escapes its carriage returns and line feeds, so a failure shows
    // which breaks it had.
    EXPECT_EQ(Applied(text, answers[0]["result"]), converted) << Json(text).dump();
    EXPECT_EQ(check.exitStatus, 0);
    const auto checked = declank::test::RunProgram({DECLANK_BINARY, "--no-config", "--check", "a.asm"}, {},
                                                   dir / "out", {dir.path()});
    // --check reports by its status whether the file would change, which must agree with whether
    // the server sent edits: a text with "LD A,1" is put in lower case, so it has edits and gives
    // 1.
    EXPECT_EQ(checked.exitStatus, answers[0]["result"].empty() ? 0 : 1) << Json(text).dump();
  }
}

TEST(LspServer, FormatsTheTextThatTheChangesLeave) {
  const std::string opened = "; é 日本\r\nLD A,1\r\nnop\r\n";
  // In UTF-16 units "; é 日本" is 6 long: an edit at 6 lands at its end, not inside "日".
  const Json changes = Json::array({Change(0, 6, 6, " \xF0\x9D\x84\x9E"), Change(0, 9, 9, "!"), Change(2, 0, 3, "LD B,0x10")});
  // The changes apply one after the other, each to the result of the one before. The first inserts
  // a space and a character that takes two UTF-16 units, so the end of the line moves from 6 to 9,
  // and the "!" sent for 9 lands behind that character. Counting code points would put the end at
  // 8.
  const std::string edited = "; é 日本 \xF0\x9D\x84\x9E!\r\nLD A,1\r\nLD B,0x10\r\n";
  const Json versioned = {{"uri", kUri}, {"version", 2}};
  // The requests stand between the notifications, so each answer shows the text at that point:
  // after the ranged changes, after a change without a range, which replaces the whole text, and
  // after didClose, which makes the document unknown again.
  const Session session = RunServer(Start() + Notification("textDocument/didOpen", Document(opened)) +
                              Notification("textDocument/didChange", {{"textDocument", versioned}, {"contentChanges", changes}}) +
                              Request(2, "textDocument/formatting", FormatParams()) +
                              Notification("textDocument/didChange", {{"textDocument", versioned}, {"contentChanges", Json::array({{{"text", "OR A"}}})}}) +
                              Request(3, "textDocument/formatting", FormatParams()) +
                              Notification("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}}) +
                              Request(4, "textDocument/formatting", FormatParams()) + Stop());
  const std::vector<Json> answers = Answers(session);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(Applied(edited, answers[0]["result"]), ConvertText(edited, ConversionOptions{}));
  ASSERT_EQ(answers[0]["result"].size(), 1u);
  EXPECT_EQ(answers[0]["result"][0]["range"]["start"]["line"], 1) << "the unchanged first line is left alone";
  EXPECT_EQ(Applied("OR A", answers[1]["result"]), "or a");
  EXPECT_EQ(answers[2]["error"]["code"], -32803);
}

TEST(LspServer, RangeFormattingTouchesOnlyTheRangesLines) {
  const std::string text = "LD A,1\nLD B,2\nLD C,3\nLD D,4\n";
  // Lines count from 0. The range starts inside "LD B,2", which is still formatted as a whole
  // line, and ends at column 0 of "LD D,4", which it therefore does not touch.
  const Json range = {{"start", {{"line", 1}, {"character", 2}}}, {"end", {{"line", 3}, {"character", 0}}}};
  const Session session = RunServer(Start() + Notification("textDocument/didOpen", Document(text)) +
                              Request(2, "textDocument/rangeFormatting", {{"textDocument", {{"uri", kUri}}}, {"range", range}}) + Stop());
  const std::vector<Json> answers = Answers(session);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(Applied(text, answers[0]["result"]), "LD A,1\nld b,2\nld c,3\nLD D,4\n");
}

// The client sends the position after the line break it inserted, with the new line already in the text.
TEST(LspServer, ALineBreakFormatsTheLineItEndedAndNothingElse) {
  const std::string text = "LD A,1\nLD B,0x10\n    \nLD D,4\n";
  struct Case {
    const char* name;
    Json position;
    // The server advertises only the line break as a trigger; a request with another character is
    // still answered, but changes nothing.
    std::string ch;
    std::string formatted;
  };
  const Case cases[] = {
      {"after line 2, the cursor indented", {{"line", 2}, {"character", 4}}, "\n", "LD A,1\nld b,$10\n    \nLD D,4\n"},
      {"after the last line", {{"line", 4}, {"character", 0}}, "\n", "LD A,1\nLD B,0x10\n    \nld d,4\n"},
      {"after line 1", {{"line", 1}, {"character", 0}}, "\n", "ld a,1\nLD B,0x10\n    \nLD D,4\n"},
      {"at the top: no line ended", {{"line", 0}, {"character", 0}}, "\n", text},
      {"beyond the text", {{"line", 40}, {"character", 0}}, "\n", text},
      {"another character", {{"line", 2}, {"character", 4}}, ";", text},
  };
  for (const Case& c : cases) {
    const Json params = {{"textDocument", {{"uri", kUri}}}, {"position", c.position}, {"ch", c.ch}, {"options", {{"tabSize", 8}, {"insertSpaces", true}}}};
    const std::vector<Json> answers = Answers(RunServer(Start() + Notification("textDocument/didOpen", Document(text)) +
                                                        Request(2, "textDocument/onTypeFormatting", params) + Stop()));
    ASSERT_EQ(answers.size(), 1u) << c.name;
    EXPECT_EQ(Applied(text, answers[0]["result"]), c.formatted) << c.name;
  }
}

TEST(LspServer, TakesTheOptionsOfTheDocumentsConfigurationFile) {
  TemporaryDirectory dir;
  // tidy/sub gets no configuration of its own, so a document there has to take the one in tidy.
  std::filesystem::create_directories(dir / "tidy/sub");
  std::filesystem::create_directories(dir / "bad");
  std::filesystem::create_directories(dir / "layout");
  declank::test::WriteFileBytes(dir / "layout/declank.toml",
                                "tidy = true\ncode-column = 8\ncomment-column = 20\nempty-comment = false\n");
  declank::test::WriteFileBytes(dir / "tidy/declank.toml", "case = \"upper\"\nexclude = [\"vendor\"]\n");
  declank::test::WriteFileBytes(dir / "bad/declank.toml", "tidy = 3\n");
  // A key of 50,000 parts once overflowed the parser's stack and killed the server.
  std::filesystem::create_directories(dir / "hostile");
  std::string deepKey;
  for (int i = 0; i < 50000; ++i) deepKey += "a.";
  declank::test::WriteFileBytes(dir / "hostile/declank.toml", deepKey + "a = 1\n");
  const std::string text = "ld a,0x10\n";
  struct Case {
    const char* name;
    std::string path;
    std::string formatted;  // the text after the edits; empty: no edits
    bool message;           // a window/showMessage comes before the reply
  };
  const Case cases[] = {
      {"no file: the defaults", "plain.asm", "ld a,$10\n", false},
      {"the nearest file above", "tidy/sub/x%20y.asm", "LD A,$10\n", false},
      {"an excluded path", "tidy/vendor/lib.asm", "", false},
      {"the file's layout", "layout/main.asm", "ld      a,$10\n", false},
      {"a bad file", "bad/main.asm", "", true},
      {"a hostile file", "hostile/main.asm", "", true},
  };
  for (const Case& c : cases) {
    // The path goes in as written, so "x%20y.asm" reaches the server still percent-encoded. None
    // of the documents is written to disk; their text comes from didOpen alone.
    const std::string uri = "file://" + (dir.path() / c.path).string();
    const std::string input = Start() +
                              Notification("textDocument/didOpen", {{"textDocument", {{"uri", uri}, {"languageId", "z80"}, {"version", 1}, {"text", text}}}}) +
                              Request(2, "textDocument/formatting", {{"textDocument", {{"uri", uri}}}, {"options", Json::object()}}) + Stop();
    const std::vector<Json> answers = Answers(RunServer(input));
    // Answers() keeps a window/showMessage because it has no id, so a refused configuration gives
    // two entries: the message first, then the reply.
    ASSERT_EQ(answers.size(), c.message ? 2u : 1u) << c.name << ": " << Json(answers).dump();
    const Json& reply = answers.back();
    EXPECT_EQ(reply["id"], 2) << c.name;
    // A refused configuration or an excluded path still gets a reply to its request, with edits
    // that leave the text alone.
    EXPECT_EQ(Applied(text, reply["result"]), c.formatted.empty() ? text : c.formatted) << c.name;
    if (c.message) {
      EXPECT_EQ(answers[0]["method"], "window/showMessage") << c.name;
      // Type 1 is the protocol's error level.
      EXPECT_EQ(answers[0]["params"]["type"], 1) << c.name;
      const std::string message = answers[0]["params"]["message"];
      EXPECT_NE(message.find((dir / c.path).parent_path().string() + "/declank.toml:1:"), std::string::npos) << message;
    }
  }
}

// Without a dialect set, a document that shows another assembler's mark gets no edits and the message
// says why; under a configuration that names a dialect it is formatted.
TEST(LspServer, LeavesADocumentOfAnotherDialectAloneWithoutADialect) {
  TemporaryDirectory dir;
  std::filesystem::create_directories(dir / "named");
  declank::test::WriteFileBytes(dir / "named/declank.toml", "dialect = \"classic\"\n");
  const std::string text = "        .area _CODE\n        LD A,0x10\n";
  // The "plain" directory is never created: the document exists only in didOpen, and no
  // declank.toml is written on its path inside the temporary directory.
  for (const std::string folder : {"plain", "named"}) {
    const std::string path = (dir.path() / folder / "main.asm").string();
    const std::string input =
        Start() +
        Notification("textDocument/didOpen", {{"textDocument", {{"uri", "file://" + path}, {"languageId", "z80"}, {"version", 1}, {"text", text}}}}) +
        Request(2, "textDocument/formatting", {{"textDocument", {{"uri", "file://" + path}}}, {"options", Json::object()}}) + Stop();
    const std::vector<Json> answers = Answers(RunServer(input));
    if (folder == "named") {
      ASSERT_EQ(answers.size(), 1u) << Json(answers).dump();
      // Naming the classic dialect gives the same text as the library's default options, although
      // the source carries the .area mark.
      EXPECT_EQ(Applied(text, answers[0]["result"]), ConvertText(text, ConversionOptions{}));
      continue;
    }
    ASSERT_EQ(answers.size(), 2u) << Json(answers).dump();
    EXPECT_EQ(answers[0]["method"], "window/showMessage");
    EXPECT_EQ(answers[0]["params"]["message"],
              "declank: " + path +
                  ": looks like sdas source (\".area\" at line 1); set dialect in declank.toml or pass --dialect "
                  "(--dialect classic converts it as before)");
    // The reply is an empty list of edits, not null and not an error, so the editor has nothing to
    // apply and the reason comes only from the message before it.
    EXPECT_EQ(answers[1]["result"], Json::array());
  }
}

}  // namespace
}  // namespace declank::lsp
