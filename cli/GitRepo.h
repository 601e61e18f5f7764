// The git work trees a run's paths lie in, through libgit2: which paths git ignores, and which lines of
// a file differ from a revision. Each work tree is opened once. Built without libgit2
// (-DDECLANK_GIT=OFF), nothing is ignored and every question about lines is answered with an error.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "conversion/LineSelection.h"

namespace declank::cli {

class GitRepos {
 public:
  GitRepos();
  ~GitRepos();
  GitRepos(const GitRepos&) = delete;
  GitRepos& operator=(const GitRepos&) = delete;

  // Whether git ignores `path` (a file, or a folder when `isFolder`): .gitignore files, .git/info/exclude
  // and the global excludes file. False outside a work tree.
  bool Ignores(const std::string& path, bool isFolder);

  // The 0-based lines of the file at `path`, whose text is `current`, that differ from the file in
  // `revision` (empty: the index); a file that the revision does not hold differs in every line. Or the
  // reason there is no answer: the file lies in no work tree, or the revision is unknown.
  std::variant<std::vector<LineRange>, std::string> ChangedLines(const std::string& path, std::string_view current,
                                                                 const std::string& revision);

 private:
  struct Repo;
  // The work tree that holds `folder` (absolute), or nothing.
  Repo* RepoFor(const std::filesystem::path& folder);

  std::map<std::filesystem::path, Repo*> byFolder_;
  std::map<std::filesystem::path, std::unique_ptr<Repo>> byWorkTree_;
  bool started_ = false;  // libgit2 is started
};

}  // namespace declank::cli
