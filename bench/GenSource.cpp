// declank-gen-source: writes generated Z80 source to standard output, for scripts that need a large
// realistic input.  Usage: declank-gen-source [--bytes N] [--seed S] [--shape mixed|real]
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "Generator.h"

// The whole text is built in memory before a byte of it is written, so a large --bytes needs as
// much memory. CLI11_PARSE returns from main itself, for --help as for a bad option.
int main(int argc, char** argv) {
  CLI::App app{"Writes generated Z80 assembler source to standard output."};
  std::size_t bytes = 1 << 20;
  std::uint32_t seed = 1;
  app.add_option("--bytes", bytes, "approximate size of the text in bytes")
      ->check(CLI::Range(std::size_t{0}, std::size_t{1} << 36));
  app.add_option("--seed", seed, "the same seed gives the same text");
  declank::test::SourceShape shape = declank::test::SourceShape::Mixed;
  // The transformer turns the typed word into the enumerator and refuses words that are not in
  // this map.
  const std::map<std::string, declank::test::SourceShape> shapes = {
      {"mixed", declank::test::SourceShape::Mixed}, {"real", declank::test::SourceShape::RealSource}};
  app.add_option("--shape", shape,
                 "mixed: every construct alike; real: the proportions of people's sources, CR LF")
      ->transform(CLI::CheckedTransformer(shapes));
  CLI11_PARSE(app, argc, argv);

  const std::string text = declank::test::GenerateZ80Source(bytes, seed, shape);
  // Output is buffered, so a full disk may show only at the flush; both results have to be good
  // for status 0.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("declank-gen-source: writing standard output");
    return 1;
  }
  return 0;
}
