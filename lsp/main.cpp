// declank-lsp: the formatting language server, over standard input and output.
#include <iostream>

#include "lsp/CommandLine.h"
#include "lsp/Framing.h"
#include "lsp/Server.h"

int main(int argc, char** argv) {
  if (const auto exit = declank::lsp::ParseCommandLine(argc, argv)) {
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
