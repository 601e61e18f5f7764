/*
 * Pins down how settings are stored as text in a registry-style file and read back through a chain
 * of keys. Writes go to the full key, made of base, version and section; reads try that key first,
 * then the section key, the version key and the bare base, and end at the caller's default. The
 * tests run against a real file store set up by the fixture, and several compare or parse the
 * file's bytes, so the key layout, the number format and the escaping are all fixed here.
 * StoreUnder plants values in keys that the registry's own writes do not reach.
 */
#include "settings/HalvekRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "settings/RegFile.h"

namespace declank {
namespace {

constexpr std::string_view kVersion = "v1.00";
constexpr std::string_view kSection = "App";
// A default that no test stores, so getting it back proves that the read fell through.
constexpr std::int64_t kSentinel = 4711;

TEST(SettingsKeyTest, BuildsTheFourKeysOfTheProgram) {
  EXPECT_EQ(FullSettingsKey(SettingsBase, kVersion, kSection), "software\\Halvek\\Declank Z80\\_v1.00\\_users\\App");
  EXPECT_EQ(SectionSettingsKey(SettingsBase, kSection), "software\\Halvek\\Declank Z80\\_users\\App");
  EXPECT_EQ(VersionSettingsKey(SettingsBase, kVersion), "software\\Halvek\\Declank Z80\\_v1.00");
}

// An empty part takes its prefix with it: no version drops the whole "_v1.00" step, and no section
// drops "_users" as well. Only an empty base gets a replacement, "software\dummy\dummy".
TEST(SettingsKeyTest, EmptyPartsAreLeftOutAndAnEmptyBaseIsReplaced) {
  EXPECT_EQ(FullSettingsKey("", kVersion, kSection), "software\\dummy\\dummy\\_v1.00\\_users\\App");
  EXPECT_EQ(SectionSettingsKey("", kSection), "software\\dummy\\dummy\\_users\\App");
  EXPECT_EQ(VersionSettingsKey("", kVersion), "software\\dummy\\dummy\\_v1.00");
  EXPECT_EQ(FullSettingsKey(SettingsBase, "", kSection), "software\\Halvek\\Declank Z80\\_users\\App");
  EXPECT_EQ(FullSettingsKey(SettingsBase, kVersion, ""), "software\\Halvek\\Declank Z80\\_v1.00");
  EXPECT_EQ(FullSettingsKey("", "", ""), "software\\dummy\\dummy");
}

// Negative numbers are stored as their 64-bit pattern: -8 is 2^64 - 8, hence fifteen F digits and
// an 8. The width is fixed at sixteen digits, so 100 (hex 64) gets fourteen leading zeros.
TEST(SettingsIntTest, EncodesSixteenUpperCaseDigitsOfTheTwosComplement) {
  EXPECT_EQ(EncodeSettingInt(100), "$0000000000000064");
  EXPECT_EQ(EncodeSettingInt(-8), "$FFFFFFFFFFFFFFF8");
  EXPECT_EQ(EncodeSettingInt(-1), "$FFFFFFFFFFFFFFFF");
  EXPECT_EQ(EncodeSettingInt(std::numeric_limits<std::int64_t>::min()), "$8000000000000000");
}

class HalvekRegistryTest : public SettingsFixture {
protected:
  // Writes straight into the store, past the registry's key building, so a test can choose which
  // step of the fallback chain holds a value.
  void StoreUnder(std::string_view key, std::string_view name, std::string_view value) {
    hive_.CreateKey(key)->WriteString(name, value);
  }

  // Must stay declared before registry_, which is built from it; members are initialised in
  // declaration order.
  RegFile hive_{RegFile::DefaultPath()};
  HalvekRegistry registry_{hive_};
};

TEST_F(HalvekRegistryTest, MissingValuesGiveTheDefault) {
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "none", kSection), "none");
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "FormLeft", kSentinel, kSection), kSentinel);
  EXPECT_TRUE(registry_.ReadSettingBool(SettingsBase, kVersion, "cbAlterHex", true, kSection));
  EXPECT_FALSE(registry_.ReadSettingBool(SettingsBase, kVersion, "cbAlterHex", false, kSection));
  // Reading must not create the store as a side effect.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(HalvekRegistryTest, WritesGoUnderTheFullKeyOnly) {
  registry_.WriteSettingInt(SettingsBase, kVersion, "FormLeft", -8, kSection);
  registry_.WriteSettingBool(SettingsBase, kVersion, "cbAlterHex", true, kSection);
  registry_.WriteSettingString(SettingsBase, kVersion, "OpenDialog1", "/src/a.asm", kSection);
  // Comparing the whole file shows that no fallback key was written too. It also fixes true as -1,
  // with all 64 bits set, and the values in the order they were first written.
  EXPECT_EQ(ReadBytes(File()),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
            "\"FormLeft\"=\"$FFFFFFFFFFFFFFF8\"\n"
            "\"cbAlterHex\"=\"$FFFFFFFFFFFFFFFF\"\n"
            "\"OpenDialog1\"=\"/src/a.asm\"\n\n");
}

TEST_F(HalvekRegistryTest, IntegersAndBooleansReadBackUnchanged) {
  for (const std::int64_t value : {std::int64_t{0}, std::int64_t{100}, std::int64_t{-8},
                                   std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    registry_.WriteSettingInt(SettingsBase, kVersion, "FormLeft", value, kSection);
    EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "FormLeft", kSentinel, kSection), value);
  }
  for (const bool value : {true, false}) {
    registry_.WriteSettingBool(SettingsBase, kVersion, "cbTidyText", value, kSection);
    // The default is the opposite of the stored value, so a read that missed it would fail.
    EXPECT_EQ(registry_.ReadSettingBool(SettingsBase, kVersion, "cbTidyText", !value, kSection), value);
  }
}

TEST_F(HalvekRegistryTest, FallsBackThroughSectionVersionAndBaseKeys) {
  StoreUnder(SectionSettingsKey(SettingsBase, kSection), "OnlyInSection", "section");
  StoreUnder(VersionSettingsKey(SettingsBase, kVersion), "OnlyInVersion", "version");
  StoreUnder(SettingsBase, "OnlyInBase", "base");
  // "Everywhere" gets a different text in each key, so a wrong result names the key it came from.
  for (const std::string& key : {SectionSettingsKey(SettingsBase, kSection), VersionSettingsKey(SettingsBase, kVersion),
                                 std::string(SettingsBase)}) {
    StoreUnder(key, "Everywhere", "fallback " + key);
  }
  StoreUnder(FullSettingsKey(SettingsBase, kVersion, kSection), "Everywhere", "full");

  const auto read = [&](std::string_view name) {
    return registry_.ReadSettingString(SettingsBase, kVersion, name, "default", kSection);
  };
  EXPECT_EQ(read("OnlyInSection"), "section");
  EXPECT_EQ(read("OnlyInVersion"), "version");
  EXPECT_EQ(read("OnlyInBase"), "base");
  EXPECT_EQ(read("Everywhere"), "full");
  EXPECT_EQ(read("Nowhere"), "default");
}

// Adds one key at a time, from the weakest up, and reads after each step: the version key hides
// the base, then the section key hides both.
TEST_F(HalvekRegistryTest, SectionKeyWinsOverVersionAndVersionOverBase) {
  StoreUnder(SettingsBase, "Left", "base");
  StoreUnder(VersionSettingsKey(SettingsBase, kVersion), "Left", "version");
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "Left", "", kSection), "version");
  StoreUnder(SectionSettingsKey(SettingsBase, kSection), "Left", "section");
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "Left", "", kSection), "section");
}

// An empty string ends the search, so the text in the base key is not reached. The integer read
// gives the default because an empty text is not a number.
TEST_F(HalvekRegistryTest, AnEmptyValueCountsAsFound) {
  StoreUnder(FullSettingsKey(SettingsBase, kVersion, kSection), "OpenDialog1", "");
  StoreUnder(SettingsBase, "OpenDialog1", "from the base key");
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "default", kSection), "");
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "OpenDialog1", kSentinel, kSection), kSentinel);
}

// Writing and falling back treat an empty base differently. The write goes below
// "software\dummy\dummy", while the last fallback step uses the empty path itself, which is the
// root of the store.
TEST_F(HalvekRegistryTest, AnEmptyBaseWritesUnderTheStandInAndFallsBackToTheRoot) {
  registry_.WriteSettingString("", kVersion, "Name", "stand-in", kSection);
  EXPECT_EQ(registry_.ReadSettingString("software\\dummy\\dummy", kVersion, "Name", "", kSection), "stand-in");
  StoreUnder("", "RootValue", "root");
  EXPECT_EQ(registry_.ReadSettingString("", kVersion, "RootValue", "default", kSection), "root");
}

TEST_F(HalvekRegistryTest, KeyPathsAndValueNamesIgnoreCase) {
  registry_.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 12, kSection);
  EXPECT_EQ(registry_.ReadSettingInt("SOFTWARE\\halvek\\DECLANK z80", "V1.00", "formleft", kSentinel, "app"), 12);
  registry_.WriteSettingInt("SOFTWARE\\halvek\\DECLANK z80", "V1.00", "FORMLEFT", 13, "app");
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "FormLeft", kSentinel, kSection), 13);
  // One section means that the second write, spelled in other case, changed the existing key
  // instead of adding another.
  EXPECT_EQ(ParseRegistryText(ReadBytes(File())).sections.size(), 1u);
}

struct IntRead {
  std::string_view stored;
  std::int64_t expected;
};

// Hex digits are taken as a 64-bit pattern, so sixteen F digits give -1, while decimals must fit
// the signed range: 9223372036854775808 is one too many and gives the default. Leading zeros do
// not count towards the width, so "$0" followed by sixteen F digits is still -1, but "$1" followed
// by sixteen zeros needs a 65th bit and falls back. A leading blank is accepted; a trailing one is
// not.
TEST_F(HalvekRegistryTest, IntegerReadsParseOrFallBack) {
  const std::vector<IntRead> reads = {
      {"$FFFFFFFFFFFFFFFF", -1},
      {"$FFFFFFFFFFFFFFF8", -8},
      {"1", 1},
      {"$1", 1},
      {"0", 0},
      {" 42", 42},
      {"-8", -8},
      {"+8", 8},
      {"0x10", 16},
      {"0X1f", 31},
      {"$ff", 255},
      {"-$8", -8},
      {"abc", kSentinel},
      {"", kSentinel},
      {"$", kSentinel},
      {"0x", kSentinel},
      {"-", kSentinel},
      {"12x", kSentinel},
      {"42 ", kSentinel},
      {"$1G", kSentinel},
      {"$10000000000000000", kSentinel},
      {"$0FFFFFFFFFFFFFFFF", -1},
      {"$00000000000000000001", 1},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", kSentinel},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"-9223372036854775809", kSentinel},
      {"99999999999999999999", kSentinel},
  };
  for (const IntRead& read : reads) {
    SCOPED_TRACE(std::string("stored \"") + std::string(read.stored) + "\"");
    // Stored as a plain string, so the text reaches the parser exactly as listed and not in the
    // encoder's format.
    registry_.WriteSettingString(SettingsBase, kVersion, "FormLeft", read.stored, kSection);
    EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "FormLeft", kSentinel, kSection), read.expected);
  }
}

struct BoolRead {
  std::string_view stored;
  bool defaultValue;
  bool expected;
};

// Where the text is a number, the default is the opposite of the expected result, so the default
// cannot pass for it. Where it is not, the result follows the default, as the two "abc" rows show.
TEST_F(HalvekRegistryTest, BooleanReadsAreTrueForEveryNonZeroNumber) {
  const std::vector<BoolRead> reads = {
      {"$FFFFFFFFFFFFFFFF", false, true}, {"$0000000000000000", true, false}, {"1", false, true},
      {"$1", false, true},                {"-8", false, true},               {"0", true, false},
      {"abc", true, true},                {"abc", false, false},             {"", true, true},
  };
  for (const BoolRead& read : reads) {
    SCOPED_TRACE(std::string("stored \"") + std::string(read.stored) + "\"");
    registry_.WriteSettingString(SettingsBase, kVersion, "cbAlterHex", read.stored, kSection);
    EXPECT_EQ(registry_.ReadSettingBool(SettingsBase, kVersion, "cbAlterHex", read.defaultValue, kSection),
              read.expected);
  }
}

// The store already exists as an object when the file is written, so this relies on the file being
// read at access time. A string read of a dword or binary value throws, but the integer read hides
// the mismatch and gives the default, not the stored 1.
TEST_F(HalvekRegistryTest, AValueOfAnotherTypeFailsAStringReadOnly) {
  WriteBytes(File(),
             "Windows Registry Editor Version 5.00\n\n"
             "[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
             "\"FormLeft\"=dword:00000001\n"
             "\"OpenDialog1\"=hex:41,00\n");
  EXPECT_THROW(registry_.ReadSettingString(SettingsBase, kVersion, "FormLeft", "", kSection), RegistryError);
  EXPECT_THROW(registry_.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "", kSection), RegistryError);
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "FormLeft", kSentinel, kSection), kSentinel);
  EXPECT_TRUE(registry_.ReadSettingBool(SettingsBase, kVersion, "FormLeft", true, kSection));
}

TEST_F(HalvekRegistryTest, AStoreThatCannotBeWrittenIsReportedAndReadsStillFallBack) {
  // A plain file takes the place of a directory on the store's path, so the store can be neither
  // created nor opened. Only the write reports it; reads act as if nothing were stored.
  WriteBytes(Root() / "config", "a file where the directory should be");
  EXPECT_THROW(registry_.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 1, kSection), RegistryError);
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, kVersion, "FormLeft", kSentinel, kSection), kSentinel);
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "none", kSection), "none");
}

// The doubled backslash leaves an empty step in the key path. The write is dropped without an
// exception and no file appears, unlike a bad value name, which throws.
TEST_F(HalvekRegistryTest, AKeyPathThatNamesNoKeySkipsTheWrite) {
  registry_.WriteSettingString("software\\\\broken", kVersion, "Name", "value", kSection);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(HalvekRegistryTest, NamesAndStringsRoundTripWithTheirEscapes) {
  // Each text has something that could upset a line-based format: quotes, backslashes, or the
  // marks that open a section, a comment or the default value. The literal is split before "e"
  // because a hex escape would otherwise swallow that letter as another digit.
  const std::vector<std::string> texts = {
      "C:\\dir\\\"quoted\".asm", "\\", "\"", "trailing backslash\\", "tab\there", "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80",
      "   blanks around   ", "[not a section]", "; not a comment", "=", "@",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    registry_.WriteSettingString(SettingsBase, kVersion, "Value", text, kSection);
    EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "Value", "default", kSection), text);
    registry_.WriteSettingString(SettingsBase, kVersion, text, "named", kSection);
    EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, text, "default", kSection), "named");
  }
  const RegDocument document = ParseRegistryText(ReadBytes(File()));
  EXPECT_EQ(document.damagedLines, 0u);
  // Every text became a value name of its own, and "Value" was overwritten on each pass: 11 + 1 =
  // 12 values.
  EXPECT_EQ(document.sections.at(0).values.size(), texts.size() + 1);
}

TEST_F(HalvekRegistryTest, StringsWithLineBreaksRoundTripAsStringBytes) {
  for (const std::string text : {"two\nlines\r\n", "\n", "Gr\xC3\xBC\xC3\x9F" "e\n\xF0\x9F\x98\x80"}) {
    registry_.WriteSettingString(SettingsBase, kVersion, "OpenDialog1", text, kSection);
    EXPECT_EQ(registry_.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "default", kSection), text);
  }
  // A raw break would cut an entry in two, so a count of zero shows that the breaks were stored in
  // a form the parser reads whole.
  EXPECT_EQ(ParseRegistryText(ReadBytes(File())).damagedLines, 0u);
}

// Line breaks are accepted in a value's text but not in its name, where the write throws.
TEST_F(HalvekRegistryTest, AValueNameWithALineBreakIsRefused) {
  EXPECT_THROW(registry_.WriteSettingString(SettingsBase, kVersion, "two\nlines", "x", kSection), RegistryError);
}

TEST_F(HalvekRegistryTest, BackslashesAndQuotesAreEscapedInTheFile) {
  registry_.WriteSettingString(SettingsBase, kVersion, "a\"b\\c", "C:\\x\\\"y\".asm", kSection);
  // In the file, a"b\c becomes a\"b\\c, and the \" inside the path becomes \\\", with backslash
  // and quote each escaped. The newline in the search text makes sure that the entry ends right
  // after its closing quote.
  EXPECT_NE(ReadBytes(File()).find("\"a\\\"b\\\\c\"=\"C:\\\\x\\\\\\\"y\\\".asm\"\n"), std::string::npos);
}

}  // namespace
}  // namespace declank
