// declank-gen-source: writes generated Z80 source to standard output, for scripts that need a large
// realistic input.  Usage: declank-gen-source [--bytes N] [--seed S]
#include <cstdint>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "Generator.h"

int main(int argc, char** argv) {
  CLI::App app{"Writes generated Z80 assembler source to standard output."};
  std::size_t bytes = 1 << 20;
  std::uint32_t seed = 1;
  app.add_option("--bytes", bytes, "approximate size of the text in bytes")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 36));
  app.add_option("--seed", seed, "the same seed gives the same text");
  CLI11_PARSE(app, argc, argv);

  const std::string text = declank::test::GenerateZ80Source(bytes, seed);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("declank-gen-source: writing standard output");
    return 1;
  }
  return 0;
}
