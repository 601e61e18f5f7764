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

constexpr std::string_view Version = "v1.00";
constexpr std::string_view Section = "App";
constexpr std::int64_t Sentinel = 4711;

TEST(SettingsKeyTest, BuildsTheFourKeysOfTheProgram) {
  EXPECT_EQ(FullSettingsKey(SettingsBase, Version, Section), "software\\Halvek\\Declank Z80\\_v1.00\\_users\\App");
  EXPECT_EQ(SectionSettingsKey(SettingsBase, Section), "software\\Halvek\\Declank Z80\\_users\\App");
  EXPECT_EQ(VersionSettingsKey(SettingsBase, Version), "software\\Halvek\\Declank Z80\\_v1.00");
}

TEST(SettingsKeyTest, EmptyPartsAreLeftOutAndAnEmptyBaseIsReplaced) {
  EXPECT_EQ(FullSettingsKey("", Version, Section), "software\\dummy\\dummy\\_v1.00\\_users\\App");
  EXPECT_EQ(SectionSettingsKey("", Section), "software\\dummy\\dummy\\_users\\App");
  EXPECT_EQ(VersionSettingsKey("", Version), "software\\dummy\\dummy\\_v1.00");
  EXPECT_EQ(FullSettingsKey(SettingsBase, "", Section), "software\\Halvek\\Declank Z80\\_users\\App");
  EXPECT_EQ(FullSettingsKey(SettingsBase, Version, ""), "software\\Halvek\\Declank Z80\\_v1.00");
  EXPECT_EQ(FullSettingsKey("", "", ""), "software\\dummy\\dummy");
}

TEST(SettingsIntTest, EncodesSixteenUpperCaseDigitsOfTheTwosComplement) {
  EXPECT_EQ(EncodeSettingInt(100), "$0000000000000064");
  EXPECT_EQ(EncodeSettingInt(-8), "$FFFFFFFFFFFFFFF8");
  EXPECT_EQ(EncodeSettingInt(-1), "$FFFFFFFFFFFFFFFF");
  EXPECT_EQ(EncodeSettingInt(std::numeric_limits<std::int64_t>::min()), "$8000000000000000");
}

class HalvekRegistryTest : public SettingsFixture {
protected:
  void StoreUnder(std::string_view key, std::string_view name, std::string_view value) {
    hive_.CreateKey(key)->WriteString(name, value);
  }

  RegFile hive_{RegFile::DefaultPath()};
  HalvekRegistry registry_{hive_};
};

TEST_F(HalvekRegistryTest, MissingValuesGiveTheDefault) {
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "OpenDialog1", "none", Section), "none");
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "FormLeft", Sentinel, Section), Sentinel);
  EXPECT_TRUE(registry_.ReadSettingBool(SettingsBase, Version, "cbAlterHex", true, Section));
  EXPECT_FALSE(registry_.ReadSettingBool(SettingsBase, Version, "cbAlterHex", false, Section));
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(HalvekRegistryTest, WritesGoUnderTheFullKeyOnly) {
  registry_.WriteSettingInt(SettingsBase, Version, "FormLeft", -8, Section);
  registry_.WriteSettingBool(SettingsBase, Version, "cbAlterHex", true, Section);
  registry_.WriteSettingString(SettingsBase, Version, "OpenDialog1", "/src/a.asm", Section);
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
    registry_.WriteSettingInt(SettingsBase, Version, "FormLeft", value, Section);
    EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "FormLeft", Sentinel, Section), value);
  }
  for (const bool value : {true, false}) {
    registry_.WriteSettingBool(SettingsBase, Version, "cbTidyText", value, Section);
    EXPECT_EQ(registry_.ReadSettingBool(SettingsBase, Version, "cbTidyText", !value, Section), value);
  }
}

TEST_F(HalvekRegistryTest, FallsBackThroughSectionVersionAndBaseKeys) {
  StoreUnder(SectionSettingsKey(SettingsBase, Section), "OnlyInSection", "section");
  StoreUnder(VersionSettingsKey(SettingsBase, Version), "OnlyInVersion", "version");
  StoreUnder(SettingsBase, "OnlyInBase", "base");
  for (const std::string& key : {SectionSettingsKey(SettingsBase, Section), VersionSettingsKey(SettingsBase, Version),
                                 std::string(SettingsBase)}) {
    StoreUnder(key, "Everywhere", "fallback " + key);
  }
  StoreUnder(FullSettingsKey(SettingsBase, Version, Section), "Everywhere", "full");

  const auto read = [&](std::string_view name) {
    return registry_.ReadSettingString(SettingsBase, Version, name, "default", Section);
  };
  EXPECT_EQ(read("OnlyInSection"), "section");
  EXPECT_EQ(read("OnlyInVersion"), "version");
  EXPECT_EQ(read("OnlyInBase"), "base");
  EXPECT_EQ(read("Everywhere"), "full");
  EXPECT_EQ(read("Nowhere"), "default");
}

TEST_F(HalvekRegistryTest, SectionKeyWinsOverVersionAndVersionOverBase) {
  StoreUnder(SettingsBase, "Left", "base");
  StoreUnder(VersionSettingsKey(SettingsBase, Version), "Left", "version");
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "Left", "", Section), "version");
  StoreUnder(SectionSettingsKey(SettingsBase, Section), "Left", "section");
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "Left", "", Section), "section");
}

TEST_F(HalvekRegistryTest, AnEmptyValueCountsAsFound) {
  StoreUnder(FullSettingsKey(SettingsBase, Version, Section), "OpenDialog1", "");
  StoreUnder(SettingsBase, "OpenDialog1", "from the base key");
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "OpenDialog1", "default", Section), "");
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "OpenDialog1", Sentinel, Section), Sentinel);
}

TEST_F(HalvekRegistryTest, AnEmptyBaseWritesUnderTheStandInAndFallsBackToTheRoot) {
  registry_.WriteSettingString("", Version, "Name", "stand-in", Section);
  EXPECT_EQ(registry_.ReadSettingString("software\\dummy\\dummy", Version, "Name", "", Section), "stand-in");
  StoreUnder("", "RootValue", "root");
  EXPECT_EQ(registry_.ReadSettingString("", Version, "RootValue", "default", Section), "root");
}

TEST_F(HalvekRegistryTest, KeyPathsAndValueNamesIgnoreCase) {
  registry_.WriteSettingInt(SettingsBase, Version, "FormLeft", 12, Section);
  EXPECT_EQ(registry_.ReadSettingInt("SOFTWARE\\halvek\\DECLANK z80", "V1.00", "formleft", Sentinel, "app"), 12);
  registry_.WriteSettingInt("SOFTWARE\\halvek\\DECLANK z80", "V1.00", "FORMLEFT", 13, "app");
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "FormLeft", Sentinel, Section), 13);
  EXPECT_EQ(ParseRegistryText(ReadBytes(File())).sections.size(), 1u);
}

struct IntRead {
  std::string_view stored;
  std::int64_t expected;
};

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
      {"abc", Sentinel},
      {"", Sentinel},
      {"$", Sentinel},
      {"0x", Sentinel},
      {"-", Sentinel},
      {"12x", Sentinel},
      {"42 ", Sentinel},
      {"$1G", Sentinel},
      {"$10000000000000000", Sentinel},
      {"$0FFFFFFFFFFFFFFFF", -1},
      {"$00000000000000000001", 1},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", Sentinel},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"-9223372036854775809", Sentinel},
      {"99999999999999999999", Sentinel},
  };
  for (const IntRead& read : reads) {
    SCOPED_TRACE(std::string("stored \"") + std::string(read.stored) + "\"");
    registry_.WriteSettingString(SettingsBase, Version, "FormLeft", read.stored, Section);
    EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "FormLeft", Sentinel, Section), read.expected);
  }
}

struct BoolRead {
  std::string_view stored;
  bool defaultValue;
  bool expected;
};

TEST_F(HalvekRegistryTest, BooleanReadsAreTrueForEveryNonZeroNumber) {
  const std::vector<BoolRead> reads = {
      {"$FFFFFFFFFFFFFFFF", false, true}, {"$0000000000000000", true, false}, {"1", false, true},
      {"$1", false, true},                {"-8", false, true},               {"0", true, false},
      {"abc", true, true},                {"abc", false, false},             {"", true, true},
  };
  for (const BoolRead& read : reads) {
    SCOPED_TRACE(std::string("stored \"") + std::string(read.stored) + "\"");
    registry_.WriteSettingString(SettingsBase, Version, "cbAlterHex", read.stored, Section);
    EXPECT_EQ(registry_.ReadSettingBool(SettingsBase, Version, "cbAlterHex", read.defaultValue, Section),
              read.expected);
  }
}

TEST_F(HalvekRegistryTest, AValueOfAnotherTypeFailsAStringReadOnly) {
  WriteBytes(File(),
             "Windows Registry Editor Version 5.00\n\n"
             "[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
             "\"FormLeft\"=dword:00000001\n"
             "\"OpenDialog1\"=hex:41,00\n");
  EXPECT_THROW(registry_.ReadSettingString(SettingsBase, Version, "FormLeft", "", Section), RegistryError);
  EXPECT_THROW(registry_.ReadSettingString(SettingsBase, Version, "OpenDialog1", "", Section), RegistryError);
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "FormLeft", Sentinel, Section), Sentinel);
  EXPECT_TRUE(registry_.ReadSettingBool(SettingsBase, Version, "FormLeft", true, Section));
}

TEST_F(HalvekRegistryTest, AStoreThatCannotBeWrittenIsReportedAndReadsStillFallBack) {
  WriteBytes(Root() / "config", "a file where the directory should be");
  EXPECT_THROW(registry_.WriteSettingInt(SettingsBase, Version, "FormLeft", 1, Section), RegistryError);
  EXPECT_EQ(registry_.ReadSettingInt(SettingsBase, Version, "FormLeft", Sentinel, Section), Sentinel);
  EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "OpenDialog1", "none", Section), "none");
}

TEST_F(HalvekRegistryTest, AKeyPathThatNamesNoKeySkipsTheWrite) {
  registry_.WriteSettingString("software\\\\broken", Version, "Name", "value", Section);
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(HalvekRegistryTest, NamesAndStringsRoundTripWithTheirEscapes) {
  const std::vector<std::string> texts = {
      "C:\\dir\\\"quoted\".asm", "\\", "\"", "trailing backslash\\", "tab\there", "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80",
      "   blanks around   ", "[not a section]", "; not a comment", "=", "@",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    registry_.WriteSettingString(SettingsBase, Version, "Value", text, Section);
    EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "Value", "default", Section), text);
    registry_.WriteSettingString(SettingsBase, Version, text, "named", Section);
    EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, text, "default", Section), "named");
  }
  const RegDocument document = ParseRegistryText(ReadBytes(File()));
  EXPECT_EQ(document.damagedLines, 0u);
  EXPECT_EQ(document.sections.at(0).values.size(), texts.size() + 1);
}

TEST_F(HalvekRegistryTest, StringsWithLineBreaksRoundTripAsStringBytes) {
  for (const std::string text : {"two\nlines\r\n", "\n", "Gr\xC3\xBC\xC3\x9F" "e\n\xF0\x9F\x98\x80"}) {
    registry_.WriteSettingString(SettingsBase, Version, "OpenDialog1", text, Section);
    EXPECT_EQ(registry_.ReadSettingString(SettingsBase, Version, "OpenDialog1", "default", Section), text);
  }
  EXPECT_EQ(ParseRegistryText(ReadBytes(File())).damagedLines, 0u);
}

TEST_F(HalvekRegistryTest, AValueNameWithALineBreakIsRefused) {
  EXPECT_THROW(registry_.WriteSettingString(SettingsBase, Version, "two\nlines", "x", Section), RegistryError);
}

TEST_F(HalvekRegistryTest, BackslashesAndQuotesAreEscapedInTheFile) {
  registry_.WriteSettingString(SettingsBase, Version, "a\"b\\c", "C:\\x\\\"y\".asm", Section);
  EXPECT_NE(ReadBytes(File()).find("\"a\\\"b\\\\c\"=\"C:\\\\x\\\\\\\"y\\\".asm\"\n"), std::string::npos);
}

}  // namespace
}  // namespace declank
