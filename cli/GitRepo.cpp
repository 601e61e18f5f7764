/*
 * Answers two questions about a path through libgit2: whether git ignores it, and which of its
 * current lines differ from a base text in the index or a revision. Both take the path's folder to
 * RepoFor for its repository, then make the path relative to the work tree, the form libgit2 looks
 * up. RepoFor starts libgit2 on first use and remembers its answers by folder and by work tree.
 * Without DECLANK_HAVE_GIT, plain substitutes report nothing as ignored and answer ChangedLines
 * with an error text.
 */
#include "cli/GitRepo.h"

#include <system_error>

#ifdef DECLANK_HAVE_GIT
#include <git2.h>
#endif

namespace declank::cli {

namespace fs = std::filesystem;

#ifdef DECLANK_HAVE_GIT

namespace {

// The free function is a template argument rather than a stored pointer, so the deleter holds no
// state; each alias below must pair a type with its own libgit2 free function.
template <typename T, void (*Free)(T*)>
struct GitFree {
  void operator()(T* object) const { Free(object); }
};
using RepositoryPtr = std::unique_ptr<git_repository, GitFree<git_repository, git_repository_free>>;
using ObjectPtr = std::unique_ptr<git_object, GitFree<git_object, git_object_free>>;
using TreeEntryPtr = std::unique_ptr<git_tree_entry, GitFree<git_tree_entry, git_tree_entry_free>>;
using BlobPtr = std::unique_ptr<git_blob, GitFree<git_blob, git_blob_free>>;
using IndexPtr = std::unique_ptr<git_index, GitFree<git_index, git_index_free>>;

// A path's real folder, so that it compares with the work tree libgit2 reports.
fs::path RealFolder(const fs::path& folder) {
  std::error_code error;
  const fs::path real = fs::canonical(folder, error);
  // canonical fails for a folder that does not exist; the fallback then folds "." and ".." by text
  // alone, without resolving links.
  return error ? fs::absolute(folder, error).lexically_normal() : real;
}

std::string LastGitError() {
  const git_error* error = git_error_last();
  return error != nullptr && error->message != nullptr ? error->message : "unknown error";
}

int CollectHunk(const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
  auto& lines = *static_cast<std::vector<LineRange>*>(payload);
  // libgit2 counts lines from 1, while a range here starts from 0 and ends before its second
  // number: new_start 5 with new_lines 3 gives {4, 7}. A pure deletion has new_lines 0 and adds
  // nothing, as no current line stands for it.
  if (hunk->new_lines > 0) lines.push_back({hunk->new_start - 1, hunk->new_start - 1 + hunk->new_lines});
  return 0;
}

}  // namespace

struct GitRepos::Repo {
  RepositoryPtr repository;
  fs::path workTree;

  // `path` from the work tree, "/"-separated, or empty when it lies outside.
  std::string Relative(const fs::path& folder, const std::string& name) const {
    // With work tree /w, folder /w/src and name a.asm give "src/a.asm", while /x/a.asm gives
    // "../x/a.asm" and so an empty result. Only the folder is resolved: a name that is itself a
    // symbolic link is looked up as the link, not as its target.
    const fs::path relative = (RealFolder(folder) / name).lexically_relative(workTree);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
  }

  // The file's bytes in `revision`, or in the index; empty when it holds none. False with `error` set
  // when the revision is unknown.
  bool BaseText(const std::string& relative, const std::string& revision, BlobPtr& blob, std::string& error) {
    git_oid id{};
    if (revision.empty()) {
      git_index* index = nullptr;
      if (git_repository_index(&index, repository.get()) != 0) {
        error = "the index cannot be read: " + LastGitError();
        return false;
      }
      const IndexPtr owned(index);
      // Stage 0 is the entry of a path without a merge conflict. When there is none, the call
      // succeeds with `blob` still empty, which ChangedLines takes as an empty base.
      const git_index_entry* entry = git_index_get_bypath(index, relative.c_str(), 0);
      if (entry == nullptr) return true;
      // Copied by value, because the entry belongs to the index that `owned` frees at the end of
      // this block.
      id = entry->id;
    } else {
      git_object* object = nullptr;
      if (git_revparse_single(&object, repository.get(), revision.c_str()) != 0) {
        // Before the first commit HEAD names nothing yet, and every line is new.
        if (revision == "HEAD" && git_repository_head_unborn(repository.get()) == 1) return true;
        error = "\"" + revision + "\" is no revision of " + workTree.string();
        return false;
      }
      const ObjectPtr commit(object);
      git_object* peeled = nullptr;
      // A revision may name a commit, a tag or a tree; peeling brings each to the tree in which
      // the path is looked up.
      if (git_object_peel(&peeled, object, GIT_OBJECT_TREE) != 0) {
        error = "\"" + revision + "\" names no tree in " + workTree.string();
        return false;
      }
      const ObjectPtr tree(peeled);
      git_tree_entry* found = nullptr;
      if (git_tree_entry_bypath(&found, reinterpret_cast<git_tree*>(peeled), relative.c_str()) != 0) return true;
      const TreeEntryPtr entry(found);
      // A folder or a submodule under this name has no bytes to compare with, so it counts as no
      // base.
      if (git_tree_entry_type(found) != GIT_OBJECT_BLOB) return true;
      id = *git_tree_entry_id(found);
    }
    git_blob* found = nullptr;
    if (git_blob_lookup(&found, repository.get(), &id) != 0) {
      error = "the file's object cannot be read: " + LastGitError();
      return false;
    }
    blob.reset(found);
    return true;
  }
};

GitRepos::GitRepos() = default;

GitRepos::~GitRepos() {
  // Members are destroyed only after this body, which would be after the shutdown, so the
  // repositories are freed here first. byFolder_ goes before byWorkTree_ because it holds plain
  // pointers to the Repo objects that byWorkTree_ owns.
  byFolder_.clear();
  byWorkTree_.clear();
  if (started_) git_libgit2_shutdown();
}

// libgit2 starts at the first question: its start reads the system's certificates, which costs more
// than converting a small file, and a run over named files asks nothing.
GitRepos::Repo* GitRepos::RepoFor(const fs::path& folder) {
  if (!started_) {
    git_libgit2_init();
    started_ = true;
  }
  const fs::path real = RealFolder(folder);
  // A null answer is remembered as well, so a folder outside any work tree is not searched again.
  if (const auto known = byFolder_.find(real); known != byFolder_.end()) return known->second;
  Repo* found = nullptr;
  git_repository* repository = nullptr;
  // With flags 0 the search climbs from the folder through its parents, so a subfolder finds the
  // repository above it.
  if (git_repository_open_ext(&repository, real.c_str(), 0, nullptr) == 0) {
    RepositoryPtr owned(repository);
    const char* workTree = git_repository_workdir(repository);
    // A bare repository has no work tree; `owned` then frees it and the folder is recorded as
    // having none.
    if (workTree != nullptr) {
      const fs::path root = RealFolder(workTree);
      auto& slot = byWorkTree_[root];
      // When /w/src and /w/inc share the work tree /w, the second finds the slot filled: its new
      // handle is freed by `owned` and both folders use the first Repo.
      if (!slot) slot = std::make_unique<Repo>(Repo{std::move(owned), root});
      found = slot.get();
    }
  }
  byFolder_.emplace(real, found);
  return found;
}

bool GitRepos::Ignores(const std::string& path, bool isFolder) {
  const fs::path given(path);
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  Repo* repo = RepoFor(folder);
  if (repo == nullptr) return false;
  std::string relative = repo->Relative(folder, given.filename().string());
  if (relative.empty()) return false;
  // Ignore patterns such as "build/" match folders only, and the trailing slash is what tells
  // libgit2 that the path is one.
  if (isFolder) relative.push_back('/');
  int ignored = 0;
  return git_ignore_path_is_ignored(&ignored, repo->repository.get(), relative.c_str()) == 0 && ignored == 1;
}

std::variant<std::vector<LineRange>, std::string> GitRepos::ChangedLines(const std::string& path,
                                                                         std::string_view current,
                                                                         const std::string& revision) {
  const fs::path given(path);
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  Repo* repo = RepoFor(folder);
  const std::string relative = repo == nullptr ? std::string() : repo->Relative(folder, given.filename().string());
  if (relative.empty()) return std::string("not in a git work tree");
  BlobPtr blob;
  std::string error;
  if (!repo->BaseText(relative, revision, blob, error)) return error;
  // Without a blob the base is null with size 0, so the whole text is one added hunk: ten lines
  // give {0, 10}.
  const void* base = blob ? git_blob_rawcontent(blob.get()) : nullptr;
  const auto baseSize = blob ? static_cast<std::size_t>(git_blob_rawsize(blob.get())) : 0;
  git_diff_options options = GIT_DIFF_OPTIONS_INIT;
  options.context_lines = 0;
  options.interhunk_lines = 0;
  // Line numbers are what matter, in any encoding: no file is taken for binary.
  options.flags = GIT_DIFF_FORCE_TEXT;
  std::vector<LineRange> lines;
  if (git_diff_buffers(base, baseSize, relative.c_str(), current.data(), current.size(), relative.c_str(), &options,
                       nullptr, nullptr, CollectHunk, nullptr, &lines) != 0) {
    return "the diff failed: " + LastGitError();
  }
  return lines;
}

#else

struct GitRepos::Repo {};

GitRepos::GitRepos() = default;
GitRepos::~GitRepos() = default;

GitRepos::Repo* GitRepos::RepoFor(const fs::path&) { return nullptr; }

bool GitRepos::Ignores(const std::string&, bool) { return false; }

std::variant<std::vector<LineRange>, std::string> GitRepos::ChangedLines(const std::string&, std::string_view,
                                                                         const std::string&) {
  // This is the variant's text alternative, the one that also carries failures in the build with
  // git.
  return std::string("this declank was built without git (libgit2)");
}

#endif

}  // namespace declank::cli
