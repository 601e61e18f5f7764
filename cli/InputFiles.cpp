#include "cli/InputFiles.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace declank::cli {
namespace {

namespace fs = std::filesystem;

bool MatchesAny(const std::vector<std::string>& patterns, std::string_view text) {
  const std::string subject(text);
  return std::any_of(patterns.begin(), patterns.end(), [&subject](const std::string& pattern) {
    return ::fnmatch(pattern.c_str(), subject.c_str(), FNM_CASEFOLD) == 0;
  });
}

std::string FileError(const std::string& path, const std::string& reason) {
  return "declank: " + path + ": " + reason;
}

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a real directory, not a link to one
  bool isFile = false;       // a regular file, or a link to one
  std::uintmax_t size = 0;
};

DirectoryEntry Describe(const fs::directory_entry& entry) {
  DirectoryEntry described;
  described.name = entry.path().filename().string();
  std::error_code error;
  const fs::file_status own = entry.symlink_status(error);
  if (error) return described;
  if (fs::is_directory(own)) {
    described.isDirectory = true;
    return described;
  }
  const fs::file_status followed = fs::is_symlink(own) ? entry.status(error) : own;
  described.isFile = !error && fs::is_regular_file(followed);
  if (described.isFile) described.size = entry.file_size(error);
  return described;
}

class DirectoryWalker {
 public:
  DirectoryWalker(const SourcePatterns& patterns, InputList& inputs) : patterns_(patterns), inputs_(inputs) {}

  void Walk(const std::string& directory, const std::string& relative) {
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) {
      inputs_.errors.push_back(FileError(directory, error.message()));
      return;
    }
    std::vector<DirectoryEntry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
      entries.push_back(Describe(*it));
    }
    if (error) inputs_.errors.push_back(FileError(directory, error.message()));
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    for (const DirectoryEntry& entry : entries) Visit(directory, relative, entry);
  }

 private:
  void Visit(const std::string& directory, const std::string& relative, const DirectoryEntry& entry) {
    const std::string path = (fs::path(directory) / entry.name).string();
    const std::string relativePath = relative.empty() ? entry.name : relative + "/" + entry.name;
    if (entry.isDirectory) {
      if (!entry.name.starts_with('.') && !patterns_.Excludes(relativePath)) Walk(path, relativePath);
    } else if (entry.isFile && patterns_.Includes(entry.name) && !patterns_.Excludes(relativePath)) {
      inputs_.files.push_back(InputFile{path, entry.size});
    }
  }

  const SourcePatterns& patterns_;
  InputList& inputs_;
};

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::uintmax_t SizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
}

bool ModeWalksDirectories(OutputMode mode) {
  return mode == OutputMode::InPlace || mode == OutputMode::Check || mode == OutputMode::Diff;
}

// A usage error in the arguments that only the file system can show, or nothing.
std::string UsageProblem(const RunOptions& options) {
  std::size_t standardInputs = options.paths.empty() ? 1 : 0;
  for (const std::string& path : options.paths) {
    if (path == "-") {
      ++standardInputs;
    } else if (!ModeWalksDirectories(options.mode) && IsDirectory(path)) {
      return path + ": is a directory; name a mode for it: -i, --check or --diff";
    }
  }
  if (standardInputs > 1) return "standard input (\"-\") named more than once";
  if (standardInputs > 0 && options.mode == OutputMode::InPlace) {
    return "--in-place: standard input cannot be rewritten in place; name the files";
  }
  return {};
}

}  // namespace

SourcePatterns::SourcePatterns(std::vector<std::string> includes, std::vector<std::string> excludes)
    : includes_(includes.empty() ? DefaultIncludes() : std::move(includes)), excludes_(std::move(excludes)) {}

const std::vector<std::string>& SourcePatterns::DefaultIncludes() {
  static const std::vector<std::string> patterns{"*.asm", "*.z80", "*.a80", "*.s", "*.inc", "*.mac", "*.src"};
  return patterns;
}

bool SourcePatterns::Includes(std::string_view name) const { return MatchesAny(includes_, name); }

bool SourcePatterns::Excludes(std::string_view relativePath) const { return MatchesAny(excludes_, relativePath); }

std::variant<InputList, EarlyExit> CollectInputs(const RunOptions& options) {
  if (const std::string problem = UsageProblem(options); !problem.empty()) return UsageError(problem);
  InputList inputs;
  if (options.paths.empty()) {
    inputs.files.push_back(InputFile{});
    return inputs;
  }
  const SourcePatterns patterns(options.includes, options.excludes);
  DirectoryWalker walker(patterns, inputs);
  for (const std::string& path : options.paths) {
    if (path == "-") {
      inputs.files.push_back(InputFile{});
    } else if (IsDirectory(path)) {
      walker.Walk(path, {});
    } else {
      inputs.files.push_back(InputFile{path, SizeOf(path)});
    }
  }
  return inputs;
}

}  // namespace declank::cli
