/*
 * Drives a real window through opening, converting and saving, then compares the saved bytes with
 * what the opened file's encoding and line breaks call for. The fixture's chosenFile and
 * chosenSaveFile stand for the user's answers in the two dialogs, so each must be set before the
 * click or action that asks for it. Messages collect in errors, which is how the failing saves are
 * observed. The later tests cover permission bits, a cancelled dialog, and targets that cannot be
 * written.
 */
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "FileFixture.h"
#include "ui/TextFileDecoding.h"

namespace declank::ui {
namespace {

using SaveFileTest = FileFixture;

// Each row: a file, and the saved conversion of it in the same form.
struct FormCase {
  const char* name;
  QByteArray bytes;
  QByteArray saved;
};

// The line breaks are mixed on purpose: the lone LF after RET must come out as CRLF like its
// neighbours, which Converted expects.
const QString Source = QString::fromUtf8("LD A,0x1 ; caf\u00e9 \u20ac\r\nRET\nNOP\r\n");
const QString Converted = QString::fromUtf8("ld a,$01 ; caf\u00e9 \u20ac\r\nret\r\nnop\r\n");

TEST_F(SaveFileTest, SavesTheOutputInTheOpenedFilesFormAndOpensBackTheSame) {
  // The euro sign is byte 0x80 in Windows-1252, so that row fails if the bytes are taken for
  // Latin-1. The lf.asm row has no final line break, and the saved form gains one.
  const FormCase cases[] = {
      {"utf8-bom.asm", QByteArray("\xEF\xBB\xBF") + Source.toUtf8(), QByteArray("\xEF\xBB\xBF") + Converted.toUtf8()},
      {"utf16le.asm", QByteArray("\xFF\xFE", 2) + Utf16(Source, false), QByteArray("\xFF\xFE", 2) + Utf16(Converted, false)},
      {"utf16be.asm", QByteArray("\xFE\xFF", 2) + Utf16(Source, true), QByteArray("\xFE\xFF", 2) + Utf16(Converted, true)},
      {"utf8.asm", Source.toUtf8(), Converted.toUtf8()},
      {"cp1252.asm", "LD A,0x1 ; caf\xE9 \x80\r\nRET\nNOP\r\n", "ld a,$01 ; caf\xE9 \x80\r\nret\r\nnop\r\n"},
      {"lf.asm", "LD A,1\nRET", "ld a,1\nret\n"},
      {"cr.asm", "LD A,1\rRET\r", "ld a,1\rret\r"},
  };
  const auto window = NewWindow();
  for (const FormCase& row : cases) {
    SCOPED_TRACE(row.name);
    chosenFile = WriteFile(row.name, row.bytes);
    window->btnOpen->click();
    chosenSaveFile = files_.filePath(QStringLiteral("saved-") + row.name);
    window->actSaveOutput->trigger();
    EXPECT_EQ(saveDialogStartNames.back(), *chosenFile);  // beside the opened file, named like it
    EXPECT_EQ(ReadFile(*chosenSaveFile), row.saved);

    // Opening the saved file replaces both panes, so the output is copied first. Converting it
    // again must change nothing.
    const std::string output = Text(*window->mOut);
    chosenFile = chosenSaveFile;
    window->btnOpen->click();
    EXPECT_EQ(Text(*window->mIn), output);
    EXPECT_EQ(Text(*window->mOut), output);
  }
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SaveFileTest, TextFromNoFileIsSavedAsUtf8WithLf) {
  const auto window = NewWindow();
  // Opening a CRLF file first gives the window a form that the paste has to discard; without it,
  // LF would prove nothing.
  chosenFile = WriteFile("crlf.asm", "NOP\r\n");
  window->btnOpen->click();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("RET \u00e9\r\n"));
  QTest::mouseDClick(window->mIn->viewport(), Qt::LeftButton);
  chosenSaveFile = files_.filePath("pasted.asm");
  window->actSaveOutput->trigger();
  EXPECT_EQ(ReadFile(*chosenSaveFile), QString::fromUtf8("ret \u00e9\n").toUtf8());
}

TEST_F(SaveFileTest, ReplacesAFileAndKeepsItsPermissionBits) {
  const auto window = NewWindow();
  chosenSaveFile = WriteFile("old.asm", "old text\n");
  // A new file under the common umask 022 gets 0644, so 0640 can only come from the file replaced.
  ASSERT_EQ(::chmod(QFile::encodeName(*chosenSaveFile).constData(), 0640), 0);
  window->mIn->setPlainText("NOP\n");
  window->actSaveOutput->trigger();
  EXPECT_EQ(ReadFile(*chosenSaveFile), "nop\n");
  struct stat status {};
  ASSERT_EQ(::stat(QFile::encodeName(*chosenSaveFile).constData(), &status), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesInFolder(), QStringList{"old.asm"});
  EXPECT_EQ(window->SaveDialog1->FileName(), *chosenSaveFile);
}

TEST_F(SaveFileTest, CancellingTheDialogWritesNothing) {
  const auto window = NewWindow();
  // chosenSaveFile is still empty, which the dialog reports as cancelled.
  window->actSaveOutput->trigger();
  EXPECT_EQ(saveDialogStartNames, QStringList{""});
  EXPECT_TRUE(FilesInFolder().isEmpty());
  EXPECT_TRUE(errors.isEmpty());
}

// A save that fails shows the error box, leaves what stood there whole and no temporary file behind.
TEST_F(SaveFileTest, AFailedSaveShowsTheErrorAndLeavesTheOldFileWhole) {
  const auto window = NewWindow();
  ASSERT_TRUE(QDir(files_.path()).mkdir("a-folder"));
  WriteFile("a-file", "old\n");
  const QString targets[] = {
      files_.filePath("missing/out.asm"),  // no such folder
      files_.filePath("a-file/out.asm"),   // a file where a folder should be
      files_.filePath("a-folder"),         // a folder where the file should be
  };
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    // Cleared for each target, so that the count of one belongs to this save alone.
    errors.clear();
    chosenSaveFile = target;
    window->actSaveOutput->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(target)) << errors.front().toStdString();
    EXPECT_EQ(FilesInFolder(), QStringList({"a-file", "a-folder"}));
    EXPECT_EQ(ReadFile(files_.filePath("a-file")), "old\n");
  }
}

TEST_F(SaveFileTest, AReadOnlyFolderOrFileShowsTheErrorAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a folder and a file whatever their permission bits";
  const auto window = NewWindow();
  const QString file = WriteFile("kept.asm", "old\n");
  // The file itself is still writable here; only its folder refuses new entries. The mode is
  // restored before the next ASSERT, which could otherwise leave the test with a folder that
  // cannot be cleaned up.
  ASSERT_EQ(::chmod(QFile::encodeName(files_.path()).constData(), 0555), 0);
  chosenSaveFile = file;
  window->actSaveOutput->trigger();
  ::chmod(QFile::encodeName(files_.path()).constData(), 0755);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(ReadFile(file), "old\n");
  // Now the folder would permit replacing the file, so the refusal has to come from the file's own
  // bits.
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
  window->actSaveOutput->trigger();
  EXPECT_EQ(errors.size(), 2);
  EXPECT_EQ(ReadFile(file), "old\n");
}

}  // namespace
}  // namespace declank::ui
