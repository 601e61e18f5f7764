// Finds the configuration file that governs a path: the folders from the path's own upward are searched,
// and the first that holds a declank.toml or .declank.toml gives it. The search ends at the project's
// root, the first folder that holds .git (a folder, or a work tree's file) or .hg, and at the root of
// the file system.
// Each folder's search goes down from the root by descriptors, a step per folder, and each file is read
// once per finder, so a deep path and a walk over a large tree both stay cheap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "config/ConfigFile.h"

namespace declank::config {

class ConfigFinder {
 public:
  // Searches above each path.
  ConfigFinder() = default;
  // Uses the file at `path` for every path, without a search.
  static ConfigFinder Fixed(std::string path);
  // Uses no file: the built-in defaults for every path.
  static ConfigFinder None();

  // The configuration of a file, or of a folder's own entries when `path` is a directory. `path` need
  // not exist (a name given for standard input); relative paths are taken from the working directory.
  ConfigResult ForPath(const std::filesystem::path& path);
  // The same for the entries of `folder`.
  ConfigResult ForFolder(const std::filesystem::path& folder);

 private:
  enum class Mode { Search, Fixed, None };
  ConfigFinder(Mode mode, std::string fixedPath) : mode_(mode), fixedPath_(std::move(fixedPath)) {}

  ConfigResult Search(const std::filesystem::path& folder);
  // The file of `folder`, whose entries `present` names (bits as kFileNames).
  ConfigResult FileInFolder(const std::string& folder, std::uint32_t present);
  ConfigResult Read(const std::string& path);

  Mode mode_ = Mode::Search;
  std::string fixedPath_;
  std::map<std::filesystem::path, ConfigResult> byFolder_;
  std::map<std::string, ConfigResult> byFile_;
};

}  // namespace declank::config
