/*
 * Checks how configuration text becomes settings or a one-line error with its place, how layers of
 * settings merge, which paths the exclude patterns match, and whether written configuration text
 * reads back unchanged. Most tests parse text from memory under the made-up path
 * "/p/declank.toml", which supplies both the folder and the prefix of the error messages. Parsed
 * text then goes through ApplyTo onto default options, so a test sees what a setting does as well
 * as whether it was set. Error tests compare whole messages, so wording, line and column are all
 * part of what is checked.
 */
#include "config/ConfigFile.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace declank::config {
namespace {

// For text that should parse. An error is recorded as a non-fatal failure with its message, and a
// default ConfigFile is returned, so the caller's remaining checks still run.
ConfigFile Parsed(std::string_view text) {
  ConfigResult result = ParseConfig(text, "/p/declank.toml");
  if (const auto* error = std::get_if<ConfigError>(&result)) ADD_FAILURE() << error->Message();
  return std::get_if<ConfigFile>(&result) ? std::get<ConfigFile>(result) : ConfigFile{};
}

// For text that should be refused. Text that parses gives "(parsed)", which matches no expected
// message, so a missing error shows up as an ordinary mismatch.
std::string ErrorOf(std::string_view text) {
  const ConfigResult result = ParseConfig(text, "/p/declank.toml");
  return std::holds_alternative<ConfigError>(result) ? std::get<ConfigError>(result).Message() : "(parsed)";
}

// Starts from default options, so a setting left unset shows as its default in the result.
ConversionOptions Applied(const Settings& settings) {
  ConversionOptions options;
  settings.ApplyTo(options);
  return options;
}

TEST(ConfigFile, EmptyFileKeepsEveryDefault) {
  const ConfigFile file = Parsed("");
  EXPECT_EQ(Applied(file.settings), ConversionOptions{});
  // The lists stay unset, which differs from set but empty: the caller can still tell that the
  // file said nothing about them.
  EXPECT_FALSE(file.settings.include);
  EXPECT_FALSE(file.settings.exclude);
  EXPECT_EQ(file.folder, "/p");
}

TEST(ConfigFile, EveryKeySetsItsOption) {
  const ConfigFile file = Parsed(
      "case = \"upper\"\ndialect = \"sdas\"\nhex = false\noctal = false\nbin = false\nall-to-hex = true\nstrip-dots = false\n"
      "fix-colons = true\nstrip-comments = true\ntidy = true\ntab-operands = true\n"
      "include = [\"*.asm\"]\nexclude = [\"vendor\", \"*/gen_*\"]\n");
  ConversionOptions expected;
  // Lower-casing is on by default, so case = "upper" has to clear this flag as well as set the
  // other one.
  expected.cbTokensToLowerCase = false;
  expected.cbTokensToUpperCase = true;
  expected.cbAlterHex = expected.cbAlterOctal = expected.cbAlterBin = expected.cbStripSpuriousDPs = false;
  expected.cbAllToHex = expected.cbFixColons = expected.cbStripLineComments = true;
  expected.dialect = TDialect::Sdas;
  expected.cbTidyText = expected.cbTabOperands = true;
  EXPECT_EQ(Applied(file.settings), expected);
  EXPECT_EQ(file.settings.include, std::vector<std::string>{"*.asm"});
  // The extra parentheses keep the comma inside the braces from being read by the preprocessor as
  // a separator between macro arguments.
  EXPECT_EQ(file.settings.exclude, (std::vector<std::string>{"vendor", "*/gen_*"}));
}

// One key drives two flags: "lower" and "upper" each set one and clear the other, and "keep"
// clears both.
TEST(ConfigFile, CaseNames) {
  const struct {
    std::string_view name;
    bool lower, upper;
  } cases[] = {{"lower", true, false}, {"upper", false, true}, {"keep", false, false}};
  for (const auto& c : cases) {
    const ConversionOptions options = Applied(Parsed("case = \"" + std::string(c.name) + "\"").settings);
    EXPECT_EQ(options.cbTokensToLowerCase, c.lower) << c.name;
    EXPECT_EQ(options.cbTokensToUpperCase, c.upper) << c.name;
    // Goes the other way, from the pair of flags back to the name, so the two mappings cannot
    // drift apart.
    EXPECT_EQ(CaseName(CaseOf(options)), c.name);
  }
}

// Lines and columns count from 1. A value of the wrong type is placed at the value and an unknown
// key at the key: in "hex = \"yes\"" the value starts at column 7. A missing value is placed where
// it should have begun, so "tidy = " followed by a line break gives column 8. A syntax error comes
// before an unknown key: "hux = fal" is reported for its value, at column 10, and not for "hux".
TEST(ConfigFile, BadFilesNameTheirPlaceAndReason) {
  const struct {
    std::string_view text;
    std::string_view message;
  } cases[] = {
      {"tidy = \n", "/p/declank.toml:1:8: expected a value after \"=\""},
      {"tidy = true\ntidy = false\n", "/p/declank.toml:2:8: a key set twice"},
      {"tidyy = true\n", "/p/declank.toml:1:1: unknown key \"tidyy\"; did you mean \"tidy\"?"},
      {"hex = true\n  all_to_hex = true\n", "/p/declank.toml:2:3: unknown key \"all_to_hex\"; did you mean \"all-to-hex\"?"},
      {"[tidy]\n", "/p/declank.toml:1:1: tidy: expected true or false, got a table"},
      {"hex = \"yes\"\n", "/p/declank.toml:1:7: hex: expected true or false, got a string"},
      {"bin = 1\n", "/p/declank.toml:1:7: bin: expected true or false, got an integer"},
      {"case = \"title\"\n", "/p/declank.toml:1:8: case: expected \"lower\", \"upper\" or \"keep\", got \"title\""},
      {"case = true\n", "/p/declank.toml:1:8: case: expected \"lower\", \"upper\" or \"keep\", got a boolean"},
      {"dialect = \"sdcc\"\n", "/p/declank.toml:1:11: dialect: expected \"classic\", \"z80asm\", \"pasmo\", \"sjasmplus\", \"rasm\", \"maxam\", \"wla-dx\", \"spasm\", \"tasm\", \"zmac\", \"m80\", \"sdas\" or \"gas\", got \"sdcc\""},
      {"dialect = 1\n", "/p/declank.toml:1:11: dialect: expected \"classic\", \"z80asm\", \"pasmo\", \"sjasmplus\", \"rasm\", \"maxam\", \"wla-dx\", \"spasm\", \"tasm\", \"zmac\", \"m80\", \"sdas\" or \"gas\", got an integer"},
      {"dialekt = \"gas\"\n", "/p/declank.toml:1:1: unknown key \"dialekt\"; did you mean \"dialect\"?"},
      {"include = \"*.asm\"\n", "/p/declank.toml:1:11: include: expected an array of glob patterns, got a string"},
      {"include = []\n", "/p/declank.toml:1:11: include: needs at least one pattern"},
      {"exclude = [\"a\", 2]\n",
       "/p/declank.toml:1:17: exclude: expected an array of glob patterns (strings), got an integer"},
      {"exclude = [\"\"]\n", "/p/declank.toml:1:12: exclude: a pattern cannot be empty"},
      {"verify-with = 1\n", "/p/declank.toml:1:15: verify-with: expected a command (\"pasmo --bin {input} {output}\"), got an integer"},
      {"verify-with = \" \"\n", "/p/declank.toml:1:15: verify-with: expected a command (\"pasmo --bin {input} {output}\"), got an empty one"},
      // One line, whatever the file holds.
      {"hux = fal\n", "/p/declank.toml:1:10: expected true or false (in lower case)"},
      {"\"a\\nb\\u0001\" = 1\n", "/p/declank.toml:1:1: unknown key \"a\\nb\\x01\""},
      // The first problem in the file's order, not the keys' order.
      {"zzz = 1\naaa = 2\n", "/p/declank.toml:1:1: unknown key \"zzz\""},
      // A suggestion only within two edits; a table is named as one.
      {"jobs = 4\n", "/p/declank.toml:1:1: unknown key \"jobs\""},
      {"octl = true\n", "/p/declank.toml:1:1: unknown key \"octl\"; did you mean \"octal\"?"},
      {"[section]\n", "/p/declank.toml:1:2: unknown table \"section\""},
      // The parser's complaints in the tool's words.
      {"tidy = tru\n", "/p/declank.toml:1:11: expected true or false (in lower case)"},
      {"case = upper\n", "/p/declank.toml:1:8: not a value; a word needs quotes (\"upper\")"},
      {"case = \"upper\n", "/p/declank.toml:1:14: a string that does not end on its line"},
      {"tidy\n", "/p/declank.toml:1:5: expected \"=\" and a value after the key"},
      {"include = [\"a\" \"b\"]\n", "/p/declank.toml:1:16: an array that does not end with \"]\", or lacks a \",\" between its values"},
      {"[case\n", "/p/declank.toml:1:6: a table header that does not end with \"]\""},
      {"case = \"a\" x\n", "/p/declank.toml:1:12: more after the value; one key = value a line"},
      {"= 3\n", "/p/declank.toml:1:1: not a key = value line, a table header or a comment"},
  };
  // The input is streamed as the label, since many cases differ by only a few characters.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// Adds no separator of its own; callers put it in the part. Repeated("a.", 63) + "a" is thus a key
// of 64 parts joined by 63 dots.
std::string Repeated(std::string_view part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

// Bounds that keep a hostile file from the parser's recursion: each is met before the parser runs, at
// the place it is crossed; strings and comments do not count.
TEST(ConfigFile, HostileFilesAreRefusedAtTheBoundTheyCross) {
  // Long enough to need cutting in the message, yet under the limit of 1048576 bytes, so the file
  // gets as far as the unknown-key check.
  const std::string longName = Repeated("k", 500000);
  const struct {
    // Owning strings, because the cases are built by concatenation: a string_view would point into
    // a temporary that is gone before the loop reads it.
    std::string text;
    // The column is that of the character that crosses the bound. In "a.a.a..." the 64th dot would
    // start part 65 and stands at column 2 * 64 = 128; a "[" in front makes it 129. In "x =
    // [[[..." four characters precede the brackets, so the 65th is at column 69. Keys of exactly
    // 64 parts and arrays exactly 64 deep pass the bound and fail later, as unknown names. Echoed
    // names are cut at 200 bytes, which is 100 characters of two bytes each.
    std::string message;
  } cases[] = {
      {Repeated("a.", 49999) + "a = 1\n", "/p/declank.toml:1:128: a key has more than 64 dotted parts"},
      {"hex = true\n[" + Repeated("t.", 30000) + "t]\n", "/p/declank.toml:2:129: a key has more than 64 dotted parts"},
      {"x = {" + Repeated("a . ", 70) + "b = 1}\n", "/p/declank.toml:1:260: a key has more than 64 dotted parts"},
      {Repeated("a.", 63) + "a = 1\n", "/p/declank.toml:1:1: unknown table \"a\""},
      {"x = " + Repeated("[", 100000), "/p/declank.toml:1:69: tables and arrays nest more than 64 deep"},
      {"x = " + Repeated("{a = ", 65) + "1" + Repeated("}", 65) + "\n", "/p/declank.toml:1:325: tables and arrays nest more than 64 deep"},
      {"x = " + Repeated("[", 64) + Repeated("]", 64) + "\n", "/p/declank.toml:1:1: unknown key \"x\"; did you mean \"hex\"?"},
      {"# " + Repeated("x", 1 << 20), "/p/declank.toml:1:1048577: the file is larger than 1048576 bytes"},
      {Repeated("#\n", 1 << 19) + "x", "/p/declank.toml:524289:1: the file is larger than 1048576 bytes"},
      // Dots and brackets in strings and comments are no keys.
      {"\"" + Repeated("a.[{", 100) + "\" = 1\n", "/p/declank.toml:1:1: unknown key \"" + Repeated("a.[{", 50) + "...\""},
      {"'" + Repeated("a.[", 100) + "' = 1\n", "/p/declank.toml:1:1: unknown key \"" + Repeated("a.[", 66) + "a....\""},
      {"x = \"\"\"\n" + Repeated("a.\\\"\n", 100) + "\"\"\"\n", "/p/declank.toml:1:1: unknown key \"x\"; did you mean \"hex\"?"},
      {"x = '''" + Repeated("a.[\n", 100) + "'''\n", "/p/declank.toml:1:1: unknown key \"x\"; did you mean \"hex\"?"},
      {"hex = true # " + Repeated("a.[", 100) + "\nx = 1\n", "/p/declank.toml:2:1: unknown key \"x\"; did you mean \"hex\"?"},
      // An echoed value is cut to a readable length.
      {"\"" + longName + "\" = 1\n", "/p/declank.toml:1:1: unknown key \"" + longName.substr(0, 200) + "...\""},
      {"\"" + Repeated("\u00e9", 150) + "\" = 1\n", "/p/declank.toml:1:1: unknown key \"" + Repeated("\u00e9", 100) + "...\""},
  };
  // Only the first 80 characters label a failure, as some of these inputs are over a megabyte. A
  // shorter text is taken whole.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text.substr(0, 80);
}

// Settings merge field by field: a field set in the upper layer wins, and an unset one lets the
// lower layer show through.
TEST(ConfigFile, LaterLayersWin) {
  Settings file;
  file.switches[SwitchIndex("tidy")] = true;
  file.keywordCase = KeywordCase::Upper;
  file.exclude = std::vector<std::string>{"vendor"};
  file.dialect = TDialect::Gas;
  Settings commandLine;
  // False is a set value here, unlike an unset switch, so it must override the file's true.
  commandLine.switches[SwitchIndex("tidy")] = false;
  commandLine.include = std::vector<std::string>{"*.z80"};
  // The object Over is called on is the upper layer and its argument the lower one; swapping them
  // would let the file beat the command line.
  const Settings merged = commandLine.Over(file);
  const ConversionOptions options = Applied(merged);
  EXPECT_FALSE(options.cbTidyText);
  EXPECT_TRUE(options.cbTokensToUpperCase);
  EXPECT_EQ(merged.include, std::vector<std::string>{"*.z80"});
  EXPECT_EQ(merged.exclude, std::vector<std::string>{"vendor"});
  EXPECT_EQ(options.dialect, TDialect::Gas);
  // Classic is also the default, so this shows that a dialect explicitly set to the default still
  // overrides the file's Gas.
  commandLine.dialect = TDialect::Classic;
  EXPECT_EQ(Applied(commandLine.Over(file)).dialect, TDialect::Classic);
}

TEST(ConfigFile, ExcludePatternsAreRelativeToTheFilesFolder) {
  const ConfigFile file = Parsed("exclude = [\"vendor\", \"*/gen_*\", \"top.asm\"]");
  const struct {
    std::string_view path;
    bool excluded;
  } cases[] = {
      {"/p/vendor", true},           {"/p/vendor/a.asm", true},   {"/p/vendor/deep/a.asm", true},
      {"/p/src/vendor/a.asm", false}, {"/p/src/gen_x.asm", true}, {"/p/gen_x.asm", false},
      {"/p/top.asm", true},          {"/p/TOP.ASM", true},        {"/p/src/top.asm", false},
      {"/elsewhere/vendor/a.asm", false}, {"/p", false},
  };
  for (const auto& c : cases) EXPECT_EQ(file.Excludes(c.path), c.excluded) << c.path;
}

TEST(ConfigFile, FormattedConfigReadsBackAsTheSameSettings) {
  ConversionOptions options;
  // Keep turns both case flags off, so the round trip cannot succeed by falling back to the
  // default lower case.
  SetCase(KeywordCase::Keep, options);
  options.cbTidyText = true;
  options.cbAlterOctal = false;
  options.dialect = TDialect::WlaDx;
  // The quote and the backslash must be escaped when written as a TOML string; a bare quote would
  // end the string early and the text would not parse back.
  const std::vector<std::string> include{"*.asm", "we\"ird\\*.z80"};
  const std::vector<std::string> exclude{"vendor"};
  const std::string verifyWith = "sh -c 'pasmo --bin \"{input}\" {output}'";
  // The true argument has the dialect written as a real key; with false it appears only in a
  // comment.
  const std::string text = FormatConfig(options, true, include, exclude, verifyWith, "from the test");
  EXPECT_TRUE(text.starts_with("# from the test\ncase = \"keep\"\nhex = true\n")) << text;
  // The leading line break ties the match to the start of a line, so a commented-out dialect would
  // not count.
  EXPECT_NE(text.find("\ndialect = \"wla-dx\"\n"), std::string::npos) << text;
  const ConfigFile file = Parsed(text);
  EXPECT_EQ(Applied(file.settings), options);
  EXPECT_EQ(file.settings.dialect, TDialect::WlaDx);
  EXPECT_EQ(file.settings.include, include);
  EXPECT_EQ(file.settings.exclude, exclude);
  EXPECT_EQ(file.settings.verifyWith, verifyWith);
}

TEST(ConfigFile, FormattedConfigSetsEveryKey) {
  const std::string text = FormatConfig(ConversionOptions{}, true, DefaultIncludes(), {}, {}, "defaults");
  const ConfigFile file = Parsed(text);
  EXPECT_TRUE(file.settings.keywordCase);
  EXPECT_EQ(file.settings.dialect, TDialect::Classic);
  // Asks whether each switch is present, not whether it is on: one written as false passes too.
  for (const auto& value : file.settings.switches) EXPECT_TRUE(value);
  EXPECT_EQ(file.settings.include, DefaultIncludes());
  // An empty exclude list is written out and reads back as set but empty, not as unset.
  EXPECT_EQ(file.settings.exclude, std::vector<std::string>{});
}

// An unset dialect differs from "classic": a file that looks like another assembler's is then left
// alone. So the written file keeps it unset, and shows it in a comment.
TEST(ConfigFile, FormattedConfigKeepsAnUnsetDialectUnset) {
  const std::string text = FormatConfig(ConversionOptions{}, false, DefaultIncludes(), {}, {}, "defaults");
  // The "#" right after the line break proves that the line is a comment, and the parse below
  // confirms that it sets nothing.
  EXPECT_NE(text.find("\n# dialect = \"classic\" (unset"), std::string::npos) << text;
  EXPECT_FALSE(Parsed(text).settings.dialect);
}

TEST(ConfigFile, ReadErrorsNameTheFile) {
  const ConfigResult result = ReadConfig("/nonexistent/declank.toml");
  // Fatal on purpose: std::get on the wrong alternative would throw instead of giving a readable
  // failure.
  ASSERT_TRUE(std::holds_alternative<ConfigError>(result));
  // A read error has no line or column, only the path and the system's text for a missing file.
  EXPECT_EQ(std::get<ConfigError>(result).Message(), "/nonexistent/declank.toml: No such file or directory");
}

}  // namespace
}  // namespace declank::config
