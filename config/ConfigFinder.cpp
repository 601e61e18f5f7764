#include "config/ConfigFinder.h"

#include <sys/stat.h>

#include <vector>

namespace declank::config {
namespace {

namespace fs = std::filesystem;

// A folder without the empty last part that normalizing "dir/" or "." leaves.
fs::path FolderOf(const fs::path& folder) {
  const fs::path normal = AbsoluteNormal(folder);
  return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

// Anything by that name counts, a broken link or a directory too, so that it is reported rather than
// silently passed over for a file further up.
bool Exists(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsDirectory(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A repository's top: a settings file above it belongs to another project.
bool IsProjectRoot(const fs::path& folder) {
  return Exists(folder / ".git") || Exists(folder / ".hg");
}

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

ConfigResult ConfigFinder::Search(const fs::path& folder) {
  if (const auto known = byFolder_.find(folder); known != byFolder_.end()) return known->second;
  std::optional<ConfigResult> result = FileInFolder(folder);
  if (!result) {
    result = folder.has_relative_path() && !IsProjectRoot(folder) ? Search(folder.parent_path())
                                                                  : ConfigResult(ConfigFile{});
  }
  byFolder_.emplace(folder, *result);
  return *result;
}

std::optional<ConfigResult> ConfigFinder::FileInFolder(const fs::path& folder) {
  std::vector<std::string> present;
  for (const std::string_view name : kFileNames) {
    const fs::path candidate = folder / name;
    if (Exists(candidate)) present.push_back(candidate.string());
  }
  if (present.empty()) return std::nullopt;
  if (present.size() > 1) {
    return ConfigError{present[0] + " and " + present[1], 0, 0,
                       "two configuration files in one folder; keep one"};
  }
  return Read(present[0]);
}

ConfigResult ConfigFinder::Read(const std::string& path) {
  if (const auto known = byFile_.find(path); known != byFile_.end()) return known->second;
  return byFile_.emplace(path, ReadConfig(path)).first->second;
}

}  // namespace declank::config
