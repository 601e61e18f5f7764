/*
 * Checks how registry export text becomes a RegDocument and goes back to text. ParseRegistryText
 * fills sections of named values whose data keeps the file's own notation, FormatRegistryText
 * writes them out again, and DecodeStringData and EncodeStringData convert between that notation
 * and UTF-8 strings. Damage does not stop the parser but is counted in damagedLines, so the tests
 * look at both the count and what survived. The work is done on strings in memory.
 */
#include "settings/RegDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace declank {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00\n\n";

// Gives the data as the file spells it, quotes or hex prefix included, not the decoded string. A
// missing section and a missing value give the same marker, which no stored data here looks like.
std::string DataOf(const RegDocument& document, std::string_view path, std::string_view name) {
  const RegSection* section = document.FindSection(path);
  const RegValue* value = section != nullptr ? section->FindValue(name) : nullptr;
  return value != nullptr ? value->data : "<absent>";
}

TEST(RegDocumentTest, AnExportInTheEditorsFormatWritesBackAsItStands) {
  const std::string text = std::string(kHeader) +
                           "[HKEY_CURRENT_USER\\Software\\Halvek]\n"
                           "@=\"unnamed\"\n"
                           "\"Count\"=dword:0000002a\n"
                           "\"Blob\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
                           "  16,17,18\n"
                           "\"Expand\"=hex(2):25,00,50,00,00,00\n"
                           "\"Empty\"=hex:\n"
                           "\n"
                           "[HKEY_CURRENT_USER\\Software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
                           "\"FormLeft\"=\"$0000000000000000\"\n"
                           "\n";
  const RegDocument document = ParseRegistryText(text);
  EXPECT_EQ(document.damagedLines, 0u);
  EXPECT_EQ(FormatRegistryText(document), text);
  // Path and name are looked up in another letter case than the text has. The line continuation, a
  // backslash, a newline and two spaces, is part of the stored data.
  EXPECT_EQ(DataOf(document, "hkey_current_user\\software\\halvek", "blob"),
            "hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n  16,17,18");
}

TEST(RegDocumentTest, ReadsUtf16LittleEndianWithAByteOrderMarkAndUtf8WithOrWithoutOne) {
  // The literal is split before the e because a hex escape swallows as many hex digits as follow,
  // and e is one.
  const std::string text = std::string(kHeader) + "[HKEY_CURRENT_USER\\k]\r\n\"Name\"=\"Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80\"\r\n";
  std::string utf16 = "\xFF\xFE";
  const std::u16string units = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\k]\r\n"
                               u"\"Name\"=\"Gr\u00FC\u00DFe \U0001F600\"\r\n";
  // The low byte of a unit goes first. U+1F600 takes two units, D83D and DE00, so it becomes 3D D8
  // 00 DE and the parser has to join the pair again.
  for (const char16_t unit : units) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, utf16}) {
    const RegDocument document = ParseRegistryText(bytes);
    EXPECT_EQ(document.damagedLines, 0u);
    EXPECT_EQ(DecodeStringData(DataOf(document, "HKEY_CURRENT_USER\\k", "name")),
              "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80");
  }
}

TEST(RegDocumentTest, DamagedLinesAreCountedAndLeftOut) {
  const std::string text = std::string(kHeader) +
                           "\"Orphan\"=\"before any section\"\n"
                           "[HKEY_CURRENT_USER\\k]\n"
                           "\"Good\"=\"kept\"\n"
                           "garbage\n"
                           "\"Unterminated\"=\"abc\n"
                           "\"BadEscape\"=\"C:\\dir\"\n"
                           "\"TrailingText\"=\"abc\" more\n"
                           "\"NoEquals\" \"abc\"\n"
                           "\"Deleted\"=-\n"
                           "\"BadDword\"=dword:123456789\n"
                           "\"BadHex\"=hex:0g\n"
                           "\"Unknown\"=qword:1\n"
                           "\"Cut\"=hex:00,\\\n"
                           "[HKEY_CURRENT_USER\\k\\\\empty component]\n"
                           "\"UnderDamagedSection\"=\"lost\"\n"
                           "[-HKEY_CURRENT_USER\\k]\n"
                           "[HKEY_CURRENT_USER\\unclosed\n"
                           "[HKEY_CURRENT_USER\\k]\n"
                           "\"AlsoGood\"=\"kept\"\n";
  const RegDocument document = ParseRegistryText(text);
  // Fifteen lines are bad and count once each: the orphan, nine malformed or unsupported lines
  // from garbage to the qword, the cut hex list, the path with an empty component, the value below
  // it, the deletion header and the unclosed header.
  EXPECT_EQ(document.damagedLines, 15u);
  ASSERT_EQ(document.sections.size(), 1u);
  // The key is opened twice and gathers both good values. A value under a damaged header has to be
  // dropped, because adding it to the section before would put it under the wrong key.
  ASSERT_EQ(document.sections[0].values.size(), 2u);
  EXPECT_EQ(DataOf(document, "HKEY_CURRENT_USER\\k", "Good"), "\"kept\"");
  EXPECT_EQ(DataOf(document, "HKEY_CURRENT_USER\\k", "AlsoGood"), "\"kept\"");
}

TEST(RegDocumentTest, AMissingHeaderIsADamagedLineButTheRestIsRead) {
  const RegDocument document = ParseRegistryText("[HKEY_CURRENT_USER\\k]\n\"A\"=\"1\"\n");
  EXPECT_EQ(document.damagedLines, 1u);
  EXPECT_EQ(DataOf(document, "HKEY_CURRENT_USER\\k", "A"), "\"1\"");
  // Empty text is no damage, and the older REGEDIT4 line is accepted as a header too.
  EXPECT_EQ(ParseRegistryText("").damagedLines, 0u);
  EXPECT_EQ(ParseRegistryText("REGEDIT4\n").damagedLines, 0u);
}

TEST(RegDocumentTest, RepeatedSectionsAndValuesMergeWithTheLaterValueWinning) {
  const RegDocument document = ParseRegistryText(std::string(kHeader) +
                                                 "[HKEY_CURRENT_USER\\Key]\n\"A\"=\"1\"\n\"B\"=\"2\"\n"
                                                 "; a comment\n"
                                                 "[hkey_current_user\\KEY]\n\"a\"=\"3\"\n");
  ASSERT_EQ(document.sections.size(), 1u);
  EXPECT_EQ(document.sections[0].path, "HKEY_CURRENT_USER\\Key");
  ASSERT_EQ(document.sections[0].values.size(), 2u);
  // The first spelling of a name stays, and so does its place in the order; the later section
  // brings just the new data, so A changes from 1 to 3.
  EXPECT_EQ(document.sections[0].values[0].name, "A");
  EXPECT_EQ(document.sections[0].values[0].data, "\"3\"");
}

TEST(RegDocumentTest, AKeyExistsThroughASectionBelowIt) {
  const RegDocument document = ParseRegistryText(std::string(kHeader) + "[HKEY_CURRENT_USER\\a\\b\\c]\n");
  EXPECT_TRUE(document.HasKey("HKEY_CURRENT_USER\\a"));
  EXPECT_TRUE(document.HasKey("hkey_current_user\\A\\B"));
  EXPECT_TRUE(document.HasKey("HKEY_CURRENT_USER\\a\\b\\c"));
  // Components are compared whole, and existence runs upwards: the section a\b\c proves a and a\b,
  // but neither a sibling bc nor a child d.
  EXPECT_FALSE(document.HasKey("HKEY_CURRENT_USER\\a\\bc"));
  EXPECT_FALSE(document.HasKey("HKEY_CURRENT_USER\\a\\b\\c\\d"));
}

TEST(RegDocumentTest, ANewSectionIsSpelledLikeTheAncestorsThatExist) {
  RegDocument document = ParseRegistryText(std::string(kHeader) + "[HKEY_CURRENT_USER\\Software\\HALVEK\\Old]\n");
  EXPECT_EQ(document.ProvideSection("hkey_current_user\\software\\halvek\\New\\Sub").path,
            "HKEY_CURRENT_USER\\Software\\HALVEK\\New\\Sub");
  // New has no section of its own so far, just New\Sub below it, yet its spelling is taken from
  // there although the caller writes new.
  EXPECT_EQ(document.ProvideSection("HKEY_CURRENT_USER\\SOFTWARE\\halvek\\new").path,
            "HKEY_CURRENT_USER\\Software\\HALVEK\\New");
  EXPECT_EQ(document.ProvideSection("HKEY_CURRENT_USER\\software\\halvek\\old").path,
            "HKEY_CURRENT_USER\\Software\\HALVEK\\Old");
  EXPECT_EQ(document.sections.size(), 3u);
}

TEST(RegDocumentTest, StringDataDecodesQuotedTextAndStringBytesOnly) {
  EXPECT_EQ(DecodeStringData("\"a\\\\b\\\"c\""), "a\\b\"c");
  // The bytes are UTF-16, low byte first: 41 00 is A, 0a 00 a line feed, 42 00 B, and the closing
  // 00 00 is the terminator, which is dropped.
  EXPECT_EQ(DecodeStringData("hex(1):41,00,0a,00,42,00,00,00"), "A\nB");
  EXPECT_EQ(DecodeStringData("hex(1):41,00,\\\n  42,00"), "AB");
  EXPECT_EQ(DecodeStringData("dword:00000001"), std::nullopt);
  EXPECT_EQ(DecodeStringData("hex(2):41,00,00,00"), std::nullopt);
  EXPECT_EQ(DecodeStringData("hex:41,00"), std::nullopt);
  EXPECT_EQ(EncodeStringData("a\\\"b"), "\"a\\\\\\\"b\"");
  // A line feed cannot stand in a quoted value of a line-based format, so the string is written as
  // hex(1) bytes with a terminator.
  EXPECT_EQ(EncodeStringData("A\nB"), "hex(1):41,00,0a,00,42,00,00,00");
}

// An overlong form of NUL would end the string data early; like every byte that starts no well-formed
// sequence, each of its bytes becomes U+FFFD.
TEST(RegDocumentTest, StringDataKeepsWhatFollowsInvalidUtf8) {
  // The line feed forces the hex(1) form, so the text has to pass through UTF-16. C0 and 80 give
  // two replacement characters, and what follows them survives.
  EXPECT_EQ(DecodeStringData(EncodeStringData("a\xC0\x80\nb")), "a\xEF\xBF\xBD\xEF\xBF\xBD\nb");
  EXPECT_EQ(DecodeStringData(EncodeStringData("\xED\xA0\x80\n")), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n");
}

// Whatever the bytes, the text written from their document reads back as the same document, whole.
TEST(RegDocumentTest, AnyBytesGiveADocumentThatRewritesCleanly) {
  const std::vector<std::string> inputs = {
      std::string("\0\0\0", 3),
      "\xFF\xFE",
      "\xFF\xFE\x00",
      "\xFF\xFE\x00\xD8\x41\x00",
      "\xEF\xBB\xBF",
      "[\n]\n[]\n[\\]\n[a\\]\n@\n@=\n\"\n\"\\",
      "[HKEY_CURRENT_USER\\a]\n\"x\"=hex:\\\n\\\n\\",
      "[HKEY_CURRENT_USER\\a]\n\"x\"=hex(:00\n\"y\"=hex():00\n\"z\"=hex(1)00\n",
      "[[x]]\n\"\"=\"default\"\n@=\"again\"\n[ spaced \\ path ]\n\"n\" = \"v\" \n",
      "[HKEY_CURRENT_USER\\a]\n\"x\"=hex(1):41,00,\\\n  42",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const RegDocument document = ParseRegistryText(input);
    const std::string rewritten = FormatRegistryText(document);
    const RegDocument reread = ParseRegistryText(rewritten);
    // The first parse may count damage, but the text written from it must be whole. Formatting it
    // again must change nothing, or a settings file would drift with each rewrite.
    EXPECT_EQ(reread.damagedLines, 0u);
    EXPECT_EQ(FormatRegistryText(reread), rewritten);
  }
}

}  // namespace
}  // namespace declank
