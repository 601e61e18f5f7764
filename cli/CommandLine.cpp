/*
 * Turns the argument vector into RunOptions, or into an EarlyExit that holds an exit status and
 * the text to print. The parser's constructor registers the flags with CLI11, bound to its own
 * members; Parse then takes --changed out of the arguments, lets CLI11 fill those members, checks
 * the texts by hand and copies what was given into the result. The option pointers kept from the
 * registration tell through count() whether a flag was given at all, which separates a value typed
 * by the user from a default. Help, version and errors come back as values too, so the caller does
 * the printing.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/HelpFormatter.h"
#include "text/Display.h"
#include "text/Nearest.h"

namespace declank::cli {
namespace {

// A conversion flag that has an on and an off form ("--hex", "--no-hex"); its name is also its key in
// a configuration file.
#ifdef DECLANK_HAVE_GIT
constexpr std::string_view kWithoutGit;
#else
// A build without libgit2 (the Windows one: Debian has no libgit2 for mingw-w64) says so in the help of
// the git flags, and refuses --changed.
constexpr std::string_view kWithoutGit = "; NOT IN THIS BUILD, which has no git library (libgit2)";
#endif

// The table names no member of ConversionOptions itself: Field looks the name up among the
// configuration keys, so a flag and the key of the same name set the same member.
struct Switch {
  std::string_view name;
  std::string_view effect;
  bool ConversionOptions::*Field() const { return config::kSwitchKeys[config::SwitchIndex(name)].field; }
};

// The parser's switches_ array runs parallel to this table, while the settings layer is indexed by
// SwitchIndex, whose order may differ; the two indexes must not be mixed.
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
    Switch{"empty-comment",
           "with --tidy: an empty ; at the comment column of a line of code without a comment"},
};

// A number of the tidy layout; its name is also its key in a configuration file.
struct Number {
  std::string_view name;
  std::string_view effect;
  std::string_view what;  // what a value is, in a usage error
  const config::NumberKey& Key() const { return config::kNumberKeys[config::NumberIndex(name)]; }
};

// The third text completes the sentence of ValueError, "... is not a column (least to most)", so
// it needs its article.
constexpr std::array kNumbers{
    Number{"code-column", "with --tidy: the column of the code outside every block", "a column"},
    Number{"comment-column", "with --tidy: the column of a comment after code", "a column"},
    Number{"block-indent", "with --tidy: columns the code moves in for each open block", "an indentation"},
};

// NumberIndex answers with the size of the key table for a name it does not know, which is what
// the loop looks for. Equal sizes on top of that leave no configuration key without a flag, as
// long as no name stands twice.
constexpr bool EveryNumberIsAKey() {
  for (const Number& number : kNumbers) {
    if (config::NumberIndex(number.name) == config::kNumberKeys.size()) return false;
  }
  return kNumbers.size() == config::kNumberKeys.size();
}
// Key() indexes the table without a check at run time; a misspelt name stops the build here
// instead of reading past the end.
static_assert(EveryNumberIsAKey());

// The same two-way check for the on/off flags, on which the unchecked lookup in Switch::Field
// relies.
constexpr bool EverySwitchIsAKey() {
  for (const Switch& flag : kSwitches) {
    if (config::SwitchIndex(flag.name) == config::kSwitchKeys.size()) return false;
  }
  return kSwitches.size() == config::kSwitchKeys.size();
}
static_assert(EverySwitchIsAKey());

std::string OnOff(bool value) { return value ? "on" : "off"; }

// A value error names the flag as it was typed, the value and what it may be; it is a usage error.
EarlyExit ValueError(std::string_view flag, const std::string& value, std::string_view allowed) {
  std::string line("declank: ");
  // Control characters are escaped before the text is shortened, so the shortening works on what
  // will be shown. A value of 0 for --jobs gives: declank: --jobs: "0" is not a number of jobs (1
  // to 1024).
  line.append(flag).append(": \"").append(text::Shortened(text::EscapeControls(value))).append("\" is not ");
  line.append(allowed).append("\n");
  return EarlyExit{kExitUsage, {}, line};
}

// Which of a flag's spellings the command line used last: `shortName` ("-j", "-j4") or the long one.
std::string_view SpellingOf(int argc, const char* const* argv, std::string_view shortName,
                            std::string_view longName) {
  // The long name is the answer when no argument matches either spelling.
  std::string_view used = longName;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    // Words after "--" are paths, even one that looks like the flag.
    if (argument == "--") break;
    // A prefix is enough because the value may be attached, as in "--jobs=4" or "-j4".
    if (argument.starts_with(longName)) used = longName;
    if (!shortName.empty() && argument.starts_with(shortName) && !argument.starts_with("--"))
      used = shortName;
  }
  return used;
}

// "A:B", 1-based and inclusive as the user counts lines, as a 0-based range.
std::optional<LineRange> LineRangeOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view digits) -> std::optional<std::int32_t> {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing text, so "3x" fails, and "1:2:3" fails because its second
    // part is "2:3". An empty part and a number too large for 32 bits come back as an error from
    // from_chars.
    if (error != std::errc() || end != digits.data() + digits.size() || value < 1) return std::nullopt;
    return value;
  };
  const std::optional<std::int32_t> first = number(text.substr(0, colon));
  const std::optional<std::int32_t> last = number(text.substr(colon + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  return LineRange{*first - 1, *last};
}

// The bounds come from the key table, as do those in the error message that TakeValues builds, so
// the check and the message agree.
std::optional<std::int32_t> NumberOf(const std::string& text, const config::NumberKey& key) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < key.least || value > key.most)
    return std::nullopt;
  return value;
}

// The type is unsigned, for which from_chars accepts no minus sign: "-1" is refused rather than
// wrapped to a huge number.
std::optional<unsigned> SecondsOf(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 86400) return std::nullopt;
  return value;
}

// Zero is refused and does not stand for "choose for me"; leaving the flag out does that.
std::optional<unsigned> JobsOf(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 1024)
    return std::nullopt;
  return value;
}

// One line: CLI11's messages span a line already, but a validator's may carry a newline.
std::string OneLine(std::string text) {
  // Newlines become blanks before the escaping, which would otherwise treat them as control
  // characters. Blanks at the end go because UsageError appends " (see --help)" with a blank of
  // its own.
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text::EscapeControls(text);
}

// Serves one command line. CLI11 keeps references to the members the options are bound to, so the
// object has to stay where it was built, and Parse appends to options_.lines, so it is meant to
// run once.
class CommandLineParser {
 public:
  explicit CommandLineParser(unsigned cores)
      : app_("Rewrites Z80 assembler source into one uniform notation.", "declank") {
    // The caller's core count is the default, which TakeValues replaces only when --jobs is given.
    options_.jobs = cores;
    caseName_ = config::CaseName(config::CaseOf(given_));
    // Unknown flags are reported here, with a suggestion, rather than in CLI11's words.
    app_.allow_extras();
    UseHelpLayout(app_);
    // The flags are the same on every system; a path such as "/src/a.asm" is no Windows-style "/option".
    app_.allow_windows_style_options(false);
    // These calls set the option pointers that Parse and its helpers use without a null check, so
    // a new flag has to be registered in one of them.
    AddModeFlags();
    AddConversionFlags();
    AddInputFlags();
    AddRunFlags();
  }

  // The order of the steps matters: count() means something only after CLI11 has parsed,
  // TakeValues must have accepted the names of case and dialect before TakeGivenConversionFlags
  // converts them, and the checks of one flag against another need the finished options_.
  std::variant<RunOptions, EarlyExit> Parse(int argc, const char* const* argv) {
    // A revision follows --changed only after "=", so that "--changed src" names the folder src; CLI11
    // would take the next word, so the flag is read here and only listed in the help there.
    std::vector<const char*> arguments;
    // From "--" on everything is passed through, so a file that is named "--changed" can still be
    // given as a path.
    bool ended = false;
    for (int i = 0; i < argc; ++i) {
      const std::string_view argument(argv[i]);
      ended = ended || argument == "--";
      if (i > 0 && !ended && (argument == "--changed" || argument.starts_with("--changed="))) {
        options_.changed = true;
        // "--changed=" is 10 characters long, so "--changed=HEAD" yields "HEAD", while "--changed"
        // and "--changed=" both yield an empty revision. When the flag is repeated the last one
        // counts.
        options_.changedRevision = argument.size() > 10 ? argument.substr(10) : "";
        continue;
      }
      arguments.push_back(argv[i]);
    }
    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers have
    // to stand before the general one; otherwise a request for help would end as a usage error.
    try {
      app_.parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const CLI::CallForHelp&) {
      return EarlyExit{kExitDone, app_.help() + HelpFooter(), {}};
    } catch (const CLI::CallForVersion&) {
      return EarlyExit{kExitDone, "declank " DECLANK_VERSION "\n", {}};
    } catch (const CLI::ParseError& error) {
      return UsageError(error.what());
    }
    // With extras allowed, CLI11 leaves flags it does not know in remaining(). This comes before
    // the values are checked, so a misspelt flag is reported ahead of a bad value, and only the
    // first one is named.
    if (const std::vector<std::string> unknown = app_.remaining(); !unknown.empty())
      return UnknownFlag(unknown.front());
    if (auto error = TakeValues(argc, argv)) return std::move(*error);
    TakeGivenConversionFlags();
    TakeConfigChoice();
    options_.mode = ChosenMode();
    // Only more than one path is refused: with none, standard input is the one input.
    if (options_.mode == OutputMode::OutputFile && options_.paths.size() > 1) {
      return UsageError("--output: needs exactly one input, got " + std::to_string(options_.paths.size()));
    }
    // Looks at the flags typed, not at the settings in force: --keep-blanks beside a configuration
    // file that turns tidy on passes this check.
    const std::optional<bool>& tidy = options_.commandLine.switches[config::SwitchIndex("tidy")];
    if (options_.commandLine.keepBlanks.value_or(false) && tidy.value_or(false)) {
      return UsageError("--keep-blanks: cannot go with --tidy, whose layout decides the blanks");
    }
    options_.noIgnore = noIgnore_->count() > 0;
    // The help suffix doubles as the mark of the build: where the library is present it is an
    // empty view, and --changed goes through.
    if (options_.changed && !kWithoutGit.empty()) {
      return UsageError(
          "--changed: this declank has no git library (libgit2), so it cannot tell the changed "
          "lines; convert the whole files, or run the Linux build");
    }
    if (options_.changed && !options_.lines.empty())
      return UsageError("--lines and --changed: give one of them");
    // The flag takes one PATH as its own value, so a second word after it lands among the inputs
    // and is refused here.
    if (options_.printConfig && !options_.paths.empty()) {
      return UsageError("--print-config: takes one PATH of its own, not inputs");
    }
    return options_;
  }

 private:
  // "--chek" is most likely "--check"; a short flag or a far word gets no guess.
  EarlyExit UnknownFlag(const std::string& argument) const {
    // Anything from "=" on is the value and would spoil the comparison: "--chek=1" is looked up as
    // "--chek". Without "=" the whole argument is the name.
    const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
    std::vector<std::string> flags;
    for (const CLI::Option* option : app_.get_options()) {
      for (const std::string& longName : option->get_lnames()) flags.push_back("--" + longName);
      for (const std::string& longName : option->get_fnames()) {
        // A name that starts with "!" is the off form of a flag; the mark is CLI11's notation and
        // is no part of what a user types.
        if (!longName.empty() && longName.front() == '!') flags.push_back("--" + longName.substr(1));
      }
    }
    // These are views into the strings of flags, so that vector must be complete before they are
    // taken and must not change afterwards.
    const std::vector<std::string_view> names(flags.begin(), flags.end());
    const std::optional<std::string_view> nearest =
        name.starts_with("--") ? text::NearestName(name, names) : std::nullopt;
    // With UsageError's frame the line reads: declank: --chek: unknown flag; did you mean --check?
    // (see --help)
    return UsageError(text::Shortened(text::EscapeControls(name)) + ": unknown flag" +
                      (nearest ? "; did you mean " + std::string(*nearest) + "?" : ""));
  }

  // The values CLI11 takes as text, checked here so that the message says what they may be.
  std::optional<EarlyExit> TakeValues(int argc, const char* const* argv) {
    // Each check is guarded by count(), so an option left out keeps its default and its empty text
    // is never parsed. The first bad value ends the method; an empty result means that all were
    // accepted.
    if (jobs_->count() > 0) {
      const std::optional<unsigned> jobs = JobsOf(jobsText_);
      if (!jobs)
        return ValueError(SpellingOf(argc, argv, "-j", "--jobs"), jobsText_, "a number of jobs (1 to 1024)");
      options_.jobs = *jobs;
    }
    // The ranges are kept in the order given; overlapping ones are neither merged nor refused
    // here.
    for (const std::string& text : linesText_) {
      const std::optional<LineRange> range = LineRangeOf(text);
      if (!range) return ValueError("--lines", text, "a range of lines (A:B, from 1, A <= B)");
      options_.lines.push_back(*range);
    }

    // numbers_ and numberTexts_ share the index of kNumbers; the settings layer has the order of
    // the configuration keys, so its index is looked up by name.
    for (std::size_t i = 0; i < kNumbers.size(); ++i) {
      if (numbers_[i]->count() == 0) continue;
      const config::NumberKey& key = kNumbers[i].Key();
      const std::optional<std::int32_t> value = NumberOf(numberTexts_[i], key);
      if (!value) {
        return ValueError("--" + std::string(kNumbers[i].name), numberTexts_[i],
                          std::string(kNumbers[i].what) + " (" + std::to_string(key.least) + " to " +
                              std::to_string(key.most) + ")");
      }
      options_.commandLine.numbers[config::NumberIndex(kNumbers[i].name)] = *value;
    }
    if (case_->count() > 0 && caseName_ != "lower" && caseName_ != "upper" && caseName_ != "keep") {
      return ValueError("--case", caseName_, "a keyword case (lower, upper or keep)");
    }
    if (verifyWith_->count() > 0) options_.commandLine.verifyWith = verifyWithText_;
    if (verifyTimeout_->count() > 0) {
      const std::optional<unsigned> seconds = SecondsOf(verifyTimeoutText_);
      if (!seconds) return ValueError("--verify-timeout", verifyTimeoutText_, "a number of seconds (1 to 86400)");
      options_.verifyTimeout = std::chrono::seconds(*seconds);
    }
    // TakeGivenConversionFlags converts the same name again without looking at the result, so a
    // wrong one has to be stopped here.
    if (dialect_->count() > 0 && !DialectFromName(dialectName_)) {
      return ValueError("--dialect", dialectName_, "a dialect (" + DialectChoices() + ")");
    }
    if (color_->count() > 0) {
      if (colorName_ != "auto" && colorName_ != "always" && colorName_ != "never") {
        return ValueError("--color", colorName_, "a colour choice (auto, always or never)");
      }
      // Only three words are left after the check above, so whatever is neither "always" nor
      // "never" is "auto".
      options_.color = colorName_ == "always"  ? ColorChoice::Always
                       : colorName_ == "never" ? ColorChoice::Never
                                               : ColorChoice::Auto;
    }
    return std::nullopt;
  }

  // "classic, z80asm, ... or gas".
  static std::string DialectChoices() {
    // The last name is recognised by its text, not by its position, so the names have to be
    // distinct. Three names a, b and c give "a, b or c".
    std::string choices;
    for (const std::string_view name : kDialectNames) {
      if (!choices.empty()) choices += name == kDialectNames.back() ? " or " : ", ";
      choices += name;
    }
    return choices;
  }

  void AddConversionFlags() {
    // The defaults shown in the help are read from a fresh ConversionOptions, so a changed default
    // needs no change of these texts.
    const ConversionOptions defaults;
    dialect_ = app_.add_option("--dialect", dialectName_,
                               "read and write the notations as this assembler does: " + DialectChoices() +
                                   " (default: " + std::string(DialectName(defaults.dialect)) +
                                   ", and a file that looks like another assembler's source is left alone)")
                   ->type_name("NAME")
                   ->group("Conversion");
    case_ = app_.add_option(
                    "--case", caseName_,
                    "keyword case (default: " + std::string(config::CaseName(config::CaseOf(defaults))) + ")")
                ->type_name("lower|upper|keep")
                ->group("Conversion");
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
      const Switch& flag = kSwitches[i];
      const std::string name(flag.name);
      // For "hex" the names are "--hex,!--no-hex"; the "!" makes CLI11 store false for the second.
      // The value goes straight into the member of given_ that Field names.
      switches_[i] =
          app_.add_flag("--" + name + ",!--no-" + name, given_.*flag.Field(),
                        std::string(flag.effect) + " (default: " + OnOff(defaults.*flag.Field()) + ")")
              ->group("Conversion");
    }
    keepBlanks_ = app_.add_flag("--keep-blanks,!--no-keep-blanks", given_.keepBlanks,
                                "keep each blank and tab between items as it stands, not with --tidy "
                                "(default: off, each becomes one blank)")
                      ->group("Conversion");
    for (std::size_t i = 0; i < kNumbers.size(); ++i) {
      const Number& number = kNumbers[i];
      // The number is taken as text, so that TakeValues can judge it and word the error with the
      // allowed range.
      numbers_[i] = app_.add_option("--" + std::string(number.name), numberTexts_[i],
                                    std::string(number.effect) +
                                        " (default: " + std::to_string(defaults.*number.Key().field) + ")")
                        ->type_name("N")
                        ->group("Conversion");
    }
  }

  // Only the flags given make the command line's layer; the others leave the configuration's values.
  void TakeGivenConversionFlags() {
    // given_ starts with the defaults, so its members cannot tell a typed value from an untouched
    // one; count() can. "--no-hex" has a count of 1 and the value false, and so still overrides a
    // configuration file that turns hex on.
    config::Settings& layer = options_.commandLine;
    if (case_->count() > 0) layer.keywordCase = config::CaseFromName(caseName_);
    if (dialect_->count() > 0) layer.dialect = DialectFromName(dialectName_);
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
      if (switches_[i]->count() > 0)
        layer.switches[config::SwitchIndex(kSwitches[i].name)] = given_.*kSwitches[i].Field();
    }
    if (keepBlanks_->count() > 0) layer.keepBlanks = given_.keepBlanks;
    if (include_->count() > 0) layer.include = includes_;
  }

  void TakeConfigChoice() {
    // The two flags exclude each other, so at most one of these lines applies; with neither, the
    // initial choice of RunOptions stands.
    if (configFile_->count() > 0) options_.configChoice = ConfigChoice::Named;
    if (noConfig_->count() > 0) options_.configChoice = ConfigChoice::None;
    options_.printConfig = printConfig_->count() > 0;
  }

  void AddModeFlags() {
    output_ = app_.add_option("-o,--output", options_.outputFile,
                              "write the result of the one input to FILE (default: standard output)")
                  ->type_name("FILE")
                  ->group("Modes");
    inPlace_ =
        app_.add_flag("-i,--in-place")->description("rewrite each file whose result differs (default: off)");
    check_ = app_.add_flag("--check")->description(
        "print the files whose result differs; write nothing; with --diff, "
        "the diff (default: off)");
    diff_ = app_.add_flag("--diff")->description(
        "print a unified diff of each file whose result differs (default: off)");
    // With 0 to 1 values the flag may stand alone, and a plain word right after it is its PATH and
    // not an input.
    printConfig_ = app_.add_option("--print-config", options_.printConfigPath,
                                   "print the settings in force for PATH as a configuration file, and exit "
                                   "(default PATH: the working directory)")
                       ->type_name("[PATH]")
                       ->expected(0, 1);
    verifyWith_ = app_.add_option("--verify-with", verifyWithText_,
                                  "with -i, --check or --diff, run CMD on each file before and after its "
                                  "conversion and leave it alone when what CMD writes differs; CMD's words "
                                  "hold {input} and {output} (default: none)")
                      ->type_name("CMD")
                      ->group("Modes");
    verifyTimeout_ = app_.add_option("--verify-timeout", verifyTimeoutText_,
                                     "the time CMD may take, in seconds (default: 30)")
                         ->type_name("N")
                         ->group("Modes");
    // --verify-with and --verify-timeout stay out of this list because they accompany a mode and
    // do not choose one.
    const std::array modes{output_, inPlace_, check_, diff_, printConfig_};
    // Of the ten pairs among the five modes nine exclude each other, so CLI11 itself refuses, for
    // example, -i with --check. A new mode has to join the array to be covered.
    for (CLI::Option* mode : modes) {
      mode->group("Modes");
      for (CLI::Option* other : modes) {
        // --check and --diff together show the diff and report differences, as --diff alone does.
        const bool checkAndDiff = (mode == check_ && other == diff_) || (mode == diff_ && other == check_);
        if (other != mode && !checkAndDiff) mode->excludes(other);
      }
    }
  }

  void AddInputFlags() {
    app_.add_option("PATH", options_.paths, "files and directories; none or \"-\": standard input")
        ->type_name("")
        ->group("Files");
    // Without allow_extra_args(false) an option bound to a vector would also swallow the words
    // after its value: in "--include GLOB src" the folder src would become a second pattern. The
    // other repeatable options below need it for the same reason.
    include_ = app_.add_option("--include", includes_,
                               "in directories, take files named GLOB, repeatable "
                               "(default: *.asm *.z80 *.a80 *.s *.inc *.mac *.src, any case)")
                   ->type_name("GLOB")
                   ->allow_extra_args(false)
                   ->group("Files");
    app_.add_option("--lines", linesText_,
                    "convert only lines A to B (from 1, both included), repeatable; every other line "
                    "stays byte for byte (default: every line)")
        ->type_name("A:B")
        ->allow_extra_args(false)
        ->group("Files");
    // Registered for the help and the suggestions only: Parse removes the flag before CLI11 runs,
    // so changedHelp_ is not read for a result.
    app_.add_option("--changed", changedHelp_,
                    "convert only the lines that differ from git's index, or with --changed=REV "
                    "from REV (a commit, HEAD, a branch), in files inside a git work tree "
                    "(default: off" +
                        std::string(kWithoutGit) + ")")
        ->type_name("")
        ->expected(0, 1)
        ->group("Files");
    app_.add_option("--exclude", options_.excludes,
                    "skip the files that GLOB matches, walked or named: relative to the directory "
                    "(vendor), as shown (src/vendor), a folder above (build), or a folder with all "
                    "below it (vendor/), repeatable (default: none)")
        ->type_name("GLOB")
        ->allow_extra_args(false)
        ->group("Files");
    noIgnore_ = app_.add_flag("--no-ignore")
                    ->description("in a git work tree, walk the files git ignores too (default: off" +
                                  std::string(kWithoutGit) + ")")
                    ->group("Files");
    configFile_ = app_.add_option("--config", options_.configFile,
                                  "use FILE for every input, no search (default: the nearest "
                                  "declank.toml or .declank.toml in the input's folder or above, "
                                  "up to the project root)")
                      ->type_name("FILE")
                      ->group("Files");
    noConfig_ =
        app_.add_flag("--no-config")->description("use no configuration file (default: off)")->group("Files");
    configFile_->excludes(noConfig_);
    noConfig_->excludes(configFile_);
    app_.add_option("--stdin-filename", options_.stdinFilename,
                    "take standard input to be PATH: for its configuration file, "
                    "its exclude patterns and in messages (default: none)")
        ->type_name("PATH")
        ->group("Files");
    // The count stays out of the text: the manual page is made from it on the build machine.
    jobs_ =
        app_.add_option("-j,--jobs", jobsText_, "convert N files at a time (default: the number of cores)")
            ->type_name("N")
            ->group("Files");
  }

  void AddRunFlags() {
    app_.add_flag("-q,--quiet", options_.quiet,
                  "print nothing but errors and, without a mode, the converted text (default: off)")
        ->group("Output");
    app_.add_flag("-v,--verbose", options_.verbose,
                  "with -i, --check or --diff, name each file rewritten (or that would be) and end with a "
                  "count, on standard error (default: off)")
        ->group("Output");
    color_ = app_.add_option(
                     "--color", colorName_,
                     "colour the diff of --diff: auto on a terminal unless NO_COLOR is set (default: auto)")
                 ->type_name("auto|always|never")
                 ->group("Output");
    // progressShown_ alone cannot tell "--no-progress" from no flag at all; ChosenMode asks
    // count() first.
    progress_ =
        app_.add_flag("--progress,!--no-progress", progressShown_,
                      "show a progress line on standard error (default: on a terminal, for a long run)")
            ->group("Output");
    app_.set_help_flag("-h,--help", "print this help and exit")->group("Output");
    app_.set_version_flag("-V,--version", std::string("declank ") + DECLANK_VERSION,
                          "print the version and exit");
    app_.get_version_ptr()->description("print the version and exit")->group("Output");
  }

  // Also settles the progress choice, which stays as RunOptions has it when neither form of the
  // flag was given.
  OutputMode ChosenMode() {
    if (progress_->count() > 0) options_.progress = progressShown_ ? ProgressChoice::On : ProgressChoice::Off;
    if (output_->count() > 0) return OutputMode::OutputFile;
    if (inPlace_->count() > 0) return OutputMode::InPlace;
    // --diff has to be asked before --check: they are the one pair that may be given together, and
    // then the diff is wanted. The order of the other tests does not matter, since those modes
    // exclude each other.
    if (diff_->count() > 0) return OutputMode::Diff;
    if (check_->count() > 0) return OutputMode::Check;
    return OutputMode::Stdout;
  }

  // The exit statuses are written out by hand, not taken from the kExit constants, so a change
  // there has to be repeated here.
  static std::string HelpFooter() {
    return "\n"
           "White space: without --tidy, each tab becomes one space and each blank stays\n"
           "one, so a tab-aligned file comes out single-spaced; --keep-blanks keeps tabs\n"
           "as they are; --tidy lays out columns.\n"
           "\n"
           "Exit status: 0 done, nothing differs; 1 --check or --diff found differences;\n"
           "2 usage error or bad configuration file; 3 a file could not be read or written,\n"
           "or is no text; 4 --verify-with left a file alone or could not judge it (the\n"
           "larger wins); 128 + N stopped by signal N (130 for Ctrl-C).\n"
           "\n"
           "Protected lines: \"; declank: off\" ... \"; declank: on\" (or \"//\"), and\n"
           "\"; declank: skip-file\" in the first 20 lines, leave those lines as they are.\n";
  }

  // Owns the options; the raw CLI::Option pointers below point into it and stay valid as long as
  // it lives.
  CLI::App app_;
  RunOptions options_;
  // Receives the on/off flags while CLI11 parses; only members whose flag was given are copied to
  // options_.commandLine.
  ConversionOptions given_;
  // Starts as the name of the default case, so it holds a valid word even when --case is not
  // given.
  std::string caseName_;
  std::vector<std::string> includes_;
  std::vector<std::string> linesText_;
  CLI::Option* case_ = nullptr;
  std::string dialectName_;
  CLI::Option* dialect_ = nullptr;
  // Same index as kSwitches.
  std::array<CLI::Option*, kSwitches.size()> switches_{};
  CLI::Option* keepBlanks_ = nullptr;
  std::array<CLI::Option*, kNumbers.size()> numbers_{};
  // Same index as kNumbers; the text stays empty for a flag that was not given.
  std::array<std::string, kNumbers.size()> numberTexts_;
  CLI::Option* include_ = nullptr;
  std::string changedHelp_;  // --changed is read before CLI11 parses
  CLI::Option* verifyWith_ = nullptr;
  std::string verifyWithText_;
  CLI::Option* verifyTimeout_ = nullptr;
  std::string verifyTimeoutText_;
  CLI::Option* noIgnore_ = nullptr;
  CLI::Option* configFile_ = nullptr;
  CLI::Option* noConfig_ = nullptr;
  CLI::Option* printConfig_ = nullptr;
  CLI::Option* output_ = nullptr;
  CLI::Option* inPlace_ = nullptr;
  CLI::Option* check_ = nullptr;
  CLI::Option* diff_ = nullptr;
  CLI::Option* progress_ = nullptr;
  bool progressShown_ = false;
  CLI::Option* jobs_ = nullptr;
  std::string jobsText_;
  CLI::Option* color_ = nullptr;
  std::string colorName_;
};

}  // namespace

// An explicit choice ignores both the terminal and NO_COLOR. For Auto, a variable that is set but
// empty counts as not set: a terminal with "" gets colour, with "1" it does not.
bool UseColor(ColorChoice choice, bool standardOutputIsTerminal, const char* noColor) {
  if (choice != ColorChoice::Auto) return choice == ColorChoice::Always;
  return standardOutputIsTerminal && (noColor == nullptr || *noColor == '\0');
}

// The reason may come from CLI11 or quote the user's own words, so it passes through OneLine to
// keep the message to a single line.
EarlyExit UsageError(const std::string& reason) {
  return EarlyExit{kExitUsage, {}, "declank: " + OneLine(reason) + " (see --help)\n"};
}

// The parser lives only for this call; Parse returns a copy of its options, not a reference into
// it.
std::variant<RunOptions, EarlyExit> ParseCommandLine(int argc, const char* const* argv, unsigned cores) {
  return CommandLineParser(cores).Parse(argc, argv);
}

}  // namespace declank::cli
