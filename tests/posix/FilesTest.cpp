/*
 * Checks the file helpers against the real file system: replacing a file through a temporary,
 * reading and writing whole descriptors, and splitting off a path's folder. Each test that needs
 * files works in its own temporary directory, and counting that directory's entries reveals a
 * temporary left behind.
 */
#include "posix/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "TestSupport.h"

namespace declank::posix {
namespace {

using Step = ReplaceResult::Step;

std::size_t EntryCount(const std::filesystem::path& directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++count;
  return count;
}

// The mask drops the file type but keeps the set-id and sticky bits along with the permissions.
mode_t PermissionsOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST(ReplaceFile, CreatesOrReplacesAndLeavesOnlyTheTarget) {
  const test::TemporaryDirectory dir;
  const std::string target = dir.File("a.asm");
  EXPECT_TRUE(ReplaceFile(target, "first", {}).replaced());
  EXPECT_EQ(test::ReadFileBytes(target), "first");
  EXPECT_TRUE(ReplaceFile(target, "", {}).replaced());
  EXPECT_EQ(test::ReadFileBytes(target), "");
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(ReplaceFile, GivesExactPermissionsWhateverTheUmask) {
  const test::TemporaryDirectory dir;
  // Under this umask a file created with mode 0640 would get only 0400, so the test passes only if
  // the mode is set apart from creation. The umask belongs to the whole process, so it is restored
  // before the checks.
  const mode_t old = ::umask(0277);
  NewFileMode mode;
  mode.permissions = 0640;
  const ReplaceResult result = ReplaceFile(dir.File("f"), "x", mode);
  ::umask(old);
  EXPECT_EQ(result.step, Step::Done);
  EXPECT_EQ(PermissionsOf(dir / "f"), 0640u);
}

TEST(ReplaceFile, ReportsTheFailedStepAndItsErrorAndLeavesNothingBehind) {
  const test::TemporaryDirectory dir;
  const ReplaceResult missingFolder = ReplaceFile(dir.File("no/such/f"), "x", {});
  EXPECT_EQ(missingFolder.step, Step::CreateTemporary);
  EXPECT_EQ(missingFolder.error, ENOENT);
  EXPECT_FALSE(missingFolder.replaced());

  // Here the temporary can be made and only the rename fails. The single entry counted afterwards
  // is the folder itself, so the temporary is gone.
  std::filesystem::create_directory(dir / "d");
  const ReplaceResult overFolder = ReplaceFile(dir.File("d"), "x", {});
  EXPECT_EQ(overFolder.step, Step::Rename);
  EXPECT_EQ(overFolder.error, EISDIR);
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(ReadAll, ReadsRegularFilesAndPipesWhole) {
  const test::TemporaryDirectory dir;
  const std::string big(200'000, 'z');
  test::WriteFileBytes(dir / "f", big);
  Descriptor file(::open(dir.File("f").c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  EXPECT_EQ(ReadAll(file.get(), bytes), 0);
  EXPECT_EQ(bytes, big);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  Descriptor reader(ends[0]);
  // The text is larger than a default Linux pipe buffer (65536 bytes), so writing it before
  // reading would block for good. ReadAll ends only once the write end is closed, which is why the
  // thread's Descriptor owns it.
  std::thread writer([&] {
    Descriptor out(ends[1]);
    EXPECT_EQ(WriteAll(out.get(), big), 0);
  });
  // bytes still holds the file's text here, so equality also shows that ReadAll replaces the old
  // content instead of appending.
  EXPECT_EQ(ReadAll(reader.get(), bytes), 0);
  writer.join();
  EXPECT_EQ(bytes, big);
}

TEST(WriteAll, GivesTheErrnoOfAFailedWrite) {
  // On Linux each write of data to /dev/full fails with ENOSPC; an empty text has nothing to write
  // and succeeds.
  Descriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  ASSERT_TRUE(full.valid());
  EXPECT_EQ(WriteAll(full.get(), "x"), ENOSPC);
  EXPECT_EQ(WriteAll(full.get(), ""), 0);
}

TEST(Descriptor, CloseGivesTheErrnoOfAFailedClose) {
  Descriptor unopened(-1);
  EXPECT_EQ(unopened.Close(), EBADF);
}

TEST(DirectoryOf, NamesTheFolderPart) {
  EXPECT_EQ(DirectoryOf("a.asm"), ".");
  EXPECT_EQ(DirectoryOf("/a.asm"), "/");
  EXPECT_EQ(DirectoryOf("src/lib/a.asm"), "src/lib");
}

}  // namespace
}  // namespace declank::posix
