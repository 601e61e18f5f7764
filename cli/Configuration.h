// The settings of each input: the built-in defaults, then the configuration file that governs it, then
// the command line's flags.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "config/ConfigFinder.h"

namespace declank::cli {

class InputConfiguration {
 public:
  explicit InputConfiguration(const RunOptions& options);

  // The configuration of a file, or of a directory's entries; or the error that ends the run.
  std::variant<config::ConfigFile, EarlyExit> ForPath(const std::string& path);
  std::variant<config::ConfigFile, EarlyExit> ForFolder(const std::string& folder);

  ConversionOptions Conversion(const config::ConfigFile& file) const;
  // The --verify-with command for the file's inputs; empty: none.
  std::string VerifyWith(const config::ConfigFile& file) const;
  // The file or the command line names the dialect.
  bool DialectSet(const config::ConfigFile& file) const;
  // The file-name patterns of a directory walk.
  std::vector<std::string> Includes(const config::ConfigFile& file) const;

 private:
  std::variant<config::ConfigFile, EarlyExit> Checked(config::ConfigResult result) const;

  const RunOptions& options_;
  config::ConfigFinder finder_;
};

// --print-config: a configuration file of the settings in force for the path, with where they came from.
EarlyExit PrintConfiguration(const RunOptions& options);

}  // namespace declank::cli
