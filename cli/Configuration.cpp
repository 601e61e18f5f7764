/*
 * Layers each input's settings and renders them for printing. An InputConfiguration asks its
 * finder for the governing configuration file and passes the result through one check, which turns
 * a lookup error or an impossible layout into an EarlyExit. The ConfigFile handed back is then
 * given to the accessors, which lay the command line's settings over it afresh on each call, so
 * nothing merged is stored.
 */
#include "cli/Configuration.h"

#include "posix/Paths.h"

namespace declank::cli {
namespace {

config::ConfigFinder FinderFor(const RunOptions& options) {
  switch (options.configChoice) {
    case ConfigChoice::Named:
      return config::ConfigFinder::Fixed(options.configFile);
    case ConfigChoice::None:
      return config::ConfigFinder::None();
    case ConfigChoice::Search:
      break;
  }
  // Reached for Search only: the other two cases have already returned.
  return config::ConfigFinder();
}

// Decides whether the origin line names the command line. A setting added to Settings outside the
// two arrays needs its own test here, or a run that gives only that flag would be reported as
// using the defaults.
bool SetsAnything(const config::Settings& settings) {
  if (settings.keywordCase || settings.keepBlanks || settings.dialect || settings.include || settings.exclude ||
      settings.verifyWith) {
    return true;
  }
  for (const auto& value : settings.switches) {
    if (value) return true;
  }
  for (const auto& value : settings.numbers) {
    if (value) return true;
  }
  return false;
}

// Sources are listed from weakest to strongest. The command line's excludes are tested separately
// because RunOptions keeps them outside its Settings.
std::string Origin(const std::string& shownPath, const config::ConfigFile& file, const RunOptions& options) {
  std::string origin = "declank settings for " + shownPath + ": the built-in defaults";
  if (!file.path.empty()) origin += ", " + file.path;
  if (SetsAnything(options.commandLine) || !options.excludes.empty()) origin += ", the command line";
  return origin;
}

}  // namespace

// Keeps a reference to the options, so they must outlive this object.
InputConfiguration::InputConfiguration(const RunOptions& options)
    : options_(options), finder_(FinderFor(options)) {}

std::variant<config::ConfigFile, EarlyExit> InputConfiguration::ForPath(const std::string& path) {
  return Checked(finder_.ForPath(posix::PathFromUtf8(path)));
}

std::variant<config::ConfigFile, EarlyExit> InputConfiguration::ForFolder(const std::string& folder) {
  return Checked(finder_.ForFolder(posix::PathFromUtf8(folder)));
}

// A file's layout may be sound on its own and impossible with the command line's columns over it.
std::variant<config::ConfigFile, EarlyExit> InputConfiguration::Checked(config::ConfigResult result) const {
  auto* file = std::get_if<config::ConfigFile>(&result);
  if (file == nullptr) {
    return EarlyExit{kExitUsage, {}, "declank: " + std::get<config::ConfigError>(result).Message() + "\n"};
  }
  // The check runs on the merged options, and before the file is moved out below.
  const config::LayoutConflict conflict = config::LayoutProblem(Conversion(*file));
  if (!conflict.message.empty()) {
    // Without a file only the command line can have departed from the defaults, so it alone is
    // blamed.
    const std::string origin = file->path.empty() ? "the command line" : file->path + " and the command line";
    return EarlyExit{kExitUsage, {}, "declank: " + conflict.message + ", from " + origin + "\n"};
  }
  return std::move(*file);
}

ConversionOptions InputConfiguration::Conversion(const config::ConfigFile& file) const {
  ConversionOptions options;
  options_.commandLine.Over(file.settings).ApplyTo(options);
  return options;
}

std::string InputConfiguration::VerifyWith(const config::ConfigFile& file) const {
  return options_.commandLine.Over(file.settings).verifyWith.value_or("");
}

// Asks the merged settings, where a dialect nobody named is still an empty optional.
bool InputConfiguration::DialectSet(const config::ConfigFile& file) const {
  return options_.commandLine.Over(file.settings).dialect.has_value();
}

// A list that is present but empty still counts as set and keeps the default patterns out.
std::vector<std::string> InputConfiguration::Includes(const config::ConfigFile& file) const {
  return options_.commandLine.Over(file.settings).include.value_or(config::DefaultIncludes());
}

EarlyExit PrintConfiguration(const RunOptions& options) {
  InputConfiguration configuration(options);
  const std::string path = options.printConfigPath.empty() ? "." : options.printConfigPath;
  auto found = configuration.ForPath(path);
  if (auto* exit = std::get_if<EarlyExit>(&found)) return std::move(*exit);
  const config::ConfigFile& file = std::get<config::ConfigFile>(found);
  // Excludes add up where other settings override: a file's "a" and a command line's "b" print as
  // "a", "b".
  std::vector<std::string> excludes = file.settings.exclude.value_or(std::vector<std::string>{});
  excludes.insert(excludes.end(), options.excludes.begin(), options.excludes.end());
  return EarlyExit{kExitDone,
                   config::FormatConfig(configuration.Conversion(file), configuration.DialectSet(file),
                                        configuration.Includes(file), excludes, configuration.VerifyWith(file),
                                        Origin(path, file, options)),
                   {}};
}

}  // namespace declank::cli
