#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <array>
#include <string_view>

namespace declank::cli {
namespace {

// A conversion flag that has an on and an off form ("--hex", "--no-hex"); its name is also its key in
// a configuration file.
struct Switch {
  std::string_view name;
  std::string_view effect;
  bool ConversionOptions::*Field() const { return config::kSwitchKeys[config::SwitchIndex(name)].field; }
};

constexpr std::array kSwitches{
    Switch{"hex", "rewrite 0x1F and 1FH as $1F"},
    Switch{"octal", "rewrite octal (17Q, 17O, 017) as $ hex"},
    Switch{"bin", "rewrite 101B as % binary"},
    Switch{"all-to-hex", "rewrite every plain decimal number as $ hex"},
    Switch{"strip-dots", "drop the dot before a directive (.org)"},
    Switch{"fix-colons", "colon after a lone label, none before code"},
    Switch{"strip-comments", "drop the comments of lines of code"},
    Switch{"tidy", "lay the lines out in fixed columns"},
    Switch{"tab-operands", "with --tidy: operands in a column of their own"},
};

constexpr bool EverySwitchIsAKey() {
  for (const Switch& flag : kSwitches) {
    if (config::SwitchIndex(flag.name) == config::kSwitchKeys.size()) return false;
  }
  return kSwitches.size() == config::kSwitchKeys.size();
}
static_assert(EverySwitchIsAKey());

std::string OnOff(bool value) { return value ? "on" : "off"; }

// Help lines show each option's names plainly ("--hex, --no-hex") and its value's shape; the defaults
// are in the descriptions, taken from the same values the options start with.
class HelpFormatter final : public CLI::Formatter {
 public:
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    if (positional) return option->get_name();
    std::string names;
    for (const std::string& name : option->get_snames()) names += (names.empty() ? "-" : ", -") + name;
    for (const std::string& name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
    return names;
  }
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_type_size() == 0 ? std::string() : " " + option->get_type_name();
  }
};

// One line: CLI11's messages span a line already, but a validator's may carry a newline.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class CommandLineParser {
 public:
  explicit CommandLineParser(unsigned cores) : app_("Rewrites Z80 assembler source into one uniform notation.", "declank") {
    options_.jobs = cores;
    caseName_ = config::CaseName(config::CaseOf(given_));
    app_.formatter(std::make_shared<HelpFormatter>());
    app_.get_formatter()->column_width(34);
    app_.get_formatter()->label("OPTIONS", "OPTION...");
    AddConversionFlags();
    AddModeFlags();
    AddInputFlags();
    AddRunFlags();
  }

  std::variant<RunOptions, EarlyExit> Parse(int argc, const char* const* argv) {
    try {
      app_.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
      return EarlyExit{kExitDone, app_.help() + ExitStatusHelp(), {}};
    } catch (const CLI::CallForVersion&) {
      return EarlyExit{kExitDone, "declank " DECLANK_VERSION "\n", {}};
    } catch (const CLI::ParseError& error) {
      return UsageError(error.what());
    }
    TakeGivenConversionFlags();
    TakeConfigChoice();
    options_.mode = ChosenMode();
    if (options_.mode == OutputMode::OutputFile && options_.paths.size() > 1) {
      return UsageError("--output: needs exactly one input, got " + std::to_string(options_.paths.size()));
    }
    if (options_.printConfig && !options_.paths.empty()) {
      return UsageError("--print-config: takes one PATH of its own, not inputs");
    }
    return options_;
  }

 private:
  void AddConversionFlags() {
    const ConversionOptions defaults;
    case_ = app_.add_option("--case", caseName_,
                            "keyword case (default: " + std::string(config::CaseName(config::CaseOf(defaults))) + ")")
                ->check(CLI::IsMember({"lower", "upper", "keep"}).description(""))
                ->type_name("lower|upper|keep");
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
      const Switch& flag = kSwitches[i];
      const std::string name(flag.name);
      switches_[i] = app_.add_flag("--" + name + ",!--no-" + name, given_.*flag.Field(),
                                   std::string(flag.effect) + " (default: " + OnOff(defaults.*flag.Field()) + ")");
    }
  }

  // Only the flags given make the command line's layer; the others leave the configuration's values.
  void TakeGivenConversionFlags() {
    config::Settings& layer = options_.commandLine;
    if (case_->count() > 0) layer.keywordCase = config::CaseFromName(caseName_);
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
      if (switches_[i]->count() > 0) layer.switches[config::SwitchIndex(kSwitches[i].name)] = given_.*kSwitches[i].Field();
    }
    if (include_->count() > 0) layer.include = includes_;
  }

  void TakeConfigChoice() {
    if (configFile_->count() > 0) options_.configChoice = ConfigChoice::Named;
    if (noConfig_->count() > 0) options_.configChoice = ConfigChoice::None;
    options_.printConfig = printConfig_->count() > 0;
  }

  void AddModeFlags() {
    output_ = app_.add_option("-o,--output", options_.outputFile,
                              "write the result of the one input to FILE (default: standard output)")
                  ->type_name("FILE");
    inPlace_ = app_.add_flag("-i,--in-place")->description("rewrite each file whose result differs (default: off)");
    check_ = app_.add_flag("--check")->description("print the files whose result differs; write nothing (default: off)");
    diff_ = app_.add_flag("--diff")->description("print a unified diff of each file whose result differs (default: off)");
    printConfig_ = app_.add_option("--print-config", options_.printConfigPath,
                                   "print the settings in force for PATH (default: the working directory)\n"
                                   "as a configuration file, and exit")
                       ->type_name("[PATH]")
                       ->expected(0, 1);
    const std::array modes{output_, inPlace_, check_, diff_, printConfig_};
    for (CLI::Option* mode : modes) {
      for (CLI::Option* other : modes) {
        if (other != mode) mode->excludes(other);
      }
    }
  }

  void AddInputFlags() {
    include_ = app_.add_option("--include", includes_,
                    "in directories, take files named GLOB, repeatable\n"
                    "(default: *.asm *.z80 *.a80 *.s *.inc *.mac *.src, any case)")
        ->type_name("GLOB")
        ->allow_extra_args(false);
    app_.add_option("--exclude", options_.excludes,
                    "in directories, skip paths (relative to the directory)\nthat match GLOB, repeatable (default: none)")
        ->type_name("GLOB")
        ->allow_extra_args(false);
    configFile_ = app_.add_option("--config", options_.configFile,
                                  "use FILE for every input, no search (default: the nearest\n"
                                  "declank.toml or .declank.toml in the input's folder or above)")
                      ->type_name("FILE");
    noConfig_ = app_.add_flag("--no-config")->description("use no configuration file (default: off)");
    configFile_->excludes(noConfig_);
    noConfig_->excludes(configFile_);
    app_.add_option("--stdin-filename", options_.stdinFilename,
                    "take standard input to be PATH: for its configuration file,\n"
                    "its exclude patterns and in messages (default: none)")
        ->type_name("PATH");
    app_.add_option("PATH", options_.paths, "files and directories; none or \"-\": standard input")->type_name("");
  }

  void AddRunFlags() {
    app_.add_option("-j,--jobs", options_.jobs,
                    "convert N files at a time (default: the number of cores, " + std::to_string(options_.jobs) + ")")
        ->check(CLI::Range(1u, 1024u).description(""))
        ->type_name("N");
    progressOn_ = app_.add_flag("--progress")->description("show a progress line on standard error "
                                                          "(default: on a terminal, for a long run)");
    progressOff_ = app_.add_flag("--no-progress")->description("never show the progress line");
    progressOn_->excludes(progressOff_);
    progressOff_->excludes(progressOn_);
    app_.add_flag("-q,--quiet", options_.quiet,
                  "print nothing but errors and, without a mode, the converted text (default: off)");
    app_.set_help_flag("-h,--help", "print this help and exit");
    app_.set_version_flag("-V,--version", std::string("declank ") + DECLANK_VERSION, "print the version and exit");
    app_.get_version_ptr()->description("print the version and exit");
  }

  OutputMode ChosenMode() {
    if (progressOn_->count() > 0) options_.progress = ProgressChoice::On;
    if (progressOff_->count() > 0) options_.progress = ProgressChoice::Off;
    if (output_->count() > 0) return OutputMode::OutputFile;
    if (inPlace_->count() > 0) return OutputMode::InPlace;
    if (check_->count() > 0) return OutputMode::Check;
    if (diff_->count() > 0) return OutputMode::Diff;
    return OutputMode::Stdout;
  }

  static std::string ExitStatusHelp() {
    return "Exit status: 0 done and nothing differs, 1 differences found by --check or --diff,\n"
           "2 usage error or bad configuration file, 3 a file could not be read or written (3 wins over 1).\n";
  }

  CLI::App app_;
  RunOptions options_;
  ConversionOptions given_;
  std::string caseName_;
  std::vector<std::string> includes_;
  CLI::Option* case_ = nullptr;
  std::array<CLI::Option*, kSwitches.size()> switches_{};
  CLI::Option* include_ = nullptr;
  CLI::Option* configFile_ = nullptr;
  CLI::Option* noConfig_ = nullptr;
  CLI::Option* printConfig_ = nullptr;
  CLI::Option* output_ = nullptr;
  CLI::Option* inPlace_ = nullptr;
  CLI::Option* check_ = nullptr;
  CLI::Option* diff_ = nullptr;
  CLI::Option* progressOn_ = nullptr;
  CLI::Option* progressOff_ = nullptr;
};

}  // namespace

EarlyExit UsageError(const std::string& reason) {
  return EarlyExit{kExitUsage, {}, "declank: " + OneLine(reason) + " (see --help)\n"};
}

std::variant<RunOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv, unsigned cores) {
  return CommandLineParser(cores).Parse(argc, argv);
}

}  // namespace declank::cli
