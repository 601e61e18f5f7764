#include "config/ConfigFinder.h"

#include <cstdint>
#include <system_error>
#include <vector>

#include "posix/Files.h"
#include "posix/Paths.h"

namespace declank::config {
namespace {

namespace fs = std::filesystem;

// A folder without the empty last part that normalizing "dir/" or "." leaves.
fs::path FolderOf(const fs::path& folder) {
  const fs::path normal = AbsoluteNormal(folder);
  return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// Looked for in every folder of a path: the configuration files' names, then the project roots' marks.
const std::vector<std::string>& SearchedNames() {
  static const std::vector<std::string> names{std::string(kFileNames[0]), std::string(kFileNames[1]), ".git",
                                              ".hg"};
  return names;
}
constexpr std::uint32_t kConfigBits = 0b0011;
constexpr std::uint32_t kProjectRootBits = 0b1100;

}  // namespace

ConfigFinder ConfigFinder::Fixed(std::string path) { return ConfigFinder(Mode::Fixed, std::move(path)); }

ConfigFinder ConfigFinder::None() { return ConfigFinder(Mode::None, {}); }

ConfigResult ConfigFinder::ForPath(const fs::path& path) {
  if (IsDirectory(path)) return ForFolder(path);
  return ForFolder(AbsoluteNormal(path).parent_path());
}

ConfigResult ConfigFinder::ForFolder(const fs::path& folder) {
  switch (mode_) {
    case Mode::None:
      return ConfigFile{};
    case Mode::Fixed:
      return Read(fixedPath_);
    case Mode::Search:
      break;
  }
  return Search(FolderOf(folder));
}

// The folders are read from the root down, all at once, rather than each from its own path upward:
// a path of N folders then costs N steps, not N paths of up to N folders each.
ConfigResult ConfigFinder::Search(const fs::path& folder) {
  if (const auto known = byFolder_.find(folder); known != byFolder_.end()) return known->second;
  const std::string path = posix::Utf8FromPath(folder);
  const std::vector<std::uint32_t> levels = posix::NamesAlongPath(path, SearchedNames());
  // The nearest folder with a file, unless a project's root lies between it and the path.
  std::optional<std::size_t> nearest;
  for (std::size_t depth = 0; depth < levels.size(); ++depth) {
    if ((levels[depth] & kProjectRootBits) != 0) nearest.reset();
    if ((levels[depth] & kConfigBits) != 0) nearest = depth;
  }
  ConfigResult result = ConfigFile{};
  if (nearest) result = FileInFolder(posix::FolderAtDepth(path, *nearest), levels[*nearest]);
  byFolder_.emplace(folder, result);
  return result;
}

ConfigResult ConfigFinder::FileInFolder(const std::string& folder, std::uint32_t present) {
  const auto inFolder = [&folder](std::string_view name) { return posix::JoinPath(folder, name); };
  if ((present & kConfigBits) == kConfigBits) {
    return ConfigError{inFolder(kFileNames[0]) + " and " + inFolder(kFileNames[1]), 0, 0,
                       "two configuration files in one folder; keep one"};
  }
  return Read(inFolder(kFileNames[(present & 1) != 0 ? 0 : 1]));
}

ConfigResult ConfigFinder::Read(const std::string& path) {
  if (const auto known = byFile_.find(path); known != byFile_.end()) return known->second;
  return byFile_.emplace(path, ReadConfig(path)).first->second;
}

}  // namespace declank::config
