#include "conversion/IncrementalConversion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/Conversion.h"

namespace declank {
namespace {

// The output lines as strings, for comparing with a list.
std::vector<std::string> Lines(const OutputLines& out) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < out.size(); ++i) lines.emplace_back(out[i]);
  return lines;
}


// Lines that move the tidy levels, open and close block comments, carry a dot before a keyword at the end
// of a line, hold a carriage return (two output lines), open and close a protected region, or (to M80)
// open and close a block of free text and set the radix. In the first text the skip-file marker first
// stands at line 21, just below the 20 lines where it counts, so that the edits near the top move it in
// and out of them.
const std::vector<std::string> Pool = {
    "",               "        ld a,0x10 ; load",  "Start .org 01234h",     "m1 macro",           "        mend",
    "        if x",   "        else",              "        endif",          "; declank: skip-file", "/* start",
    "end */ ld a,b",  "  switch a",                "  case 1",              "  endcase",          "  endswitch",
    "Fred",           "Bert:equ 0  ; c",           "        db 'a ; b',1",  "nop // x",           "        .",
    "  loop",         "  lend",                    "a\rb",                  "x: ld a,(ix+0x12)",  "    ; four",
    "  struct",       "; declank: off",            "  LD A,0x10 // declank: on",                   " .COMMENT *",
    " LD A,10 ; *",   " .RADIX 16",                " .radix 10",            "  db 1 ; declank: off (table)",
};

class Text {
 public:
  std::vector<std::string> lines;

  std::int32_t Count() const { return static_cast<std::int32_t>(lines.size()); }
  // Replaces `oldCount` lines at `first` by `newLines`; the change as the conversion is told of it.
  LineChange Edit(std::int32_t first, std::int32_t oldCount, const std::vector<std::string>& newLines) {
    const auto at = lines.begin() + first;
    lines.erase(at, at + oldCount);
    lines.insert(lines.begin() + first, newLines.begin(), newLines.end());
    return {first, oldCount, static_cast<std::int32_t>(newLines.size())};
  }
  const LineSource& Source() {
    views_.assign(lines.begin(), lines.end());
    source_ = std::make_unique<ViewLineSource>(views_);
    return *source_;
  }

 private:
  std::vector<std::string_view> views_;
  std::unique_ptr<ViewLineSource> source_;
};

void ExpectWhole(const IncrementalConversion& conversion, Text& text, const ConversionOptions& options) {
  const std::vector<std::string> expected = Lines(ConvertSource(text.Source(), options));
  ASSERT_EQ(conversion.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(conversion[i], expected[i]) << "line " << i;
}

struct OptionsCase {
  const char* label;
  bool tidy;
  bool tabOperands;
  bool fixColons;
  TDialect dialect = TDialect::Classic;
  bool allToHex = false;
};

class IncrementalConversionTest : public ::testing::TestWithParam<OptionsCase> {};

// Random edits near the top, near the end and anywhere, single and paired, each checked line by line
// against a whole conversion.
TEST_P(IncrementalConversionTest, EveryEditGivesTheWholeConversion) {
  ConversionOptions options;
  options.cbTidyText = GetParam().tidy;
  options.cbTabOperands = GetParam().tabOperands;
  options.cbFixColons = GetParam().fixColons;
  options.dialect = GetParam().dialect;
  options.cbAllToHex = GetParam().allToHex;
  std::mt19937 random(11);
  const auto pick = [&random](std::int32_t bound) {
    return bound <= 0 ? 0 : static_cast<std::int32_t>(random() % static_cast<unsigned>(bound));
  };
  const auto newLines = [&] {
    std::vector<std::string> lines(static_cast<std::size_t>(pick(4)));
    for (std::string& line : lines) line = Pool[static_cast<std::size_t>(pick(static_cast<std::int32_t>(Pool.size())))];
    return lines;
  };
  Text text;
  // No carriage return at first, so that the first run takes the whole text at once; the edits bring some.
  for (int i = 0; i < 1500; ++i) {
    const std::string& line = Pool[static_cast<std::size_t>(i * 7 % Pool.size())];
    if (line.find('\r') == std::string::npos) text.lines.push_back(line);
  }
  IncrementalConversion conversion;
  conversion.Convert(text.Source(), options);
  ExpectWhole(conversion, text, options);

  for (int step = 0; step < 400; ++step) {
    const auto at = [&] {
      switch (step % 3) {
        case 0: return pick(std::min(4, text.Count() + 1));
        case 1: return std::max(0, text.Count() - pick(4));
        default: return pick(text.Count() + 1);
      }
    };
    const std::int32_t first = at();
    LineChange change = text.Edit(first, pick(std::min(3, text.Count() - first) + 1), newLines());
    if (step % 5 == 0) {
      const std::int32_t next = at();
      change = change.Then(text.Edit(next, pick(std::min(3, text.Count() - next) + 1), newLines()));
    }
    std::vector<std::string> before;
    for (std::size_t i = 0; i < conversion.size(); ++i) before.emplace_back(conversion[i]);
    const LineChange shown = step == 200 ? conversion.Convert(text.Source(), options)
                                         : conversion.Update(text.Source(), options, change);
    // Every line outside the change reported is what it was, where it was.
    ASSERT_EQ(conversion.size(), before.size() + shown.newCount - shown.oldCount);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(conversion.size()); ++i) {
      if (i >= shown.first && i < shown.first + shown.newCount) continue;
      const std::int32_t old = i < shown.first ? i : i - shown.newCount + shown.oldCount;
      ASSERT_EQ(conversion[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(old)]) << "step " << step << " line " << i;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(conversion, text, options))
        << "step " << step << ": " << change.first << " " << change.oldCount << " " << change.newCount << " of " << text.Count();
  }
}

INSTANTIATE_TEST_SUITE_P(Options, IncrementalConversionTest,
                         ::testing::Values(OptionsCase{"Plain", false, false, false},
                                           OptionsCase{"Tidy", true, false, false},
                                           OptionsCase{"TidyTabbedColons", true, true, true},
                                           OptionsCase{"M80AllToHex", false, false, false, TDialect::M80, true},
                                           OptionsCase{"M80Tidy", true, false, false, TDialect::M80, true}),
                         [](const ::testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.label); });

// The change reported covers exactly the output lines that differ from the previous run's.
TEST(IncrementalConversion, ReportsTheOutputLinesThatChanged) {
  ConversionOptions options;
  options.cbTidyText = true;
  Text text;
  text.lines.assign(1000, "        ld a,b");
  IncrementalConversion conversion;
  EXPECT_EQ(conversion.Convert(text.Source(), options), (LineChange{0, 0, 1000}));
  EXPECT_EQ(conversion.Update(text.Source(), options, text.Edit(500, 1, {"        nop"})), (LineChange{500, 1, 1}));
  // A macro opened at the top moves the code of every line below it.
  EXPECT_EQ(conversion.Update(text.Source(), options, text.Edit(0, 0, {"m macro"})), (LineChange{0, 1000, 1001}));
  EXPECT_EQ(conversion.Update(text.Source(), options, text.Edit(10, 0, {"        mend"})), (LineChange{10, 991, 992}));
  EXPECT_EQ(conversion.Update(text.Source(), options, LineChange{}), LineChange{});
  ExpectWhole(conversion, text, options);
}

TEST(IncrementalConversion, OtherOptionsOrNoLinesConvertEverything) {
  Text text;
  text.lines = {"nop", ""};
  IncrementalConversion conversion;
  EXPECT_EQ(conversion.Update(text.Source(), {}, LineChange{}), (LineChange{0, 0, 1}));
  ConversionOptions upper;
  upper.cbTokensToLowerCase = false;
  upper.cbTokensToUpperCase = true;
  EXPECT_EQ(conversion.Update(text.Source(), upper, LineChange{}), (LineChange{0, 1, 1}));
  EXPECT_EQ(conversion[0], "NOP");
  conversion.Update(text.Source(), upper, text.Edit(0, 2, {}));
  ExpectWhole(conversion, text, upper);
  conversion.Update(text.Source(), upper, text.Edit(0, 0, {"", ""}));
  ExpectWhole(conversion, text, upper);
}

// Runs of lines replaced all over the store (the gap moving down and up, growing, taking whole texts),
// then lines appended, each time against the same edits on a list.
TEST(LineStore, ReplacesRunsAnywhere) {
  std::mt19937 random(5);
  const auto pick = [&random](std::size_t bound) { return bound == 0 ? 0 : random() % bound; };
  std::vector<std::string> expected;
  LineStore store;
  const auto expectSame = [&](int step) {
    ASSERT_EQ(store.size(), expected.size()) << "step " << step;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(store[i], expected[i]) << "step " << step;
  };
  for (int i = 0; i < 50; ++i) {
    expected.push_back(std::string(pick(12), static_cast<char>('a' + i % 26)));
    store.push_back(expected.back());
  }
  LineStore fresh;
  for (int step = 0; step < 3000; ++step) {
    const std::size_t first = step % 97 == 0 ? 0 : pick(expected.size() + 1);
    const std::size_t count = step % 211 == 0 ? expected.size() - first : pick(std::min<std::size_t>(4, expected.size() - first) + 1);
    std::vector<std::string> lines(step % 211 == 0 ? 0 : pick(5));
    fresh.clear();
    for (std::string& line : lines) {
      line = std::string(pick(step % 50 == 0 ? 400 : 10), static_cast<char>('A' + step % 26));
      fresh.push_back(line);
    }
    store.Replace(first, count, fresh);
    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(first),
                   expected.begin() + static_cast<std::ptrdiff_t>(first + count));
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(first), lines.begin(), lines.end());
    if (step % 7 == 0) {
      expected.push_back("appended");
      store.push_back(expected.back());
    }
    ASSERT_NO_FATAL_FAILURE(expectSame(step));
  }
}

// Each row: two edits one after the other, and the one change that covers both.
TEST(LineChange, ThenCoversBothEdits) {
  struct Row {
    LineChange first, next, both;
  };
  const Row rows[] = {
      {{5, 1, 3}, {0, 1, 1}, {0, 6, 8}},  // the second above the first
      {{5, 1, 3}, {6, 2, 0}, {5, 1, 1}},  // the second takes back lines the first added
      {{5, 1, 3}, {7, 3, 1}, {5, 3, 3}},  // overlapping the first's end
      {{0, 0, 0}, {2, 1, 1}, {2, 1, 1}},
      {{2, 1, 1}, {9, 0, 2}, {2, 7, 9}},
  };
  for (const Row& row : rows) EXPECT_EQ(row.first.Then(row.next), row.both);
}

}  // namespace
}  // namespace declank
