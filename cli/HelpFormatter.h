// The help layout of the programs' command lines, so that declank and declank-lsp read alike: the options
// in their groups within 80 columns, each with its names spelt out and its description wrapped at words.
#pragma once

#include <CLI/CLI.hpp>

namespace declank::cli {

void UseHelpLayout(CLI::App& app);

}  // namespace declank::cli
