/*
 * Checks the window from its first appearance to its behaviour under edits, clicks, drops and
 * shortcuts. Most tests act on the input pane or an option box, then compare the output pane with
 * PaneConversion, which converts the whole text from scratch. RunsDuring counts the conversions an
 * action causes, so needless or missing runs show as well. Dialog answers and error messages pass
 * through the fixture's recording callbacks, while the clipboard is shared by the tests in the
 * process and is set or cleared before its content matters.
 */
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QUrl>

#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "WindowFixture.h"

namespace declank::ui {
namespace {

// The text a new window must show, character by character. It holds hex, binary, octal and decimal
// numbers, dotted directives and labels with and without colons, so that the option boxes have
// something to change.
const std::string DefaultText =
    "        db 0x1234\n"
    "\n"
    "; Double click this top pane to paste source from the clipboard into it and do the conversion.\n"
    "; Double-click the bottom pane to copy the converted text back to the clipboard.\n"
    ";\n"
    "; The \"Tidy Text Layout\" option isn't particularly clever, and is very slow, but still better than\n"
    "; nothing on low quality sources. If you don't like what this does to source-files - don't use it. Simples!\n"
    ";\n"
    ";\n"
    "; Examples\n"
    "\n"
    "Start .org 01234h 011011001b 0102 42 ; .org 01234h 011011001b 0102 42\n"
    "\n"
    "\n"
    "Fred        ; Dangling label       (Strip colons)\n"
    "Bert equ 0  ; Non-dangling label   (Strip colons)\n"
    "\n"
    "Fred:       ; Dangling label       (Strip colons)\n"
    "Bert:equ 0  ; Non-dangling label   (Strip colons)\n"
    "\n"
    "\n";

using WindowTest = WindowFixture;

// Asks the pane about each of its blocks, including the empty one after the last line break, so a
// stray mark there would show.
std::vector<int> MarkedLines(const TForm1& window) {
  std::vector<int> lines;
  for (int line = 0; line < window.mOut->document()->blockCount(); ++line) {
    if (window.mOut->IsMarked(line)) lines.push_back(line);
  }
  return lines;
}

// The output lines that differ from the input line at the same index (the input's final empty block is
// no line).
std::vector<int> ChangedLines(const TForm1& window) {
  const QStringList in = PaneText(*window.mIn).split(u'\n');
  const QStringList out = PaneText(*window.mOut).split(u'\n');
  std::vector<int> lines;
  for (int line = 0; line + 1 < out.size(); ++line) {
    const bool inputLine = line + 1 < in.size() || (line < in.size() && !in[line].isEmpty());
    if (!inputLine || in[line] != out[line]) lines.push_back(line);
  }
  return lines;
}

// The name is the object name that findChild looks up, and the geometry is relative to the group
// box.
struct BoxExpectation {
  const char* name;
  const char* caption;
  QRect geometry;
  bool checked;
};

const BoxExpectation Boxes[] = {
    {"cbTokensToLowerCase", "Tokens To Lower Case", {112, 24, 145, 17}, true},
    {"cbTokensToUpperCase", "Tokens To Upper Case", {263, 24, 145, 17}, false},
    {"cbAlterHex", "Declank hex numbers", {431, 24, 145, 17}, true},
    {"cbAlterOctal", "Convert Octal To Hex", {582, 24, 145, 17}, true},
    {"cbTidyText", "Tidy Text Layout", {733, 24, 124, 17}, false},
    {"cbStripSpuriousDPs", "Strip spurious '.' from crap like \".equ\"", {112, 47, 225, 17}, true},
    {"cbAlterBin", "Declank bin numbers", {431, 47, 145, 17}, true},
    {"cbAllToHex", "All numbers to Hex", {582, 47, 145, 17}, false},
    {"cbTabOperands", "Tab out operands", {724, 47, 109, 17}, false},
    {"cbStripLineComments", "Strip Line Comments", {263, 70, 137, 17}, false},
    {"cbFixColons", "Fiddle with colons", {431, 70, 107, 17}, false},
};

TEST_F(WindowTest, ShowsTheDefinitionAndTheConversionOfTheDefaultText) {
  const auto window = NewWindow();
  EXPECT_EQ(window->windowTitle(), "Declank rancid assembler sourcefiles... v1.01 (Tolm Z80 token set)");
  EXPECT_EQ(window->size(), QSize(1068, 739));
  EXPECT_EQ(window->pos(), QPoint(0, 0));
  EXPECT_EQ(Text(*window->mIn), DefaultText);
  // The expected text uses default options, so the checked column of Boxes and the defaults of
  // ConversionOptions have to agree.
  EXPECT_EQ(Text(*window->mOut), PaneConversion(DefaultText, ConversionOptions{}));
  EXPECT_TRUE(errors.isEmpty());

  for (const BoxExpectation& expected : Boxes) {
    SCOPED_TRACE(expected.name);
    auto* box = window->findChild<QCheckBox*>(expected.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parent(), window->GroupBox1);
    EXPECT_EQ(box->text(), expected.caption);
    EXPECT_EQ(box->geometry(), expected.geometry);
    EXPECT_EQ(box->isChecked(), expected.checked);
  }
  EXPECT_EQ(window->GroupBox1->title(), "Options");
  EXPECT_EQ(window->btnParse->text(), "Parse");
  EXPECT_EQ(window->btnParse->geometry(), QRect(16, 16, 75, 25));
  EXPECT_EQ(window->btnOpen->text(), "Open");
  EXPECT_EQ(window->btnOpen->geometry(), QRect(16, 47, 75, 25));
  EXPECT_EQ(window->Label1->text(), "These are painfully slow...");
  EXPECT_EQ(window->Label1->geometry(), QRect(112, 70, 127, 13));
  EXPECT_EQ(window->OpenDialog1->FileName(), "");
  // Other tests find widgets by object name, and a failure message built from it needs one too.
  for (const char* name : {"mIn", "mOut", "GroupBox1", "btnParse", "btnOpen", "Label1", "OpenDialog1"}) {
    EXPECT_NE(window->findChild<QObject*>(name), nullptr) << name;
  }
}

TEST_F(WindowTest, LaysOutTheBlocksAndOnlyTheInputPaneGrowsInHeight) {
  const auto window = NewWindow();
  window->show();
  // The option box keeps its 91 pixels at the bottom and the output pane its 273 above it. The
  // input pane gets the rest: 739 - 91 - 273 = 375 here, and 900 - 364 = 536 after the resize
  // below.
  EXPECT_EQ(window->mOut->geometry(), QRect(0, 739 - 91 - 273, 1068, 273));
  EXPECT_EQ(window->GroupBox1->geometry(), QRect(0, 739 - 91, 1068, 91));
  EXPECT_EQ(window->mIn->geometry(), QRect(0, 0, 1068, 739 - 91 - 273));

  window->resize(1200, 900);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->mIn->geometry(), QRect(0, 0, 1200, 900 - 91 - 273));
  EXPECT_EQ(window->mOut->geometry(), QRect(0, 900 - 91 - 273, 1200, 273));
  EXPECT_EQ(window->GroupBox1->geometry(), QRect(0, 900 - 91, 1200, 91));
}

// How far each character of a line advances, laid out in the given font as a pane lays out its lines.
std::set<qreal> CharacterAdvances(const QString& line, const QFont& font) {
  // Lines can only be created between beginLayout and endLayout. The width of character i is the
  // distance between the cursor positions before and after it. Equal widths collapse in the set,
  // so a fixed pitch leaves exactly one entry.
  QTextLayout layout(line, font);
  layout.beginLayout();
  const QTextLine laidOut = layout.createLine();
  layout.endLayout();
  std::set<qreal> advances;
  for (int i = 0; i < line.size(); ++i) advances.insert(laidOut.cursorToX(i + 1) - laidOut.cursorToX(i));
  return advances;
}

// What the user sees: in both panes every character of a line takes the same width, whichever face the
// machine's fonts answer for the one asked for.
TEST_F(WindowTest, PanesUseAFixedPitchFontWithoutWrapAndTheWindowASmallSansSerif) {
  const auto window = NewWindow();
  // An empty line has no characters and would give an empty set instead of one width, so such
  // lines are left out.
  QStringList lines = QString::fromStdString(DefaultText).split(u'\n', Qt::SkipEmptyParts);
  // Very narrow and very wide characters side by side, which a proportional font would give
  // different widths.
  lines.append(QStringLiteral("il|.,' WMm@_#~"));
  for (const QPlainTextEdit* pane : std::initializer_list<const QPlainTextEdit*>{window->mIn, window->mOut}) {
    SCOPED_TRACE(pane->objectName().toStdString() + " in " + QFontInfo(pane->font()).family().toStdString());
    for (const QString& line : lines) {
      EXPECT_EQ(CharacterAdvances(line, pane->font()).size(), 1u) << line.toStdString();
    }
    EXPECT_EQ(pane->font().pointSize(), 10);
    EXPECT_EQ(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
  EXPECT_EQ(window->font().pointSize(), 8);
  // The box stands for the controls, which should show the same small size as the window.
  EXPECT_EQ(window->cbAlterHex->font().pointSize(), 8);
}

TEST_F(WindowTest, TabOrderFollowsTheDefinition) {
  const auto window = NewWindow();
  // Has to list each widget that Tab can reach, in order: a reachable widget missing here would
  // turn up in the chain and break the comparison.
  const std::vector<QWidget*> order = {
      window->mIn,         window->mOut,          window->btnParse,     window->cbTokensToLowerCase,
      window->cbTokensToUpperCase, window->cbAlterHex, window->cbAlterOctal, window->cbTidyText,
      window->cbAllToHex,  window->cbStripSpuriousDPs, window->cbAlterBin, window->btnOpen,
      window->cbTabOperands, window->cbFixColons, window->cbStripLineComments,
  };
  std::vector<QWidget*> chain = {order.front()};
  // The focus chain is a ring that also holds widgets Tab does not stop at, so those are filtered
  // out by policy. Coming back to the first widget ends the walk; without that check a window with
  // too few reachable widgets would loop forever.
  for (QWidget* widget = order.front()->nextInFocusChain(); chain.size() < order.size();
       widget = widget->nextInFocusChain()) {
    if (widget == order.front()) break;
    if (widget->focusPolicy() & Qt::TabFocus) chain.push_back(widget);
  }
  EXPECT_EQ(chain, order);
}

// Each row: the case boxes before, the box clicked, and the case boxes and conversion runs after. A state
// set from code counts as a click, so checking one case box while the other is checked converts twice:
// once in the cascaded handler of the box it unchecks, once in its own.
struct InterlockCase {
  // Becomes part of the test's name, so labels must be unique and hold only letters and digits.
  const char* label;
  bool lowerBefore;
  bool upperBefore;
  const char* clicked;
  bool lowerAfter;
  bool upperAfter;
  int runs;
};

// Takes only the parameter interface from GoogleTest, because WindowFixture already brings the
// Test base class and TestWithParam would add a second one.
class InterlockTest : public WindowFixture, public ::testing::WithParamInterface<InterlockCase> {};

TEST_P(InterlockTest, KeepsTheCaseBoxesApartAndConverts) {
  const InterlockCase& row = GetParam();
  const auto window = NewWindow();
  // A new window starts with lower case checked. Lower is set before upper, so in the rows that
  // start with upper case there is nothing left to uncheck. The two ASSERTs below confirm the
  // starting state; a row with both boxes checked could not pass them.
  window->cbTokensToLowerCase->setChecked(row.lowerBefore);
  window->cbTokensToUpperCase->setChecked(row.upperBefore);
  ASSERT_EQ(window->cbTokensToLowerCase->isChecked(), row.lowerBefore);
  ASSERT_EQ(window->cbTokensToUpperCase->isChecked(), row.upperBefore);
  auto* box = window->findChild<QCheckBox*>(row.clicked);
  const bool fixColonsBefore = window->cbFixColons->isChecked();

  // Only the click is counted; the conversions caused by the preparation above happen before the
  // spy exists.
  EXPECT_EQ(RunsDuring(*window, [&] { box->click(); }), row.runs);
  EXPECT_EQ(window->cbTokensToLowerCase->isChecked(), row.lowerAfter);
  EXPECT_EQ(window->cbTokensToUpperCase->isChecked(), row.upperAfter);
  // The colon box may change only in the rows that click it.
  EXPECT_EQ(window->cbFixColons->isChecked(), box == window->cbFixColons ? !fixColonsBefore : fixColonsBefore);
  ConversionOptions options;
  options.cbTokensToLowerCase = row.lowerAfter;
  options.cbTokensToUpperCase = row.upperAfter;
  options.cbFixColons = window->cbFixColons->isChecked();
  EXPECT_EQ(Text(*window->mOut), PaneConversion(DefaultText, options));
}

// In CheckUpperWhileLower the click checks upper case, whose handler unchecks lower case: that
// converts once, and the handler's own conversion makes two. With the other box already unchecked
// nothing cascades, so one run remains.
INSTANTIATE_TEST_SUITE_P(
    CaseBoxes, InterlockTest,
    ::testing::Values(InterlockCase{"CheckUpperWhileLower", true, false, "cbTokensToUpperCase", false, true, 2},
                      InterlockCase{"CheckLowerWhileUpper", false, true, "cbTokensToLowerCase", true, false, 2},
                      InterlockCase{"CheckUpperAlone", false, false, "cbTokensToUpperCase", false, true, 1},
                      InterlockCase{"CheckLowerAlone", false, false, "cbTokensToLowerCase", true, false, 1},
                      InterlockCase{"UncheckLower", true, false, "cbTokensToLowerCase", false, false, 1},
                      InterlockCase{"UncheckUpper", false, true, "cbTokensToUpperCase", false, false, 1},
                      InterlockCase{"FixColonsWithLower", true, false, "cbFixColons", true, false, 1},
                      InterlockCase{"FixColonsWithUpper", false, true, "cbFixColons", false, true, 1},
                      InterlockCase{"FixColonsWithNeither", false, false, "cbFixColons", false, false, 1}),
    [](const ::testing::TestParamInfo<InterlockCase>& info) { return std::string(info.param.label); });

TEST_F(WindowTest, SettingACaseBoxFromCodeCascadesLikeAClick) {
  const auto window = NewWindow();
  EXPECT_EQ(RunsDuring(*window, [&] { window->cbTokensToUpperCase->setChecked(true); }), 2);
  EXPECT_FALSE(window->cbTokensToLowerCase->isChecked());
  // Setting a box to the state it already has emits no signal, hence no run.
  EXPECT_EQ(RunsDuring(*window, [&] { window->cbTokensToUpperCase->setChecked(true); }), 0);
}

// Each other box carries the option of its name into the conversion.
TEST_F(WindowTest, EveryOptionBoxConvertsOnceWithItsOption) {
  struct OptionBox {
    const char* name;
    // A pointer to member lets one loop flip the matching option for each box.
    bool ConversionOptions::*option;
  };
  const OptionBox rows[] = {
      {"cbAlterHex", &ConversionOptions::cbAlterHex},
      {"cbAlterOctal", &ConversionOptions::cbAlterOctal},
      {"cbAlterBin", &ConversionOptions::cbAlterBin},
      {"cbAllToHex", &ConversionOptions::cbAllToHex},
      {"cbStripSpuriousDPs", &ConversionOptions::cbStripSpuriousDPs},
      {"cbStripLineComments", &ConversionOptions::cbStripLineComments},
      {"cbTidyText", &ConversionOptions::cbTidyText},
      {"cbTabOperands", &ConversionOptions::cbTabOperands},
  };
  const auto window = NewWindow();
  window->cbTidyText->setChecked(true);  // so that cbTabOperands shows
  ConversionOptions expected;
  expected.cbTidyText = true;
  for (const OptionBox& row : rows) {
    SCOPED_TRACE(row.name);
    auto* box = window->findChild<QCheckBox*>(row.name);
    EXPECT_EQ(RunsDuring(*window, [&] { box->click(); }), 1);
    // Flipped rather than set, because some boxes start checked and others not. The boxes are not
    // put back either, so expected collects the changes of all rows so far.
    expected.*row.option = !(expected.*row.option);
    EXPECT_EQ(Text(*window->mOut), PaneConversion(DefaultText, expected));
  }
  EXPECT_EQ(RunsDuring(*window, [&] { window->btnParse->click(); }), 1);
}

TEST_F(WindowTest, TypingConvertsAtEveryKeystroke) {
  const auto window = NewWindow();
  window->mIn->moveCursor(QTextCursor::Start);
  EXPECT_EQ(RunsDuring(*window, [&] {
              QTest::keyClicks(window->mIn, "ld a,0FFh");
              // Nine characters and the Return key make ten edits, each converted once.
              QTest::keyClick(window->mIn, Qt::Key_Return);
            }),
            10);
  EXPECT_EQ(Text(*window->mOut), PaneConversion("ld a,0FFh\n" + DefaultText, ConversionOptions{}));
}

TEST_F(WindowTest, DoubleClickOnTheInputPastesTheClipboardOverItAndConverts) {
  const auto window = NewWindow();
  QGuiApplication::clipboard()->setText("LD A,0x10\r\nRET\r\n");
  // The double click without clipboard text in the next test costs one run, so the replaced input
  // accounts for the second. The pane holds LF where the clipboard had CRLF.
  EXPECT_EQ(RunsDuring(*window, [&] { QTest::mouseDClick(window->mIn->viewport(), Qt::LeftButton); }), 2);
  EXPECT_EQ(Text(*window->mIn), "LD A,0x10\nRET\n");
  EXPECT_EQ(Text(*window->mOut), "ld a,$10\nret\n");
}

TEST_F(WindowTest, DoubleClickOnTheInputWithoutTextOnTheClipboardKeepsTheInput) {
  const auto window = NewWindow();
  // Cleared so that text left by an earlier test cannot be pasted.
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(RunsDuring(*window, [&] { QTest::mouseDClick(window->mIn->viewport(), Qt::LeftButton); }), 1);
  EXPECT_EQ(Text(*window->mIn), DefaultText);
}

TEST_F(WindowTest, DoubleClickOnTheOutputCopiesAllOfIt) {
  const auto window = NewWindow();
  QGuiApplication::clipboard()->clear();
  // Copying reads the finished output, so no conversion may run. The last check makes sure the
  // double click left the pane itself unchanged.
  EXPECT_EQ(RunsDuring(*window, [&] { QTest::mouseDClick(window->mOut->viewport(), Qt::LeftButton); }), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), PaneConversion(DefaultText, ConversionOptions{}));
  EXPECT_EQ(Text(*window->mOut), PaneConversion(DefaultText, ConversionOptions{}));
}

// No-break spaces and other characters pass the panes and the clipboard as they are.
TEST_F(WindowTest, NonAsciiTextSurvivesThePanesAndTheClipboard) {
  const auto window = NewWindow();
  // QTextDocument::toPlainText turns a no-break space into an ordinary one, which the comparison
  // would reveal. The emoji lies outside the basic plane and takes two UTF-16 units, so cutting
  // text between units would damage it.
  const QString input = QString::fromUtf8("LD A,1\u00a0; caf\u00e9 \U0001F600\n");
  window->mIn->setPlainText(input);
  EXPECT_EQ(Text(*window->mOut), "ld a,1\u00a0; caf\u00e9 \U0001F600\n");
  QTest::mouseDClick(window->mOut->viewport(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "ld a,1\u00a0; caf\u00e9 \U0001F600\n");
}

// The output pane is rewritten only where it changed; after any sequence of edits it must hold exactly
// the conversion of the input, also after the user typed into it.
TEST_F(WindowTest, OutputPaneFollowsEveryEditOfTheInput) {
  const auto window = NewWindow();
  // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a failure
  // at a given edit number can be repeated.
  std::mt19937 random(7);
  const std::vector<std::string_view> snippets = {"\n", "ld a,0x1", "  ", ":", "; note", "Bert equ 0", "\n\n"};
  QTextCursor cursor(window->mIn->document());
  for (int edit = 0; edit < 300; ++edit) {
    // Happens at edits 25, 75, 125 and so on. The text goes into the output behind the
    // conversion's back and must be gone after the edit that follows.
    if (edit % 50 == 25) window->mOut->insertPlainText("typed by the user\n");
    // characterCount includes the final paragraph separator, so an empty document counts 1 and has
    // length 0. Valid cursor positions run from 0 to length, hence the modulus length + 1, which
    // is also never zero.
    const int length = static_cast<int>(window->mIn->document()->characterCount()) - 1;
    cursor.setPosition(static_cast<int>(random() % static_cast<unsigned>(length + 1)));
    if (random() % 3 == 0 && length > 0) {
      // Selects up to 11 characters and stops at the end of the text, since setPosition rejects
      // positions beyond it.
      cursor.setPosition(std::min(length, cursor.position() + static_cast<int>(random() % 12)),
                         QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    } else {
      const std::string_view snippet = snippets[random() % snippets.size()];
      cursor.insertText(QString::fromUtf8(snippet.data(), static_cast<qsizetype>(snippet.size())));
    }
    ASSERT_EQ(Text(*window->mOut), PaneConversion(Text(*window->mIn), ConversionOptions{})) << "edit " << edit;
  }
  // The end of an empty input still ends one (empty) output line.
  window->mIn->clear();
  EXPECT_EQ(Text(*window->mOut), "\n");
}

// Each keystroke converts only the lines it touched and carries the tidy levels down; the output must
// still be what a conversion of the whole text gives. The edits open and close macro and conditional
// blocks and block comments at the top of a long input, type, delete, paste, undo and redo anywhere.
TEST_F(WindowTest, OutputPaneIsTheWholeConversionAfterRandomEditsOfALongInput) {
  const auto window = NewWindow();
  QString input;
  // Six line shapes repeated to 3000 lines, among them an empty line and a semicolon inside quotes
  // that starts no comment.
  const QString body[] = {
      QStringLiteral("        ld a,0x10 ; load"), QStringLiteral("lbl: djnz lbl"), QStringLiteral("  .org 100h"),
      QStringLiteral("        db 'a ; b',1"),     QString(),                       QStringLiteral("Fred"),
  };
  for (int i = 0; i < 3000; ++i) input += body[i % std::size(body)] + u'\n';
  window->mIn->setPlainText(input);
  // Openers and closers are separate snippets, so blocks and comments are often left unbalanced,
  // and some snippets join onto the line they land in.
  const std::vector<std::string_view> snippets = {
      "m1 macro\n", "        mend\n", "  if x\n", "  endif\n", "  else", "/* ", " */", "\n", "\n\n",
      "ld a,0x1",  "  switch a\n", "  case 1\n", "  endcase\n", ":", "; note", ".", "loop\n", "rept 3",
  };
  std::mt19937 random(5);
  QTextCursor cursor(window->mIn->document());
  for (int edit = 0; edit < 240; ++edit) {
    SCOPED_TRACE(edit);
    // Toggles at edits 30, 90, 150 and 210, so edits are checked with the layout option both on
    // and off, and right after each switch.
    if (edit % 60 == 30) window->cbTidyText->click();
    const int length = static_cast<int>(window->mIn->document()->characterCount()) - 1;
    // Every second edit lands in the first 120 characters, where a block or comment opened or
    // closed can affect thousands of lines below. The others land anywhere.
    const bool atTop = edit % 2 == 0;
    const int where = static_cast<int>(random() % static_cast<unsigned>((atTop ? std::min(length, 120) : length) + 1));
    cursor.setPosition(where);
    // Deleting, typing, undo and redo each take one value in six; the remaining two go to
    // inserting a snippet. Undo and redo ignore the chosen position.
    switch (random() % 6) {
      case 0:
        cursor.setPosition(std::min(length, where + static_cast<int>(random() % 40)), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
      case 1:
        // Keys go to the pane's own cursor, which is separate from the one used for the direct
        // edits.
        window->mIn->setTextCursor(cursor);
        QTest::keyClicks(window->mIn, "if y");
        QTest::keyClick(window->mIn, Qt::Key_Return);
        break;
      case 2:
        window->mIn->undo();
        break;
      case 3:
        window->mIn->redo();
        break;
      default: {
        const std::string_view snippet = snippets[random() % snippets.size()];
        cursor.insertText(QString::fromUtf8(snippet.data(), static_cast<qsizetype>(snippet.size())));
      }
    }
    ConversionOptions options;
    options.cbTidyText = window->cbTidyText->isChecked();
    ASSERT_EQ(Text(*window->mOut), PaneConversion(Text(*window->mIn), options));
    // The marks must also move with lines that were not converted again, so they are checked
    // against a plain comparison of the two panes after each edit.
    ASSERT_EQ(MarkedLines(*window), ChangedLines(*window));
  }
}

TEST_F(WindowTest, TypingKeepsTheOutputPanesScrollPosition) {
  const auto window = NewWindow();
  window->show();
  QString longInput;
  // The first arg fills both %1 places: i = 7 gives "label7 ld a,0x7 ; " and then 200 times x. The
  // long tail makes the lines wider than the pane, so the horizontal bar has a range to move in.
  for (int i = 0; i < 500; ++i) longInput += QStringLiteral("label%1 ld a,0x%1 ; %2\n").arg(i).arg(QString(200, u'x'));
  window->mIn->setPlainText(longInput);
  QCoreApplication::processEvents();
  // The vertical bar of a QPlainTextEdit counts lines, so 300 lies well within the 500.
  window->mOut->verticalScrollBar()->setValue(300);
  window->mOut->horizontalScrollBar()->setValue(20);
  window->mIn->moveCursor(QTextCursor::End);
  // One change far below the visible part, then one that affects lines throughout the text;
  // neither may move the view.
  QTest::keyClicks(window->mIn, "nop");
  window->cbTokensToUpperCase->click();
  EXPECT_EQ(window->mOut->verticalScrollBar()->value(), 300);
  EXPECT_EQ(window->mOut->horizontalScrollBar()->value(), 20);
}

TEST_F(WindowTest, ConversionsDoNotFillTheOutputPanesUndoHistory) {
  const auto window = NewWindow();
  QTest::keyClicks(window->mIn, "nop");
  window->cbAlterHex->click();
  // An undo entry in the output pane would let the user step back to text that no longer matches
  // the input.
  EXPECT_FALSE(window->mOut->document()->isUndoAvailable());
}

TEST_F(WindowTest, ExceptionInAHandlerIsShownAndTheWindowGoesOn) {
  const auto window = NewWindow();
  // The chooser callback throws a std::runtime_error. The window has to catch it within its
  // handler, because Qt does not support exceptions passing through its signal and event delivery.
  throwFromChooser = true;
  window->btnOpen->click();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors.front(), "chooser broke");
  EXPECT_EQ(Text(*window->mIn), DefaultText);
  // Shows that the handlers still work after the exception.
  EXPECT_EQ(RunsDuring(*window, [&] { window->btnParse->click(); }), 1);
}

TEST_F(WindowTest, MarksTheOutputLinesThatDifferFromTheirInputLine) {
  const auto window = NewWindow();
  window->mIn->setPlainText("        NOP\n; comment\n    ld a,b\nx\n");
  // Only NOP changes, to lower case; the other lines come out as they went in.
  EXPECT_EQ(MarkedLines(*window), (std::vector<int>{0}));
  window->mIn->moveCursor(QTextCursor::Start);
  QTest::keyClicks(window->mIn, "ret");
  QTest::keyClick(window->mIn, Qt::Key_Return);
  // The new first line "ret" equals its conversion and pushes the line with NOP down to index 1,
  // so its mark has to move along.
  EXPECT_EQ(MarkedLines(*window), (std::vector<int>{1}));
  window->cbTidyText->click();
  // Tidying also moves the indented "ld a,b" at index 3, while the comment and the lone label stay
  // as they are.
  EXPECT_EQ(MarkedLines(*window), (std::vector<int>{1, 3}));
  window->mIn->clear();
  EXPECT_EQ(MarkedLines(*window), (std::vector<int>{0}));  // one empty output line for no input line
}

// A drop with a local file opens it as "Open" does; any other drop is the pane's own (text goes in).
class DropTest : public WindowFixture {
 protected:
  void Drop(QWidget& target, const QMimeData& data) {
    // Close to the top left corner, so that dropped text goes in before the first character, as
    // DroppedTextIsInsertedAsText expects.
    const QPoint at(2, 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Qt sends moves and a drop only to a target that accepted the enter event, so going on
    // without that would test an impossible sequence.
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Proposes a move, as a file manager may, so that a target which leaves the action alone is
    // noticed in dropAction.
    drop.setDropAction(Qt::MoveAction);
    QCoreApplication::sendEvent(&target, &drop);
    dropAction = drop.dropAction();
  }
  void DropFile(QWidget& target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    Drop(target, data);
  }
  QTemporaryDir files_;
  Qt::DropAction dropAction = Qt::IgnoreAction;
};

TEST_F(DropTest, AFileDroppedOnEitherPaneIsOpened) {
  const auto window = NewWindow();
  window->show();
  const QString path = files_.filePath("dropped.asm");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A UTF-8 byte order mark and CRLF line breaks, neither of which may show up in the input pane.
  file.write("\xEF\xBB\xBFLD A,0x1\r\nRET\r\n");
  file.close();
  for (QPlainTextEdit* pane : std::initializer_list<QPlainTextEdit*>{window->mIn, window->mOut}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    // Replaces the input before each drop; otherwise the second pane would pass on what the first
    // drop had loaded.
    window->mIn->setPlainText("something else");
    EXPECT_EQ(RunsDuring(*window, [&] { DropFile(*pane->viewport(), path); }), 1);
    EXPECT_EQ(Text(*window->mIn), "LD A,0x1\nRET\n");
    EXPECT_EQ(Text(*window->mOut), "ld a,$01\nret\n");
    EXPECT_EQ(window->OpenDialog1->FileName(), path);
    EXPECT_EQ(window->SaveDialog1->FileName(), path);
    EXPECT_EQ(dropAction, Qt::CopyAction);  // never a move, after which the source would delete the file
  }
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DropTest, AFileThatCannotBeReadShowsTheErrorAndKeepsTheInput) {
  const auto window = NewWindow();
  window->show();
  const QString missing = files_.filePath("missing.asm");
  // The viewport is the target because a scroll area receives its mouse and drag events there.
  EXPECT_EQ(RunsDuring(*window, [&] { DropFile(*window->mIn->viewport(), missing); }), 0);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().contains(missing)) << errors.front().toStdString();
  EXPECT_EQ(Text(*window->mIn), DefaultText);
  // The dialog keeps the name even though reading failed, so it next starts at that file.
  EXPECT_EQ(window->OpenDialog1->FileName(), missing);
}

TEST_F(DropTest, DroppedTextIsInsertedAsText) {
  const auto window = NewWindow();
  window->show();
  QMimeData data;
  data.setText("NOP\n");
  Drop(*window->mIn->viewport(), data);
  EXPECT_EQ(Text(*window->mIn), "NOP\n" + DefaultText);
  EXPECT_EQ(Text(*window->mOut), PaneConversion("NOP\n" + DefaultText, ConversionOptions{}));
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WindowTest, ShortcutsRunTheirCommands) {
  const auto window = NewWindow();
  window->show();
  window->activateWindow();
  // Shortcuts fire only in the active window, so the test waits for activation before it sends
  // keys.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->mIn->setFocus();
  EXPECT_EQ(RunsDuring(*window, [&] { QTest::keyClick(window->mIn, Qt::Key_F5); }), 1);
  QTest::keyClick(window->mIn, Qt::Key_O, Qt::ControlModifier);
  // No file is chosen, so the open command ends after the dialog and the input stays for the last
  // check.
  EXPECT_EQ(dialogStartNames.size(), 1);
  // Sent to the output pane this time: the shortcuts work from either pane.
  QTest::keyClick(window->mOut, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saveDialogStartNames.size(), 1);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(window->mIn, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), PaneConversion(DefaultText, ConversionOptions{}));
  EXPECT_EQ(Text(*window->mIn), DefaultText);
}

TEST_F(WindowTest, ContextMenusOfBothPanesShowTheCommandsWithTheirShortcuts) {
  const auto window = NewWindow();
  struct Command {
    const QAction* action;
    const char* text;
    QKeySequence shortcut;
  };
  // The order of the rows is the order expected in the menu.
  const Command commands[] = {
      {window->actOpen, "Open\u2026", QKeySequence(QStringLiteral("Ctrl+O"))},
      {window->actParse, "Parse", QKeySequence(QStringLiteral("F5"))},
      {window->actSaveOutput, "Save output as\u2026", QKeySequence(QStringLiteral("Ctrl+S"))},
      {window->actCopyOutput, "Copy output", QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
  };
  for (QPlainTextEdit* pane : std::initializer_list<QPlainTextEdit*>{window->mIn, window->mOut}) {
    SCOPED_TRACE(pane->objectName().toStdString());
    const std::unique_ptr<QMenu> menu = window->CreateContextMenu(*pane, {});
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 5);
    // The commands come after the pane's own entries: with 12 actions, index 7 is the separator
    // and 8 to 11 are the commands.
    EXPECT_TRUE(actions[actions.size() - 5]->isSeparator());
    for (std::size_t i = 0; i < std::size(commands); ++i) {
      const QAction* action = actions[actions.size() - 4 + static_cast<qsizetype>(i)];
      // Compares the objects themselves, not just their texts, so the menu entry and the shortcut
      // are sure to run the same command.
      EXPECT_EQ(action, commands[i].action);
      EXPECT_EQ(action->text().toStdString(), commands[i].text);
      EXPECT_EQ(action->shortcut(), commands[i].shortcut);
      // Some platforms hide shortcuts in context menus unless the action asks for them.
      EXPECT_TRUE(action->isShortcutVisibleInContextMenu());
    }
  }
}

// Shrunk as far as it goes, the window still shows every control of the option box whole.
TEST_F(WindowTest, AtItsMinimumSizeEveryOptionIsInView) {
  const auto window = NewWindow();
  window->show();
  // Smaller than the window permits, so Qt stops at the minimum, which is the larger of the set
  // size and the layout's hint in each direction.
  window->resize(200, 200);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->size(), window->minimumSize().expandedTo(window->minimumSizeHint()));
  // Makes sure the window can become narrower than its opening width of 1068, because at that
  // width the boxes would fit anyway.
  EXPECT_LT(window->width(), 1068);
  const QRect box = window->GroupBox1->geometry();
  EXPECT_TRUE(window->rect().contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
  // Direct children only, because each control's geometry is relative to its parent and can be
  // compared with the group box's rectangle as it is.
  for (const QWidget* control : window->GroupBox1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(control->objectName().toStdString());
    // Leaves out the outermost pixel on each side, so a control that touches the edge does not
    // count as whole.
    const QRect inside = window->GroupBox1->rect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(inside.contains(control->geometry())) << control->geometry().right() << " in " << inside.right();
    EXPECT_TRUE(control->isVisible());
  }
  EXPECT_GT(window->mIn->height(), 0);
}

}  // namespace
}  // namespace declank::ui
