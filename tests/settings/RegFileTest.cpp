/*
 * Tests the settings store on disk: RegFile, which keeps registry keys in a .reg file, and
 * HalvekRegistry, which reads and writes typed settings through it. The fixture gives each test a
 * temporary directory as XDG_CONFIG_HOME, so File() and RegFile::DefaultPath() name the same
 * private file. Tests prepare or inspect that file as raw bytes and compare it with what the two
 * classes report. The last two tests fork writer processes, which inherit the environment and so
 * work on the same file, while the parent reads it without taking a lock.
 */
#include "settings/RegFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "settings/HalvekRegistry.h"

namespace declank {
namespace {

constexpr std::string_view kVersion = "v1.00";
constexpr std::string_view kSection = "App";

// The mask keeps the permission, set-id and sticky bits and drops the file type. If stat fails,
// the failure is recorded and the result is 0, because status starts zeroed.
mode_t PermissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

std::set<std::string> FileNamesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

using RegFileTest = SettingsFixture;

TEST_F(RegFileTest, TheDefaultPathFollowsXdgConfigHome) {
  EXPECT_EQ(RegFile::DefaultPath(), Root() / "config" / "declank" / "registry.reg");
  ::setenv("HOME", Root().c_str(), 1);
  // An empty or relative XDG_CONFIG_HOME counts as unset, as the XDG convention demands, and the
  // path falls back to .config under HOME.
  for (const char* configHome : {"", "relative/dir"}) {
    ::setenv("XDG_CONFIG_HOME", configHome, 1);
    EXPECT_EQ(RegFile::DefaultPath(), Root() / ".config" / "declank" / "registry.reg");
  }
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RegFile::DefaultPath(), Root() / ".config" / "declank" / "registry.reg");
}

TEST_F(RegFileTest, ANewFileAndItsDirectoriesAreForTheUserAlone) {
  // With an empty umask the modes checked below come from what RegFile asks for, not from the mask
  // of whoever runs the tests. The mask belongs to the whole process, so it is put back before the
  // checks.
  const mode_t oldMask = ::umask(0);
  RegFile hive(File());
  hive.CreateKey("software\\k")->WriteString("Name", "value");
  ::umask(oldMask);
  EXPECT_EQ(PermissionsOf(Root() / "config"), 0700u);
  EXPECT_EQ(PermissionsOf(Root() / "config" / "declank"), 0700u);
  EXPECT_EQ(PermissionsOf(File()), 0600u);
  EXPECT_EQ(PermissionsOf(File().string() + ".lock"), 0600u);
  EXPECT_EQ(FileNamesIn(File().parent_path()), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST_F(RegFileTest, AKeyExistsWhenItsSectionOrOneBelowItDoes) {
  WriteBytes(File(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\a\\b\\c]\n\"V\"=\"1\"\n");
  RegFile hive(File());
  EXPECT_NE(hive.OpenKey("a"), nullptr);
  EXPECT_NE(hive.OpenKey("A\\B"), nullptr);
  // The empty path is the root, HKEY_CURRENT_USER itself. An empty component inside a path, as in
  // the last OpenKey that expects null, makes the path invalid instead.
  EXPECT_NE(hive.OpenKey(""), nullptr);
  EXPECT_EQ(hive.OpenKey("a\\bc"), nullptr);
  EXPECT_EQ(hive.OpenKey("a\\b\\c\\d"), nullptr);
  EXPECT_EQ(hive.OpenKey("x"), nullptr);
  EXPECT_EQ(hive.OpenKey("a\\\\b"), nullptr);
  EXPECT_FALSE(hive.OpenKey("a\\b")->HasValue("V"));
  EXPECT_TRUE(hive.OpenKey("a\\b\\c")->HasValue("v"));
}

TEST_F(RegFileTest, CreatingAKeyRecordsItOnceAndItsParentsExistThroughIt) {
  RegFile hive(File());
  ASSERT_NE(hive.CreateKey("Software\\Halvek\\Sub"), nullptr);
  EXPECT_NE(hive.OpenKey("software\\halvek"), nullptr);
  ASSERT_NE(hive.CreateKey("software\\halvek"), nullptr);
  ASSERT_NE(hive.CreateKey("SOFTWARE\\HALVEK\\SUB"), nullptr);
  // One section is enough for the three calls: the parent exists through Sub, and the last call
  // differs from the first in letter case alone.
  EXPECT_EQ(ReadBytes(File()), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Halvek\\Sub]\n\n");
  // An empty component or a line break has no place in a section line, so such a path gives null.
  EXPECT_EQ(hive.CreateKey("a\\"), nullptr);
  EXPECT_EQ(hive.CreateKey("\\a"), nullptr);
  EXPECT_EQ(hive.CreateKey("a\nb"), nullptr);
}

TEST_F(RegFileTest, AKeyKeepsTheSpellingItWasCreatedWith) {
  RegFile hive(File());
  HalvekRegistry registry(hive);
  hive.CreateKey("SOFTWARE\\halvek\\DECLANK Z80")->WriteString("Base", "1");
  registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 1, kSection);
  const RegDocument document = ParseRegistryText(ReadBytes(File()));
  ASSERT_EQ(document.sections.size(), 2u);
  // The new section takes SOFTWARE\halvek\DECLANK Z80 from the key that exists, although the
  // settings code asks for another spelling, and adds its own tail.
  EXPECT_EQ(document.sections[1].path, "HKEY_CURRENT_USER\\SOFTWARE\\halvek\\DECLANK Z80\\_v1.00\\_users\\App");
}

TEST_F(RegFileTest, ValuesOfOtherTypesAndOtherKeysAreKeptWhenTheFileIsRewritten) {
  const std::string others = "[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
                             "\"Count\"=dword:00000001\n"
                             "\"Blob\"=hex:00,01,\\\n"
                             "  02,03\n"
                             "\"Expand\"=hex(2):25,00,00,00\n"
                             "\n"
                             "[HKEY_LOCAL_MACHINE\\elsewhere]\n"
                             "\"Other\"=\"hive\"\n"
                             "\n";
  WriteBytes(File(), "Windows Registry Editor Version 5.00\n\n" + others);
  RegFile hive(File());
  HalvekRegistry registry(hive);
  registry.WriteSettingInt(SettingsBase, kVersion, "Count", 7, "Other");
  // The text is searched as one piece, so the write may not reorder, reformat or split these
  // sections, though it adds one of its own.
  EXPECT_NE(ReadBytes(File()).find(others), std::string::npos);
  EXPECT_THROW(hive.OpenKey(FullSettingsKey(SettingsBase, kVersion, kSection))->ReadString("Expand"), RegistryError);
}

TEST_F(RegFileTest, AKeySeesItsSnapshotAndItsOwnWrites) {
  RegFile hive(File());
  const std::unique_ptr<HiveKey> key = hive.CreateKey("k");
  key->WriteString("A", "1");
  RegFile(File()).CreateKey("k")->WriteString("B", "2");
  // A second RegFile has written B meanwhile. The open key still answers from what it loaded plus
  // its own write, while opening the key anew reads the file again.
  EXPECT_EQ(key->ReadString("a"), "1");
  EXPECT_FALSE(key->HasValue("B"));
  EXPECT_TRUE(hive.OpenKey("k")->HasValue("B"));
  EXPECT_THROW(key->ReadString("Missing"), RegistryError);
}

TEST_F(RegFileTest, AUtf16ExportIsReadAndRewrittenAsUtf8) {
  const std::u16string units = u"Windows Registry Editor Version 5.00\r\n\r\n"
                               u"[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\r\n"
                               u"\"OpenDialog1\"=\"C:\\\\Quellen\\\\Gr\u00FC\u00DFe.asm\"\r\n";
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  WriteBytes(File(), bytes);
  RegFile hive(File());
  HalvekRegistry registry(hive);
  const std::string fileName = "C:\\Quellen\\Gr\xC3\xBC\xC3\x9F" "e.asm";
  EXPECT_EQ(registry.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "", kSection), fileName);
  registry.WriteSettingBool(SettingsBase, kVersion, "cbAlterHex", true, kSection);
  // The file is UTF-8 now, and the newline directly after the closing quote shows that the
  // carriage return is gone. Another encoding is not damage, so nothing is set aside.
  EXPECT_NE(ReadBytes(File()).find("\"OpenDialog1\"=\"C:\\\\Quellen\\\\Gr\xC3\xBC\xC3\x9F" "e.asm\"\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".bad"));
}

// Good and bad lines are mixed: FormTop has no closing quote, one line is plain text, and
// FormWidth stands under a header without its closing bracket. FormLeft and cbAlterHex are whole
// and must survive.
constexpr std::string_view kDamagedText = "Windows Registry Editor Version 5.00\n\n"
                                         "[HKEY_CURRENT_USER\\software\\Halvek\\Declank Z80\\_v1.00\\_users\\App]\n"
                                         "\"FormLeft\"=\"$0000000000000010\"\n"
                                         "\"FormTop\"=\"$00000000\x01\xFF garbage\n"
                                         "this line is no registry line\n"
                                         "\"cbAlterHex\"=\"$FFFFFFFFFFFFFFFF\"\n"
                                         "[HKEY_CURRENT_USER\\broken\n"
                                         "\"FormWidth\"=\"$0000000000000100\"\n";

TEST_F(RegFileTest, ADamagedFileKeepsItsGoodValuesAndIsKeptAsideOnItsFirstRewrite) {
  WriteBytes(File(), kDamagedText);
  RegFile hive(File());
  HalvekRegistry registry(hive);
  // The stored number is hexadecimal, so 10 reads as 16. FormTop and FormWidth give the defaults
  // passed in, 77 and 99, because their lines were left out.
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 0, kSection), 16);
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormTop", 77, kSection), 77);
  EXPECT_TRUE(registry.ReadSettingBool(SettingsBase, kVersion, "cbAlterHex", false, kSection));
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormWidth", 99, kSection), 99);
  // Reading leaves the disk alone; the copy is made when a write is about to replace the damaged
  // text.
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".bad"));

  registry.WriteSettingInt(SettingsBase, kVersion, "FormHeight", 300, kSection);
  EXPECT_EQ(ReadBytes(File().string() + ".bad"), kDamagedText);
  EXPECT_EQ(PermissionsOf(File().string() + ".bad"), 0600u);
  const RegDocument rewritten = ParseRegistryText(ReadBytes(File()));
  EXPECT_EQ(rewritten.damagedLines, 0u);
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 0, kSection), 16);
  EXPECT_TRUE(registry.ReadSettingBool(SettingsBase, kVersion, "cbAlterHex", false, kSection));
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormHeight", 0, kSection), 300);

  // The store was rewritten without damage, so this write sets nothing aside. Fresh damage then
  // goes to .bad2, because reusing .bad would lose the first copy.
  registry.WriteSettingInt(SettingsBase, kVersion, "FormHeight", 301, kSection);
  EXPECT_FALSE(std::filesystem::exists(File().string() + ".bad2"));
  WriteBytes(File(), "damaged again\n");
  registry.WriteSettingInt(SettingsBase, kVersion, "FormHeight", 302, kSection);
  EXPECT_EQ(ReadBytes(File().string() + ".bad"), kDamagedText);
  EXPECT_EQ(ReadBytes(File().string() + ".bad2"), "damaged again\n");
}

TEST_F(RegFileTest, ArbitraryBytesInTheFileNeverBreakReadsOrWrites) {
  std::string bytes;
  // A fixed formula instead of a random source, so a failure repeats. The bytes start 00 EF DE,
  // which is no byte order mark, and the product stays far below the int limit.
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  WriteBytes(File(), bytes);
  RegFile hive(File());
  HalvekRegistry registry(hive);
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 5, kSection), 5);
  EXPECT_EQ(registry.ReadSettingString(SettingsBase, kVersion, "OpenDialog1", "none", kSection), "none");
  registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 6, kSection);
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 5, kSection), 6);
  EXPECT_EQ(ReadBytes(File().string() + ".bad"), bytes);
}

// A store that is a symbolic link (to a dotfiles repository, say) is written through it: the link stays
// and its target gets the values.
TEST_F(RegFileTest, ALinkedFileIsWrittenThroughTheLink) {
  const std::filesystem::path target = Root() / "dotfiles/registry.reg";
  WriteBytes(target, "");
  std::filesystem::create_directories(File().parent_path());
  std::filesystem::create_symlink(target, File());
  RegFile hive(File());
  HalvekRegistry registry(hive);
  registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 7, kSection);
  registry.WriteSettingInt(SettingsBase, kVersion, "FormTop", 8, kSection);
  EXPECT_TRUE(std::filesystem::is_symlink(File()));
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 0, kSection), 7);
  EXPECT_NE(ReadBytes(target).find("\"FormTop\"=\"$0000000000000008\""), std::string::npos) << ReadBytes(target);
  EXPECT_EQ(FileNamesIn(target.parent_path()), std::set<std::string>{"registry.reg"});
}

// A read-only store is reported and left as it is, though the rename that replaces it would succeed.
TEST_F(RegFileTest, AReadOnlyFileIsReportedAndLeftAsItIs) {
  RegFile hive(File());
  HalvekRegistry registry(hive);
  registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 7, kSection);
  const std::string before = ReadBytes(File());
  // A rename needs write permission on the directory, not on the file it replaces, so this mode
  // alone would not stop the write.
  std::filesystem::permissions(File(), std::filesystem::perms::owner_read);
  try {
    registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 9, kSection);
    ADD_FAILURE() << "the write went through";
  } catch (const RegistryError& error) {
    EXPECT_EQ(std::string(error.what()), "the settings file " + File().string() + " is read-only; it is left as it is");
  }
  EXPECT_EQ(ReadBytes(File()), before);
  EXPECT_EQ(PermissionsOf(File()), 0400u);
}

// A transaction reads and writes the file once; one that throws writes nothing.
TEST_F(RegFileTest, ATransactionWritesAllItsValuesAtOnceOrNone) {
  RegFile hive(File());
  HalvekRegistry registry(hive);
  hive.Transaction([&] {
    registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 1, kSection);
    registry.WriteSettingInt(SettingsBase, kVersion, "FormTop", 2, kSection);
    // The values are held back until the callback returns, so there is no file yet. The registry
    // takes part in the transaction because it writes through the same hive.
    EXPECT_FALSE(std::filesystem::exists(File()));
  });
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormTop", 0, kSection), 2);
  EXPECT_THROW(hive.Transaction([&] {
                 registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 5, kSection);
                 // The exception reaches the caller of Transaction, and the 5 written before it is
                 // dropped; the 1 of the earlier transaction remains.
                 throw RegistryError("stop");
               }),
               RegistryError);
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 0, kSection), 1);
  registry.WriteSettingInt(SettingsBase, kVersion, "FormLeft", 3, kSection);
  EXPECT_EQ(registry.ReadSettingInt(SettingsBase, kVersion, "FormLeft", 0, kSection), 3);
}

// Two processes save sixteen values each, as two windows closing at once do, again and again, while
// this one reads: every reading holds one writer's sixteen values, never a blend.
TEST_F(RegFileTest, TwoSavesAtOnceGiveOneOrTheOtherNeverABlend) {
  constexpr int rounds = 40;
  // The pipe is a starting signal. Each child blocks in read until the last write end is closed,
  // which happens when the parent closes its own after both forks. A child that kept its copy open
  // would wait forever.
  std::array<int, 2> startPipe{};
  ASSERT_EQ(::pipe(startPipe.data()), 0);
  std::vector<pid_t> writers;
  for (const int writer : {1, 2}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child has to leave through _exit. Returning would run the rest of the test in it and
    // then the fixture's destructor, which removes the directory the others still use.
    if (pid == 0) {
      ::close(startPipe[1]);
      char byte = 0;
      (void)::read(startPipe[0], &byte, 1);
      try {
        for (int round = 0; round < rounds; ++round) {
          // Opened anew in each round, as a newly started program would do. The transaction is
          // what makes the sixteen writes one save.
          RegFile hive(RegFile::DefaultPath());
          HalvekRegistry registry(hive);
          hive.Transaction([&] {
            for (int value = 0; value < 16; ++value)
              registry.WriteSettingInt(SettingsBase, kVersion, "Value" + std::to_string(value), writer, kSection);
          });
        }
      } catch (const std::exception&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  ::close(startPipe[0]);
  ::close(startPipe[1]);
  std::set<std::string> blends;
  const auto checkFile = [&] {
    if (!std::filesystem::exists(File())) return;
    const RegDocument document = ParseRegistryText(ReadBytes(File()));
    const RegSection* section = document.FindSection("HKEY_CURRENT_USER\\" + FullSettingsKey(SettingsBase, kVersion, kSection));
    if (section == nullptr) return;
    std::string values;
    for (int value = 0; value < 16; ++value) {
      const RegValue* found = section->FindValue("Value" + std::to_string(value));
      // The data ends in a digit and the closing quote, so the last but one character is the
      // writer's number, 1 or 2. Eight values of each would read 1111111122222222, which is a
      // blend, and a missing value leaves a dash.
      values += found == nullptr ? "-" : found->data.substr(found->data.size() - 2, 1);
    }
    if (values != std::string(16, '1') && values != std::string(16, '2')) blends.insert(values);
  };
  int running = static_cast<int>(writers.size());
  while (running > 0) {
    checkFile();
    int status = 0;
    // WNOHANG makes the call return 0 at once while the children run, so the loop keeps reading
    // the file the whole time.
    const pid_t done = ::waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      --running;
    }
  }
  checkFile();
  EXPECT_EQ(blends, std::set<std::string>{});
}

// Two processes write their own values at the same moment, many times, while this one keeps reading:
// every reading is a whole file, each writer's values appear in the order written and none disappears,
// and at the end every value of both is there.
TEST_F(RegFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int writes = 150;
  const std::array<std::string, 2> prefixes = {"First", "Second"};
  std::array<int, 2> startPipe{};
  ASSERT_EQ(::pipe(startPipe.data()), 0);
  std::vector<pid_t> writers;
  for (const std::string& prefix : prefixes) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(startPipe[1]);
      char byte = 0;
      (void)::read(startPipe[0], &byte, 1);
      // One RegFile serves all 150 separate writes of a child. Each write has to take in what the
      // other process stored meanwhile, or it would erase those values.
      RegFile hive(RegFile::DefaultPath());
      HalvekRegistry registry(hive);
      try {
        for (int i = 0; i < writes; ++i) {
          registry.WriteSettingInt(SettingsBase, kVersion, prefix + std::to_string(i), i, kSection);
        }
      } catch (const std::exception&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  ::close(startPipe[0]);
  ::close(startPipe[1]);

  std::array<int, 2> seen = {0, 0};
  // A failed ASSERT in here ends just this call of the lambda; the loop below goes on until both
  // children are reaped.
  const auto checkFile = [&] {
    if (!std::filesystem::exists(File())) return;
    const RegDocument document = ParseRegistryText(ReadBytes(File()));
    ASSERT_EQ(document.damagedLines, 0u);
    const RegSection* section = document.FindSection("HKEY_CURRENT_USER\\" + FullSettingsKey(SettingsBase, kVersion, kSection));
    for (std::size_t w = 0; w < prefixes.size(); ++w) {
      // Counts the values from 0 up to the first gap. If that gap is at 3, finding value 4 in the
      // same reading means that 3 was lost or written out of order.
      int present = 0;
      while (section != nullptr && section->FindValue(prefixes[w] + std::to_string(present)) != nullptr) ++present;
      EXPECT_GE(present, seen[w]) << prefixes[w] << " lost values";
      for (int i = present; i < writes; ++i) {
        ASSERT_TRUE(section == nullptr || section->FindValue(prefixes[w] + std::to_string(i)) == nullptr)
            << prefixes[w] << " values out of order";
      }
      seen[w] = present;
    }
  };
  int running = static_cast<int>(writers.size());
  while (running > 0) {
    checkFile();
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, WNOHANG);
    if (done > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      --running;
    }
  }
  checkFile();
  // Both writers are done, so both counts have to be the full 150. The directory check after it
  // shows that 300 writes left no temporary file behind.
  EXPECT_EQ(seen, (std::array<int, 2>{writes, writes}));
  EXPECT_EQ(FileNamesIn(File().parent_path()), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

}  // namespace
}  // namespace declank
