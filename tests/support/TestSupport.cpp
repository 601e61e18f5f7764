/*
 * Starts a built program as a child process and gives back how it ended and what it wrote to
 * standard error, with helpers for scratch directories and whole files. RunProgram makes a
 * temporary file for standard error and forks; the child goes through ExecChild, which sets up its
 * directory, limit and streams before it becomes the program, while the parent waits and then
 * reads that file. Failures before the child exists are thrown; later ones show only as exit
 * status 125 or 126.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace declank::test {
namespace {

namespace fs = std::filesystem;

// Runs in the child and does not come back: `_exit` skips the exit handlers and stream buffers
// copied from the test process. 125 means the setup failed, 126 that `execv` returned.
[[noreturn]] void ExecChild(const std::vector<std::string>& argv, const fs::path& in, const fs::path& out,
                            int errFd, const ProgramSetting& setting) {
  // The directory changes first, so relative stream paths and a relative argv[0] are resolved
  // against the new one.
  if (!setting.workingDirectory.empty() && ::chdir(setting.workingDirectory.c_str()) != 0) ::_exit(125);
  // The limit survives `execv` and covers the files that take standard output and standard error
  // too.
  if (setting.fileSizeLimit > 0) {
    const rlimit limit{static_cast<rlim_t>(setting.fileSizeLimit), static_cast<rlim_t>(setting.fileSizeLimit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
  }
  const int inFd = ::open(in.empty() ? "/dev/null" : in.c_str(), O_RDONLY);
  const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (inFd < 0 || outFd < 0) ::_exit(125);
  ::dup2(inFd, 0);
  ::dup2(outFd, 1);
  ::dup2(errFd, 2);
  // `execv` wants writable strings and a closing null pointer; the copy is complete before
  // pointers into it are taken.
  std::vector<std::string> arguments = argv;
  std::vector<char*> args;
  for (std::string& argument : arguments) args.push_back(argument.data());
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(126);
}

}  // namespace

std::vector<std::string> ProgramCommand(const std::string& builtPath, const char* variable) {
  const char* const command = std::getenv(variable);
  if (command == nullptr || *command == '\0') return {builtPath};
  std::vector<std::string> words;
  std::string_view rest(command);
  // "a;;b" gives "a", "" and "b", but a trailing ";" adds no empty word.
  for (std::size_t end = rest.find(';'); !rest.empty(); end = rest.find(';')) {
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return words;
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const fs::path& stdinPath,
                         const fs::path& stdoutPath, const ProgramSetting& setting) {
  char errTemplate[] = "/tmp/declank-stderr-XXXXXX";
  const int errFd = ::mkstemp(errTemplate);
  if (errFd < 0) throw std::runtime_error("cannot make a file for standard error");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(errFd);
    std::remove(errTemplate);
    throw std::runtime_error("cannot start " + argv.at(0));
  }
  if (child == 0) ExecChild(argv, stdinPath, stdoutPath, errFd, setting);
  ::close(errFd);
  int status = 0;
  ::waitpid(child, &status, 0);
  ProgramResult result;
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.standardError = ReadFileBytes(errTemplate);
  std::remove(errTemplate);
  return result;
}

TemporaryDirectory::TemporaryDirectory() {
  // `mkdtemp` writes the final name over the X's in place.
  std::string pattern = (fs::temp_directory_path() / "declank-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  // Errors go here instead of being thrown, since an exception leaving a destructor would end the
  // test process.
  std::error_code ignored;
  // A test may leave a directory without write permission; open it up so that it can be removed.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    // `is_directory` follows links, so without the second check a link's target outside the
    // scratch directory would have its permissions changed.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace declank::test
