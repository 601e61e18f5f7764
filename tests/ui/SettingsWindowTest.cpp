/*
 * Checks what the window writes to its settings store when it is destroyed and what it reads back
 * when the next one is created. The store is a registry text file inside the fixture's temporary
 * configuration directory, so each test starts without one. Tests either let a first window write
 * it, or prepare it with Store or WriteRegistryText before calling NewWindow. StoredData then
 * reads the raw text of single values, and a second window shows whether they are restored.
 */
#include <QFile>

#include <string>
#include <vector>

#include "WindowFixture.h"
#include "settings/HalvekRegistry.h"
#include "settings/RegDocument.h"
#include "settings/RegFile.h"

namespace declank::ui {
namespace {

// Store passes "v1.00" and "App", while the path in the file reads _v1.00\_users\App.
const std::string FullKeySection = "HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App";

// The order matters, since the names are compared as a sequence with those in the file.
// cbTabOperands is absent because that box is not stored.
const std::vector<std::string> StoredNames = {
    "FormLeft",   "FormTop",      "FormWidth",  "FormHeight",  "cbTokensToLowerCase",
    "cbTokensToUpperCase", "cbStripSpuriousDPs", "cbAlterHex", "cbAlterOctal", "cbAlterBin",
    "cbAllToHex", "cbTidyText",   "cbFixColons", "cbStripLineComments", "OpenDialog1",
    "SaveDialog1",
};

class SettingsWindowTest : public WindowFixture {
 protected:
  QString RegistryFile() const { return ConfigHome() + "/declank/registry.reg"; }

  // A file that cannot be opened marks the test as failed but does not end it: ASSERT_TRUE cannot
  // be used in a function that returns a value.
  RegDocument StoredDocument() const {
    QFile file(RegistryFile());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << RegistryFile().toStdString();
    const QByteArray bytes = file.readAll();
    return ParseRegistryText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }

  // Parses the file anew at each call, so it sees what the last closed window wrote. The result is
  // the raw data, with the quotes of a string included; the two markers let a test expect absence
  // and make a failed comparison readable.
  std::string StoredData(const std::string& name) const {
    const RegDocument document = StoredDocument();
    const RegSection* section = document.FindSection(FullKeySection);
    if (section == nullptr) return "<no key>";
    const RegValue* value = section->FindValue(name);
    return value == nullptr ? "<no value>" : value->data;
  }

  // The hive is gone when this returns, so a window created afterwards has to take the value from
  // the store.
  void Store(std::string_view name, bool value) {
    RegFile hive(RegFile::DefaultPath());
    HalvekRegistry(hive).WriteSettingBool(SettingsBase, "v1.00", name, value, "App");
  }

  void WriteRegistryText(const char* text) {
    // QFile does not create missing directories.
    QDir().mkpath(ConfigHome() + "/declank");
    QFile file(RegistryFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  static void ShowAndSettle(TForm1& window) {
    window.show();
    QCoreApplication::processEvents();
  }
};

TEST_F(SettingsWindowTest, FirstSaveOnAFreshMachineCreatesTheFullKeyWithSixteenValues) {
  // The temporary window is destroyed at once, and that is what writes the settings.
  NewWindow().reset();
  const RegDocument document = StoredDocument();
  EXPECT_EQ(document.damagedLines, 0u);
  ASSERT_EQ(document.sections.size(), 1u);
  const RegSection& section = document.sections.front();
  EXPECT_EQ(section.path, FullKeySection);
  std::vector<std::string> names;
  for (const RegValue& value : section.values) names.push_back(value.name);
  EXPECT_EQ(names, StoredNames);
  EXPECT_EQ(StoredData("FormLeft"), "\"$0000000000000000\"");
  // A checked box is stored as -1 in 64 bits, hence sixteen F digits; an unchecked one is 0.
  EXPECT_EQ(StoredData("cbTokensToLowerCase"), "\"$FFFFFFFFFFFFFFFF\"");
  EXPECT_EQ(StoredData("cbTokensToUpperCase"), "\"$0000000000000000\"");
  EXPECT_EQ(StoredData("OpenDialog1"), "\"\"");
  EXPECT_EQ(StoredData("SaveDialog1"), "\"\"");
  EXPECT_TRUE(errors.isEmpty());
}

// Offscreen windows have a frame of 2 pixels on each side that Qt learns when the window is shown.
TEST_F(SettingsWindowTest, ClosingAndOpeningAgainRestoresGeometryStatesAndFileName) {
  // Declared outside the block because the window must be destroyed, and so saved, before the
  // store is read.
  QRect frame;
  QSize clientSize;
  {
    const auto window = NewWindow();
    ShowAndSettle(*window);
    window->move(100, 50);
    window->resize(900, 600);
    QCoreApplication::processEvents();
    frame = window->frameGeometry();
    clientSize = window->size();
    // Checking upper case also unchecks lower case, so both boxes differ from their initial state
    // after this one click.
    window->cbTokensToUpperCase->click();
    window->cbAlterHex->click();
    window->cbTidyText->click();
    window->cbFixColons->click();
    window->cbTabOperands->click();
    window->OpenDialog1->SetFileName("/home/someone/sources/game.asm");
    window->SaveDialog1->SetFileName("/home/someone/sources/game-declanked.asm");
  }
  EXPECT_EQ(frame.topLeft(), QPoint(100, 50));
  // 0x64 is 6 * 16 + 4 = 100, the left edge of the frame and not of the client area.
  EXPECT_EQ(StoredData("FormLeft"), "\"$0000000000000064\"");
  EXPECT_EQ(StoredData("cbTabOperands"), "<no value>");

  const auto window = NewWindow();
  // Checked before the window is shown: the position is already restored by its creation.
  EXPECT_EQ(window->pos(), QPoint(100, 50));
  ShowAndSettle(*window);
  EXPECT_EQ(window->frameGeometry(), frame);
  EXPECT_EQ(window->size(), clientSize);
  EXPECT_FALSE(window->cbTokensToLowerCase->isChecked());
  EXPECT_TRUE(window->cbTokensToUpperCase->isChecked());
  EXPECT_FALSE(window->cbAlterHex->isChecked());
  EXPECT_TRUE(window->cbTidyText->isChecked());
  EXPECT_TRUE(window->cbFixColons->isChecked());
  EXPECT_FALSE(window->cbTabOperands->isChecked());
  EXPECT_TRUE(window->cbAlterOctal->isChecked());
  EXPECT_EQ(window->OpenDialog1->FileName(), "/home/someone/sources/game.asm");
  // chosenFile is empty, so the dialog counts as cancelled and only the name it starts with is
  // observed.
  window->btnOpen->click();
  EXPECT_EQ(dialogStartNames.back(), "/home/someone/sources/game.asm");
  window->actSaveOutput->trigger();
  EXPECT_EQ(saveDialogStartNames.back(), "/home/someone/sources/game-declanked.asm");
  EXPECT_TRUE(errors.isEmpty());
}

// The offscreen platform pulls a shown window with a negative position partly back onto the screen, so
// this one stays hidden: the position is what the window was told.
TEST_F(SettingsWindowTest, ANegativePositionIsStoredAsTwosComplementAndRestored) {
  {
    const auto window = NewWindow();
    window->move(-8, -1);
  }
  // -8 in 64-bit two's complement is 2^64 - 8, which ends in F8.
  EXPECT_EQ(StoredData("FormLeft"), "\"$FFFFFFFFFFFFFFF8\"");
  EXPECT_EQ(StoredData("FormTop"), "\"$FFFFFFFFFFFFFFFF\"");
  EXPECT_EQ(NewWindow()->pos(), QPoint(-8, -1));
}

TEST_F(SettingsWindowTest, RestoringTheSameGeometryAgainAndAgainDoesNotGrowTheWindow) {
  QRect first;
  // Each window is destroyed at the end of its round and stores its geometry for the next.
  // Confusing frame size with client size would add the frame's 4 pixels to width and height each
  // time.
  for (int start = 0; start < 3; ++start) {
    const auto window = NewWindow();
    ShowAndSettle(*window);
    if (start == 0) first = window->frameGeometry();
    EXPECT_EQ(window->frameGeometry(), first) << "start " << start;
  }
}

TEST_F(SettingsWindowTest, StoredStatesWithBothCaseBoxesCheckedStartWithUpperCaseOnly) {
  // The boxes uncheck each other in the window, so this state has to be written straight into the
  // store.
  Store("cbTokensToLowerCase", true);
  Store("cbTokensToUpperCase", true);
  const auto window = NewWindow();
  EXPECT_FALSE(window->cbTokensToLowerCase->isChecked());
  EXPECT_TRUE(window->cbTokensToUpperCase->isChecked());
  ConversionOptions upper;
  upper.cbTokensToLowerCase = false;
  upper.cbTokensToUpperCase = true;
  EXPECT_EQ(Text(*window->mOut), PaneConversion(Text(*window->mIn), upper));
}

// Loading the file name fails on a value of another type: the values before it are applied, the error
// is shown, the conversion of the creation is skipped, and the window opens.
TEST_F(SettingsWindowTest, AnErrorWhileLoadingIsShownAndSkipsTheRestOfTheCreation) {
  WriteRegistryText(
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
      "\"FormLeft\"=\"$000000000000001E\"\n"
      "\"OpenDialog1\"=dword:00000001\n\n");
  const auto window = NewWindow();
  // The stored 0x1E is 30, which shows that the value before the bad one was applied.
  EXPECT_EQ(errors.size(), 1);
  EXPECT_EQ(window->pos().x(), 30);
  EXPECT_EQ(Text(*window->mOut), "");
  ShowAndSettle(*window);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(SettingsWindowTest, ASettingsStoreThatCannotBeWrittenIsReportedWhenTheWindowCloses) {
  QFile blocker(ConfigHome() + "/declank");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the directory should be
  blocker.close();
  auto window = NewWindow();
  // A store that does not exist is no error while loading; the report comes only from the write at
  // closing.
  EXPECT_TRUE(errors.isEmpty());
  window.reset();
  EXPECT_EQ(errors.size(), 1);
}

// A read-only store is reported when the window closes, and keeps what it held.
TEST_F(SettingsWindowTest, AReadOnlyStoreIsReportedAndKeptWhenTheWindowCloses) {
  NewWindow().reset();
  const RegDocument before = StoredDocument();
  QFile(RegistryFile()).setPermissions(QFileDevice::ReadOwner);
  auto window = NewWindow();
  // Changes one setting, so that the unchanged value in the file below proves nothing was written.
  window->cbTidyText->setChecked(!window->cbTidyText->isChecked());
  window.reset();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().contains("is read-only")) << errors.front().toStdString();
  EXPECT_EQ(StoredDocument().sections.front().values.size(), before.sections.front().values.size());
  EXPECT_EQ(StoredData("cbTidyText"), before.sections.front().FindValue("cbTidyText")->data);
}

}  // namespace
}  // namespace declank::ui
