/*
 * Checks which configuration file governs a path, using real folders on disk. The search starts at
 * the path's own folder, or at the path itself if it is a folder, and climbs until a folder holds
 * declank.toml or .declank.toml. Each test gets a fresh tree from the fixture and may add files
 * before it asks a finder. Found turns every outcome into one string: a path, an error, or "" for
 * no file.
 */
#include "config/ConfigFinder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "TestSupport.h"

namespace declank::config {
namespace {

namespace fs = std::filesystem;
using declank::test::TemporaryDirectory;
using declank::test::WriteFileBytes;

// The configuration's file for `path`, or its error message.
std::string Found(ConfigFinder& finder, const fs::path& path) {
  const ConfigResult result = finder.ForPath(path);
  // The prefix keeps an error apart from a path, since both come back as strings.
  if (const auto* error = std::get_if<ConfigError>(&result)) return "error: " + error->Message();
  return std::get<ConfigFile>(result).path;
}

// The tree has a file at the root and another in a/b. The folders a, a/d and a/b/c have none, so a
// search from them has to climb.
class ConfigFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders must exist before files are written into them.
    fs::create_directories(root_ / "a/b/c");
    fs::create_directories(root_ / "a/d");
    WriteFileBytes(root_ / "declank.toml", "tidy = true\n");
    WriteFileBytes(root_ / "a/b/.declank.toml", "case = \"upper\"\n");
  }
  std::string Path(std::string_view name) const { return (root_.path() / name).string(); }

  // GoogleTest builds a new fixture for each test, so files added by one test are not there for
  // the next.
  TemporaryDirectory root_;
};

TEST_F(ConfigFinderTest, TheNearestFileWins) {
  // One finder answers all the cases, so an earlier lookup must not spoil a later one.
  ConfigFinder finder;
  const struct {
    std::string_view path;
    std::string_view config;
  } cases[] = {
      {"x.asm", "declank.toml"},         {"a/x.asm", "declank.toml"},       {"a/d", "declank.toml"},
      {"a/b/x.asm", "a/b/.declank.toml"}, {"a/b/c/x.asm", "a/b/.declank.toml"}, {"a/b/c", "a/b/.declank.toml"},
      {"a/b", "a/b/.declank.toml"},      {"a/missing/x.asm", "declank.toml"},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(finder, Path(c.path)), Path(c.config)) << c.path;
}

TEST_F(ConfigFinderTest, RelativePathsStartAtTheWorkingDirectory) {
  // The working directory belongs to the whole process, so it is saved here and put back at the
  // end; otherwise later tests would run from inside this tree.
  const fs::path before = fs::current_path();
  fs::current_path(root_ / "a/b/c");
  ConfigFinder finder;
  EXPECT_EQ(Found(finder, "x.asm"), Path("a/b/.declank.toml"));
  EXPECT_EQ(Found(finder, "."), Path("a/b/.declank.toml"));
  // From a/b/c this is a/x.asm. Folder a has no file of its own, so the root's applies and not the
  // one in a/b.
  EXPECT_EQ(Found(finder, "../../x.asm"), Path("declank.toml"));
  fs::current_path(before);
}

TEST_F(ConfigFinderTest, BothNamesInOneFolderIsAnError) {
  WriteFileBytes(root_ / "a/.declank.toml", "");
  WriteFileBytes(root_ / "a/declank.toml", "");
  ConfigFinder finder;
  EXPECT_EQ(Found(finder, Path("a/d/x.asm")), "error: " + Path("a/declank.toml") + " and " + Path("a/.declank.toml") +
                                                  ": two configuration files in one folder; keep one");
  // The search stops at a/b, which has its own file, and never reaches the clash in a.
  EXPECT_EQ(Found(finder, Path("a/b/x.asm")), Path("a/b/.declank.toml"));
}

TEST_F(ConfigFinderTest, ABadFileIsReportedNotPassedOver) {
  WriteFileBytes(root_ / "a/declank.toml", "tidy = 1\n");
  // A folder with the configuration's name must give an error too; skipping it would quietly apply
  // a file from higher up.
  fs::create_directory(root_ / "a/d/declank.toml");
  ConfigFinder finder;
  EXPECT_EQ(Found(finder, Path("a/x.asm")),
            "error: " + Path("a/declank.toml") + ":1:8: tidy: expected true or false, got an integer");
  EXPECT_EQ(Found(finder, Path("a/d/x.asm")), "error: " + Path("a/d/declank.toml") + ": Is a directory");
}

TEST_F(ConfigFinderTest, FixedAndNone) {
  ConfigFinder fixed = ConfigFinder::Fixed(Path("a/b/.declank.toml"));
  // Without Fixed this path would find the root's declank.toml.
  EXPECT_EQ(Found(fixed, Path("x.asm")), Path("a/b/.declank.toml"));
  ConfigFinder none = ConfigFinder::None();
  // The file in a/b is ignored, and the result is a ConfigFile with an empty path, not an error.
  EXPECT_EQ(Found(none, Path("a/b/x.asm")), "");
}

TEST_F(ConfigFinderTest, NoFileAboveGivesTheDefaults) {
  TemporaryDirectory bare;
  ConfigFinder finder;
  // The scratch directory's parents hold no configuration file on a build machine.
  const ConfigResult result = finder.ForPath(bare / "x.asm");
  ASSERT_TRUE(std::holds_alternative<ConfigFile>(result));
  EXPECT_EQ(std::get<ConfigFile>(result).path, "");
}

}  // namespace
}  // namespace declank::config
