// Fuzz target: the configuration file's reader. Any bytes give settings or one error with a place in
// the file; the file written for parsed settings reads back as the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "config/ConfigFile.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace declank::config;
  using declank::fuzz::Require;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ConfigResult parsed = ParseConfig(bytes, "/fuzz/declank.toml");
  if (const auto* error = std::get_if<ConfigError>(&parsed)) {
    // Places count from 1, so a line or column of 0 fails here.
    Require(error->line >= 1 && error->column >= 1, "an error has a place in the file");
    Require(error->Message().find('\n') == std::string::npos, "an error is one line");
    return 0;
  }
  const Settings& settings = std::get<ConfigFile>(parsed).settings;
  declank::ConversionOptions options;
  // `options` starts at its defaults, and `reapplied` below does too, so both sides of the
  // comparison have the same base.
  settings.ApplyTo(options);
  const std::vector<std::string> include = settings.include.value_or(DefaultIncludes());
  const std::vector<std::string> exclude = settings.exclude.value_or(std::vector<std::string>{});
  const std::string verifyWith = settings.verifyWith.value_or("");
  // The options alone can't tell a dialect that was set from the default one, so whether it was
  // set goes in as its own argument.
  const ConfigResult reread =
      ParseConfig(FormatConfig(options, settings.dialect.has_value(), include, exclude, verifyWith, "fuzz"),
                  "/fuzz/declank.toml");
  Require(std::holds_alternative<ConfigFile>(reread), "the written file parses");
  const Settings& again = std::get<ConfigFile>(reread).settings;
  declank::ConversionOptions reapplied;
  again.ApplyTo(reapplied);
  Require(reapplied == options, "the written file gives the same options");
  // Two optionals are compared: an unset dialect equals only an unset one, even where the options
  // come out the same.
  Require(again.dialect == settings.dialect, "the written file sets the dialect exactly when it was set");
  // An optional without a value equals no list, not even an empty one: for settings with no
  // exclude patterns the written file must still give an empty list.
  Require(again.include == include && again.exclude == exclude, "the written file gives the same patterns");
  // Here an absent command and an empty one count as the same.
  Require(again.verifyWith.value_or("") == verifyWith, "the written file gives the same command");
  return 0;
}
