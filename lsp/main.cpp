// declank-lsp: the formatting language server, over standard input and output.
#include <iostream>

#include "cli/InfoCommandLine.h"
#include "lsp/Framing.h"
#include "lsp/Server.h"
#include "posix/Console.h"

namespace {

// An editor starts the server without arguments or with --stdio; anything but those, --help and --version
// is a usage error, so that a mistyped flag does not leave the server silently waiting for messages.
constexpr declank::cli::InfoProgram kProgram{
    "declank-lsp", "Formats Z80 assembler source in any editor with an LSP client.",
    "\n"
    "An editor starts declank-lsp and speaks the Language Server Protocol 3.17 with\n"
    "it over standard input and output. Each document gets the settings of the\n"
    "declank.toml (or .declank.toml) found from its path, as declank would find it.\n"
    "\n"
    "Exit status: 0 after shutdown and exit; 1 when exit comes without shutdown or\n"
    "the input ends; 2 usage error.\n",
    false,
    true};

}  // namespace

int main(int argc, char** argv) {
  // Each line keeps its own line break, so the streams carry the bytes unchanged.
  declank::posix::UseBinaryStandardStreams();
  if (const auto exit = declank::cli::ParseInfoCommandLine(kProgram, argc, argv)) {
    std::cout << exit->standardOutput;
    std::cerr << exit->standardError;
    return exit->status;
  }
  std::ios::sync_with_stdio(false);
  declank::lsp::MessageReader reader(*std::cin.rdbuf());
  declank::lsp::Server server(std::cout);
  while (const auto body = reader.Next()) {
    server.Handle(*body);
    if (server.Exited()) return server.ExitStatus();
  }
  // The client went away without an exit notification.
  return 1;
}
