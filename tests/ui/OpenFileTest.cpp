/*
 * Checks opening a file through the window, from the button to both panes, and the decoding of
 * file bytes on its own. The window tests write a file, set `chosenFile` as the dialog's answer,
 * click the button and look at the text, the remembered file name, the errors and the number of
 * runs the click caused. The decoding tests call DecodeTextFile directly with bytes that are
 * easily taken for the wrong encoding.
 */
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <string_view>

#include "FileFixture.h"
#include "ui/TextFileDecoding.h"

namespace declank::ui {
namespace {

using namespace std::string_view_literals;

using OpenFileTest = FileFixture;

// Each mark and each line-break kind; "\u00e9" and "\u20ac" show that the encoding was taken right.
struct FileCase {
  const char* name;
  QByteArray bytes;
  const char* text;
};

// Holds all three kinds of line break, so each encoding is also tried with mixed breaks; the pane
// must show every one as "\n".
const QString Sample = QString::fromUtf8("ld a,0x1 ; caf\u00e9 \u20ac\r\nret\nnop\rhalt\r\n");
const char* const SampleInPane = "ld a,0x1 ; caf\u00e9 \u20ac\nret\nnop\nhalt\n";

TEST_F(OpenFileTest, ReadsEveryMarkAndLineBreakKind) {
  const FileCase cases[] = {
      {"utf8-bom.asm", QByteArray("\xEF\xBB\xBF") + Sample.toUtf8(), SampleInPane},
      {"utf16le.asm", QByteArray("\xFF\xFE", 2) + Utf16(Sample, false), SampleInPane},
      {"utf16be.asm", QByteArray("\xFE\xFF", 2) + Utf16(Sample, true), SampleInPane},
      {"utf8.asm", Sample.toUtf8(), SampleInPane},
      {"cp1252.asm", QByteArray("ld a,0x1 ; caf\xE9 \x80\r\nret\nnop\rhalt\r\n"), SampleInPane},
      {"crlf.asm", "a\r\nb\r\n", "a\nb\n"},
      {"lf.asm", "a\nb\n", "a\nb\n"},
      {"cr.asm", "a\rb\r", "a\nb\n"},
      {"no-final-break.asm", "a\nb", "a\nb"},
      {"empty-lines.asm", "\r\n\r\n\n\r", "\n\n\n\n"},
  };
  const auto window = NewWindow();
  for (const FileCase& row : cases) {
    SCOPED_TRACE(row.name);
    chosenFile = WriteFile(row.name, row.bytes);
    EXPECT_EQ(RunsDuring(*window, [&] { window->btnOpen->click(); }), 1);
    EXPECT_EQ(Text(*window->mIn), row.text);
    // The output pane shows each line with its line break, whether the input's last line had one or not.
    const std::string text = row.text;
    EXPECT_EQ(Text(*window->mOut), PaneConversion(text, ConversionOptions{}));
    EXPECT_EQ(window->OpenDialog1->FileName(), *chosenFile);
    // The crlf, lf and cr rows all give "a\nb\n", and opening a text equal to the pane's causes no
    // run; without this change in between, the count of 1 would fail for the later ones.
    window->mIn->setPlainText("something else");
  }
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(OpenFileTest, DialogStartsAtTheLastFileAndCancellingChangesNothing) {
  const auto window = NewWindow();
  chosenFile = WriteFile("first.asm", "nop\n");
  window->btnOpen->click();
  // With no chosen file the dialog counts as cancelled.
  chosenFile.reset();
  window->mIn->setPlainText("kept");
  EXPECT_EQ(RunsDuring(*window, [&] { window->btnOpen->click(); }), 0);
  // The first dialog started with no name, the second at the file opened before it.
  EXPECT_EQ(dialogStartNames, QStringList({"", files_.filePath("first.asm")}));
  EXPECT_EQ(window->OpenDialog1->FileName(), files_.filePath("first.asm"));
  EXPECT_EQ(Text(*window->mIn), "kept");
}

TEST_F(OpenFileTest, TheSameTextAgainIsNoChange) {
  const auto window = NewWindow();
  chosenFile = WriteFile("same.asm", "nop\r\nret\r\n");
  window->btnOpen->click();
  // The file has CR LF and the pane LF, so the comparison must be made after the breaks are
  // converted.
  EXPECT_EQ(RunsDuring(*window, [&] { window->btnOpen->click(); }), 0);
}

TEST_F(OpenFileTest, AFileThatCannotBeReadShowsTheErrorAndKeepsTheInput) {
  const auto window = NewWindow();
  // The folder must stay last: errors are cleared on each pass, and the check after the loop reads
  // the message left by the final one.
  for (const QString& unreadable : {files_.filePath("missing.asm"), files_.path()}) {
    SCOPED_TRACE(unreadable.toStdString());
    errors.clear();
    chosenFile = unreadable;
    EXPECT_EQ(RunsDuring(*window, [&] { window->btnOpen->click(); }), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(unreadable)) << errors.front().toStdString();
    // The dialog remembers the chosen name even when reading fails.
    EXPECT_EQ(window->OpenDialog1->FileName(), unreadable);
  }
  EXPECT_TRUE(errors.front().contains("directory")) << errors.front().toStdString();
  errors.clear();
  chosenFile = files_.filePath("missing.asm");
  window->btnOpen->click();
  EXPECT_TRUE(errors.front().contains("No such file")) << errors.front().toStdString();
}

struct DecodeCase {
  const char* what;
  std::string_view bytes;
  QString text;
};

TEST(DecodeTextFileTest, ChoosesTheEncodingAndKeepsEveryCharacter) {
  // Bytes that are not well-formed UTF-8 fall back to Windows-1252, so ED A0 80 becomes three
  // characters; its undefined bytes keep their value, as 81 becomes U+0081. Only the first mark is
  // dropped. In the truncated row, the lone last byte 'y' becomes U+FFFD.
  const DecodeCase cases[] = {
      {"every Windows-1252 letter above 0x7F", "\x80\x8A\x9F\xA0\xFF", QString::fromUtf8("\u20ac\u0160\u0178\u00a0\u00ff")},
      {"bytes Windows-1252 leaves undefined", "\x81\x8D\x8F\x90\x9D", QString::fromUtf8("\u0081\u008d\u008f\u0090\u009d")},
      {"an overlong UTF-8 form is no UTF-8", "\xC0\xAF", QString::fromUtf8("\u00c0\u00af")},
      {"a UTF-8 surrogate is no UTF-8", "\xED\xA0\x80", QString::fromUtf8("\u00ed\u00a0\u20ac")},
      {"a mark after the mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFx"sv, QChar(0xFEFF) + QStringLiteral("x")},
      {"a truncated UTF-16 character", "\xFF\xFEx\x00y"sv, QString::fromUtf8("x\ufffd")},
      {"UTF-16 surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"sv, QString::fromUtf8("\U0001F600")},
      {"an empty file", "", QString()},
  };
  for (const DecodeCase& row : cases) {
    // The size is passed along because the UTF-16 rows contain zero bytes.
    EXPECT_EQ(DecodeTextFile(QByteArrayView(row.bytes.data(), static_cast<qsizetype>(row.bytes.size()))), row.text)
        << row.what;
  }
}

}  // namespace
}  // namespace declank::ui
