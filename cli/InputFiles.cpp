#include "cli/InputFiles.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/Configuration.h"

namespace declank::cli {
namespace {

namespace fs = std::filesystem;

bool MatchesAny(const std::vector<std::string>& patterns, std::string_view text) {
  const std::string subject(text);
  return std::any_of(patterns.begin(), patterns.end(), [&subject](const std::string& pattern) {
    return ::fnmatch(pattern.c_str(), subject.c_str(), FNM_CASEFOLD) == 0;
  });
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

// Walks directories, taking each one's patterns from its configuration; stops at the first bad one.
class DirectoryWalker {
 public:
  DirectoryWalker(const SourcePatterns& patterns, InputConfiguration& configuration, InputList& inputs)
      : patterns_(patterns), configuration_(configuration), inputs_(inputs) {}

  const EarlyExit* Failure() const { return failure_ ? &*failure_ : nullptr; }

  void Walk(const std::string& directory, const std::string& relative) {
    auto found = configuration_.ForFolder(directory);
    if (auto* exit = std::get_if<EarlyExit>(&found)) {
      failure_ = std::move(*exit);
      return;
    }
    const Rules rules{std::get<config::ConfigFile>(found), config::AbsoluteNormal(directory)};
    const std::vector<std::string> includes = configuration_.Includes(rules.file);
    const ConversionOptions conversion = configuration_.Conversion(rules.file);
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) {
      inputs_.failures.push_back(cli::Failure{directory, error.message()});
      return;
    }
    std::vector<DirectoryEntry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
      entries.push_back(Describe(*it));
    }
    if (error) inputs_.failures.push_back(cli::Failure{directory, error.message()});
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    for (const DirectoryEntry& entry : entries) {
      if (failure_) return;
      Visit(directory, relative, entry, rules, includes, conversion);
    }
  }

 private:
  struct Rules {
    config::ConfigFile file;
    fs::path absoluteDirectory;
  };

  void Visit(const std::string& directory, const std::string& relative, const DirectoryEntry& entry,
             const Rules& rules, const std::vector<std::string>& includes,
             const ConversionOptions& conversion) {
    const std::string path = JoinPath(directory, entry.name);
    const std::string relativePath = relative.empty() ? entry.name : relative + "/" + entry.name;
    const auto excluded = [&] {
      return patterns_.Excludes(relativePath, entry.isDirectory) || patterns_.Excludes(path, entry.isDirectory) ||
             rules.file.Excludes(rules.absoluteDirectory / entry.name, entry.isDirectory);
    };
    if (entry.isDirectory) {
      if (!entry.name.starts_with('.') && !excluded()) Walk(path, relativePath);
    } else if (entry.isFile && MatchesAny(includes, entry.name) && !excluded()) {
      inputs_.files.push_back(InputFile{path, entry.size, conversion, false, {}});
    }
  }

  const SourcePatterns& patterns_;
  InputConfiguration& configuration_;
  InputList& inputs_;
  std::optional<EarlyExit> failure_;
};

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::uintmax_t SizeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size)
                                                                   : 0;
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

// A file named, or standard input (an empty path), with the settings of the file or of the name that
// --stdin-filename gives standard input. Nothing, or the error that ends the run. Either exclude rule
// that takes it leaves it unchanged.
std::optional<EarlyExit> TakeNamed(const std::string& path, const RunOptions& options,
                                   const SourcePatterns& patterns, InputConfiguration& configuration,
                                   InputList& inputs) {
  const bool standardInput = path.empty();
  const std::string governed = standardInput ? options.stdinFilename : path;
  auto found = governed.empty() ? configuration.ForFolder(".") : configuration.ForPath(governed);
  if (auto* exit = std::get_if<EarlyExit>(&found)) return std::move(*exit);
  const config::ConfigFile& file = std::get<config::ConfigFile>(found);
  const bool excluded =
      !governed.empty() && (patterns.Excludes(governed, false) || file.Excludes(config::AbsoluteNormal(governed)));
  inputs.files.push_back(InputFile{path, standardInput ? 0 : SizeOf(path), configuration.Conversion(file),
                                   excluded, standardInput ? options.stdinFilename : std::string()});
  return std::nullopt;
}

// So that a wrong path or pattern in a script shows, though it is no error.
std::string NoFilesMatch(const std::string& directory, InputConfiguration& configuration) {
  std::string line = "declank: " + directory + ": no files match (patterns:";
  auto found = configuration.ForFolder(directory);
  if (const auto* file = std::get_if<config::ConfigFile>(&found)) {
    for (const std::string& pattern : configuration.Includes(*file)) line += " " + pattern;
  }
  return line + ")";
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
  std::string path(directory);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path != "/") path.push_back('/');
  return path.append(name);
}

std::variant<InputList, EarlyExit> CollectInputs(const RunOptions& options) {
  if (const std::string problem = UsageProblem(options); !problem.empty()) return UsageError(problem);
  InputConfiguration configuration(options);
  InputList inputs;
  const SourcePatterns patterns({}, options.excludes);
  DirectoryWalker walker(patterns, configuration, inputs);
  const std::vector<std::string> standardInputOnly{"-"};
  for (const std::string& path : options.paths.empty() ? standardInputOnly : options.paths) {
    if (path != "-" && IsDirectory(path)) {
      const std::size_t before = inputs.files.size();
      walker.Walk(path, {});
      if (const EarlyExit* exit = walker.Failure()) return *exit;
      if (inputs.files.size() == before) inputs.notices.push_back(NoFilesMatch(path, configuration));
    } else if (auto exit =
                   TakeNamed(path == "-" ? std::string() : path, options, patterns, configuration, inputs)) {
      return std::move(*exit);
    }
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
