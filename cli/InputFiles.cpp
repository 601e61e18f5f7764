#include "cli/InputFiles.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "cli/Configuration.h"
#include "cli/FileIo.h"
#include "cli/GitRepo.h"
#include "posix/Files.h"
#include "posix/Paths.h"
#include "text/Display.h"

namespace declank::cli {
namespace {

namespace fs = std::filesystem;

bool MatchesAny(const std::vector<std::string>& patterns, std::string_view text) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [text](const std::string& pattern) { return posix::MatchesGlob(pattern, text); });
}

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;  // a real directory, not a link to one
  bool isFile = false;       // a regular file, or a link to one
  bool isLink = false;
  std::uintmax_t size = 0;
  std::error_code error;  // what it is cannot be told (its path is too long, say)
};

DirectoryEntry Describe(const fs::directory_entry& entry) {
  DirectoryEntry described;
  described.name = posix::Utf8FromPath(entry.path().filename());
  const fs::file_status own = entry.symlink_status(described.error);
  if (described.error) return described;
  if (fs::is_directory(own)) {
    described.isDirectory = true;
    return described;
  }
  described.isLink = fs::is_symlink(own);
  std::error_code error;  // a broken link is no file, and no failure either
  const fs::file_status followed = described.isLink ? entry.status(error) : own;
  described.isFile = !error && fs::is_regular_file(followed);
  if (described.isFile) described.size = entry.file_size(described.error);
  return described;
}

// With -i, the temporary files of earlier runs among a folder's entries, by the name of the file each
// was to replace; elsewhere none are looked for.
class LeftoverFinder {
 public:
  explicit LeftoverFinder(bool inPlace) : inPlace_(inPlace) {}

  // Those beside the file at `path`, among `entries` (the names in its folder).
  std::vector<Leftover> Beside(const std::string& path, const std::vector<std::string>& entries) const {
    std::vector<Leftover> found;
    if (!inPlace_) return found;
    const std::string folder = posix::DirectoryOf(path);
    const std::string name = posix::Utf8FromPath(posix::PathFromUtf8(path).filename());
    for (const std::string& entry : entries) {
      const auto temporary = posix::ParseTemporaryName(entry);
      if (temporary && temporary->target == name)
        found.push_back({posix::JoinPath(folder, entry), temporary->owner});
    }
    return found;
  }

  // The same for a file named on the command line, reading its folder once for all the files in it.
  std::vector<Leftover> BesideNamed(const std::string& path) {
    if (!inPlace_) return {};
    const std::string folder = posix::DirectoryOf(path);
    auto known = folders_.find(folder);
    if (known == folders_.end()) known = folders_.emplace(folder, TemporaryEntries(folder)).first;
    return Beside(path, known->second);
  }

 private:
  static std::vector<std::string> TemporaryEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(posix::PathFromUtf8(folder), error), end; !error && it != end;
         it.increment(error)) {
      std::string name = posix::Utf8FromPath(it->path().filename());
      if (posix::ParseTemporaryName(name)) names.push_back(std::move(name));
    }
    return names;
  }

  bool inPlace_;
  std::map<std::string, std::vector<std::string>> folders_;
};

// Walks directories, taking each one's patterns from its configuration; stops at the first bad one.
class DirectoryWalker {
 public:
  // `git` says what git ignores; null: nothing is.
  DirectoryWalker(const SourcePatterns& patterns, InputConfiguration& configuration,
                  const LeftoverFinder& leftovers, GitRepos* git, InputList& inputs)
      : patterns_(patterns),
        configuration_(configuration),
        leftovers_(leftovers),
        git_(git),
        inputs_(inputs) {}

  const EarlyExit* Failure() const { return failure_ ? &*failure_ : nullptr; }

  // Walks `directory`, a folder named on the command line.
  void WalkNamed(const std::string& directory) {
    std::error_code error;
    root_ = fs::canonical(posix::PathFromUtf8(directory), error);
    Walk(directory, {});
  }

 private:
  struct Rules {
    config::ConfigFile file;
    fs::path absoluteDirectory;
  };

  // What the entries of one folder are visited with.
  struct Folder {
    const std::string& directory;
    const std::string& relative;
    Rules rules;
    std::vector<std::string> includes;
    ConversionOptions conversion;
    std::string verifyWith;
    std::vector<std::string> temporaries;  // the names of temporary files of earlier runs in it
  };

  void Walk(const std::string& directory, const std::string& relative) {
    auto found = configuration_.ForFolder(directory);
    if (auto* exit = std::get_if<EarlyExit>(&found)) {
      failure_ = std::move(*exit);
      return;
    }
    const config::ConfigFile& file = std::get<config::ConfigFile>(found);
    Folder folder{directory,
                  relative,
                  Rules{file, config::AbsoluteNormal(posix::PathFromUtf8(directory))},
                  configuration_.Includes(file),
                  configuration_.Conversion(file),
                  configuration_.VerifyWith(file),
                  {}};
    std::error_code error;
    fs::directory_iterator it(posix::PathFromUtf8(directory), error);
    if (error) {
      inputs_.failures.push_back(cli::Failure{directory, error.message()});
      return;
    }
    std::vector<DirectoryEntry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
      entries.push_back(Describe(*it));
      if (posix::ParseTemporaryName(entries.back().name)) folder.temporaries.push_back(entries.back().name);
    }
    if (error) inputs_.failures.push_back(cli::Failure{directory, error.message()});
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    for (const DirectoryEntry& entry : entries) {
      if (failure_) return;
      Visit(folder, entry);
    }
  }

  void Visit(const Folder& folder, const DirectoryEntry& entry) {
    const std::string path = JoinPath(folder.directory, entry.name);
    const std::string relativePath =
        folder.relative.empty() ? entry.name : folder.relative + "/" + entry.name;
    const auto excluded = [&] {
      return patterns_.Excludes(relativePath, entry.isDirectory) ||
             patterns_.Excludes(path, entry.isDirectory) ||
             folder.rules.file.Excludes(folder.rules.absoluteDirectory / posix::PathFromUtf8(entry.name),
                                        entry.isDirectory) ||
             (git_ != nullptr && git_->Ignores(path, entry.isDirectory));
    };
    if (entry.error) {
      if (!entry.name.starts_with('.') && !excluded())
        inputs_.failures.push_back({path, entry.error.message()});
    } else if (entry.isDirectory) {
      if (!entry.name.starts_with('.') && !excluded()) Walk(path, relativePath);
    } else if (entry.isFile && MatchesAny(folder.includes, entry.name) && !excluded()) {
      if (entry.isLink && !InsideRoot(path)) {
        inputs_.notices.push_back("declank: " + text::DisplayName(path) +
                                  ": a symbolic link to a file outside the folder walked; skipped");
        return;
      }
      inputs_.files.push_back(InputFile{
          path, entry.size, folder.conversion, false, {}, {}, leftovers_.Beside(path, folder.temporaries),
          folder.verifyWith});
      inputs_.files.back().dialectSet = configuration_.DialectSet(folder.rules.file);
    }
  }

  // A link found in a walk is followed only within the folder named, so that a walk over a checkout
  // cannot reach, and -i cannot rewrite, a file elsewhere.
  bool InsideRoot(const std::string& link) const {
    std::error_code error;
    const fs::path target = fs::canonical(posix::PathFromUtf8(link), error);
    if (error || root_.empty()) return false;
    const fs::path relative = target.lexically_relative(root_);
    return !relative.empty() && *relative.begin() != "..";
  }

  const SourcePatterns& patterns_;
  InputConfiguration& configuration_;
  const LeftoverFinder& leftovers_;
  GitRepos* git_;
  InputList& inputs_;
  fs::path root_;  // the folder named, with every link resolved
  std::optional<EarlyExit> failure_;
};

bool IsDirectory(const std::string& path) {
  std::error_code error;
  return fs::is_directory(posix::PathFromUtf8(path), error);
}

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code error;
  const fs::path file = posix::PathFromUtf8(path);
  return fs::is_regular_file(file, error) ? fs::file_size(file, error) : 0;
}

bool ModeWalksDirectories(OutputMode mode) {
  return mode == OutputMode::InPlace || mode == OutputMode::Check || mode == OutputMode::Diff;
}

// A usage error in the arguments that only the file system can show, or nothing.
std::string UsageProblem(const RunOptions& options) {
  std::size_t standardInputs = options.paths.empty() ? 1 : 0;
  for (const std::string& path : options.paths) {
    if (path.empty()) {
      return "an empty PATH (\"\") names no file; give a file, a directory or \"-\"";
    } else if (path == "-") {
      ++standardInputs;
    } else if (!ModeWalksDirectories(options.mode) && IsDirectory(path)) {
      return text::DisplayName(path) + ": is a directory; name a mode for it: -i, --check or --diff";
    }
  }
  if (standardInputs > 1) return "standard input (\"-\") named more than once";
  if (standardInputs > 0 && options.mode == OutputMode::InPlace) {
    return "--in-place: standard input cannot be rewritten in place; name the files";
  }
  return {};
}

// A file named, or standard input (an empty path), with the settings of the file or of the name that
// --stdin-filename gives standard input. Nothing, or the error that ends the run. Either exclude rule
// that takes it leaves it unchanged.
std::optional<EarlyExit> TakeNamed(const std::string& path, const RunOptions& options,
                                   const SourcePatterns& patterns, InputConfiguration& configuration,
                                   LeftoverFinder& leftovers, InputList& inputs) {
  const bool standardInput = path.empty();
  const std::string governed = standardInput ? options.stdinFilename : path;
  auto found = governed.empty() ? configuration.ForFolder(".") : configuration.ForPath(governed);
  if (auto* exit = std::get_if<EarlyExit>(&found)) return std::move(*exit);
  const config::ConfigFile& file = std::get<config::ConfigFile>(found);
  const bool excluded =
      !governed.empty() && (patterns.Excludes(governed, false) ||
                            file.Excludes(config::AbsoluteNormal(posix::PathFromUtf8(governed))));
  inputs.files.push_back(InputFile{path,
                                   standardInput ? 0 : SizeOf(path),
                                   configuration.Conversion(file),
                                   excluded,
                                   standardInput ? options.stdinFilename : std::string(),
                                   {},
                                   standardInput ? std::vector<Leftover>{} : leftovers.BesideNamed(path),
                                   configuration.VerifyWith(file)});
  inputs.files.back().dialectSet = configuration.DialectSet(file);
  return std::nullopt;
}

// So that a wrong path or pattern in a script shows, though it is no error.
std::string NoFilesMatch(const std::string& directory, InputConfiguration& configuration) {
  std::string line = "declank: " + text::DisplayName(directory) + ": no files match (patterns:";
  auto found = configuration.ForFolder(directory);
  if (const auto* file = std::get_if<config::ConfigFile>(&found)) {
    for (const std::string& pattern : configuration.Includes(*file)) line += " " + pattern;
  }
  return line + ")";
}

// --changed: each file's lines that differ from the revision. A file outside a work tree, standard
// input, or an unknown revision stops the run before any file is touched.
std::optional<EarlyExit> TakeChangedLines(const RunOptions& options, GitRepos& git, InputList& inputs) {
  for (InputFile& file : inputs.files) {
    if (file.IsStandardInput())
      return UsageError("--changed: needs files in a git work tree, not standard input");
    text::TextBuffer text;
    if (!ReadWholeFile(file.path, text).empty()) continue;  // the job reports it
    auto lines = git.ChangedLines(file.path, text.View(), options.changedRevision);
    if (const auto* reason = std::get_if<std::string>(&lines)) {
      return EarlyExit{kExitUsage, {}, "declank: " + file.path + ": " + *reason + " (--changed)\n"};
    }
    file.lines = LineSelection::Only(std::move(std::get<std::vector<LineRange>>(lines)));
  }
  return std::nullopt;
}

bool TabOperandsWithoutTidy(const RunOptions& options, const std::vector<InputFile>& files) {
  const std::optional<bool>& given = options.commandLine.switches[config::SwitchIndex("tab-operands")];
  return given.value_or(false) && std::any_of(files.begin(), files.end(), [](const InputFile& file) {
           return !file.conversion.cbTidyText;
         });
}

}  // namespace

SourcePatterns::SourcePatterns(std::vector<std::string> includes, std::vector<std::string> excludes)
    : includes_(includes.empty() ? DefaultIncludes() : std::move(includes)), excludes_(std::move(excludes)) {}

const std::vector<std::string>& SourcePatterns::DefaultIncludes() { return config::DefaultIncludes(); }

bool SourcePatterns::Includes(std::string_view name) const { return MatchesAny(includes_, name); }

bool SourcePatterns::Excludes(std::string_view path, bool isFolder) const {
  return config::PatternsExclude(excludes_, path, isFolder);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory == ".") return std::string(name);
  return posix::JoinPath(directory, name);
}

std::variant<InputList, EarlyExit> CollectInputs(const RunOptions& options) {
  if (const std::string problem = UsageProblem(options); !problem.empty()) return UsageError(problem);
  InputConfiguration configuration(options);
  InputList inputs;
  const SourcePatterns patterns({}, options.excludes);
  LeftoverFinder leftovers(options.mode == OutputMode::InPlace);
  GitRepos git;
  DirectoryWalker walker(patterns, configuration, leftovers, options.noIgnore ? nullptr : &git, inputs);
  const std::vector<std::string> standardInputOnly{"-"};
  for (const std::string& path : options.paths.empty() ? standardInputOnly : options.paths) {
    if (path != "-" && IsDirectory(path)) {
      const std::size_t before = inputs.files.size();
      walker.WalkNamed(path);
      if (const EarlyExit* exit = walker.Failure()) return *exit;
      if (inputs.files.size() == before) inputs.notices.push_back(NoFilesMatch(path, configuration));
    } else if (auto exit = TakeNamed(path == "-" ? std::string() : path, options, patterns, configuration,
                                     leftovers, inputs)) {
      return std::move(*exit);
    }
  }
  if (options.changed) {
    if (auto exit = TakeChangedLines(options, git, inputs)) return std::move(*exit);
  }
  if (!options.lines.empty()) {
    const LineSelection chosen = LineSelection::Only(options.lines);
    for (InputFile& file : inputs.files) file.lines = chosen;
  }
  if (TabOperandsWithoutTidy(options, inputs.files)) {
    inputs.notices.push_back("declank: --tab-operands has no effect without --tidy");
  }
  return inputs;
}

}  // namespace declank::cli
