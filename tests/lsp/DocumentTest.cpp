#include "lsp/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace declank::lsp {
namespace {

TEST(SplitLines, EveryBreakEndsALineAndKeepsItsForm) {
  struct Case {
    std::string text;
    std::vector<std::string> contents;
    std::vector<std::string> breaks;
  };
  const Case cases[] = {
      {"", {""}, {""}},
      {"nop", {"nop"}, {""}},
      {"nop\n", {"nop", ""}, {"\n", ""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"\r\n", "\r", "\n", ""}},
      {"\r\r\n\n", {"", "", "", ""}, {"\r", "\r\n", "\n", ""}},
  };
  for (const Case& c : cases) {
    const std::vector<TextLine> lines = SplitLines(c.text);
    ASSERT_EQ(lines.size(), c.contents.size()) << c.text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].content, c.contents[i]) << c.text << " line " << i;
      EXPECT_EQ(lines[i].lineBreak, c.breaks[i]) << c.text << " line " << i;
    }
  }
}

TEST(Utf16Positions, CountCodeUnitsAndNeverSplitACharacter) {
  struct Case {
    std::string line;
    std::size_t units;   // Utf16Length
    std::size_t at;      // a position in code units
    std::size_t offset;  // its byte offset
  };
  const Case cases[] = {
      {"ld a,1", 6, 3, 3},
      {"db \"é\",1", 8, 5, 6},          // é: two bytes, one unit
      {"; 日本 x", 6, 4, 8},            // each a three-byte character of one unit
      {"; \xF0\x9D\x84\x9E x", 6, 4, 6},  // a four-byte character is a surrogate pair
      {"; \xF0\x9D\x84\x9E x", 6, 3, 2},  // inside the pair: the character's start
      {"nop", 3, 99, 3},                // past the end: the end
      {"a\xFF" "b", 3, 2, 2},           // an invalid byte is one unit
      {"\xE6\x97", 2, 1, 1},            // a cut-off sequence: bytes of one unit each
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16Length(c.line), c.units) << c.line;
    EXPECT_EQ(Utf8Offset(c.line, c.at), c.offset) << c.line << " at " << c.at;
  }
}

TEST(DocumentReplace, AppliesIncrementalChangesAtUtf16Positions) {
  struct Case {
    const char* name;
    std::string text;
    Range range;
    std::string newText;
    std::string expected;
  };
  const Case cases[] = {
      {"insert", "nop\nld a,1\n", {{1, 5}, {1, 5}}, "b+", "nop\nld a,b+1\n"},
      {"after é", "db 'é',1\n", {{0, 6}, {0, 8}}, "2", "db 'é'2\n"},
      {"after 日本", "; 日本\nnop", {{0, 4}, {1, 0}}, "!", "; 日本!nop"},
      {"across lines", "a\nb\nc", {{0, 1}, {2, 0}}, "", "ac"},
      {"CR LF lines", "a\r\nb\r\nc", {{1, 0}, {1, 1}}, "x", "a\r\nx\r\nc"},
      {"lone CR lines", "a\rb\rc", {{2, 0}, {2, 1}}, "z", "a\rb\rz"},
      {"past the line end", "ab\ncd", {{0, 9}, {1, 0}}, "-", "ab-cd"},
      {"past the text end", "ab", {{5, 0}, {7, 3}}, "\ncd", "ab\ncd"},
      {"end before start", "abcd", {{0, 3}, {0, 1}}, "X", "abcXd"},
      {"whole text", "abc", {{0, 0}, {0, 3}}, "", ""},
  };
  for (const Case& c : cases) {
    Document document(c.text);
    document.Replace(c.range, c.newText);
    EXPECT_EQ(document.Text(), c.expected) << c.name;
  }
}

// The document's text as a plain string with every position found from the start: what the kept text
// and line index must always agree with.
class ReferenceDocument {
 public:
  explicit ReferenceDocument(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  void Replace(const Range& range, std::string_view text) {
    const std::size_t start = OffsetOf(range.start);
    const std::size_t end = std::max(start, OffsetOf(range.end));
    text_.replace(start, end - start, text);
  }

 private:
  std::size_t OffsetOf(const Position& position) const {
    const std::vector<TextLine> lines = SplitLines(text_);
    if (position.line >= lines.size()) return text_.size();
    const std::size_t start = static_cast<std::size_t>(lines[position.line].content.data() - text_.data());
    return start + Utf8Offset(lines[position.line].content, position.character);
  }
  std::string text_;
};

// Edits at random places, of random pieces that split and join CR LF pairs and multi-byte characters,
// give the text that the plain string gives, whatever moved the gap before them.
TEST(DocumentReplace, RandomEditsAgreeWithThePlainText) {
  const std::string_view pieces[] = {"a", "bc", "\n", "\r", "\r\n", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9D\x84\x9E", "", "x\ny\r\nz\r"};
  std::mt19937 random(26);
  const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  for (int round = 0; round < 20; ++round) {
    std::string start;
    for (int i = 0; i < 40; ++i) start += pieces[pick(std::size(pieces))];
    Document document(start);
    ReferenceDocument reference(start);
    for (int edit = 0; edit < 300; ++edit) {
      const std::size_t lines = SplitLines(reference.Text()).size();
      const Range range{{pick(lines + 1), pick(6)}, {pick(lines + 1), pick(6)}};
      std::string text;
      for (std::size_t i = pick(4); i > 0; --i) text += pieces[pick(std::size(pieces))];
      document.Replace(range, text);
      reference.Replace(range, text);
      if (pick(10) == 0 || edit == 299) {
        ASSERT_EQ(document.Text(), reference.Text()) << round << "/" << edit;
      }
    }
  }
}

}  // namespace
}  // namespace declank::lsp
