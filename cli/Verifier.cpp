#include "cli/Verifier.h"

// The Windows build runs no assembler yet: it has the command's words and the messages, and every
// verdict is that the command cannot run.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "posix/Files.h"
#include "posix/StopSignals.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace declank::cli {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
constexpr std::string_view kInput = "{input}";
constexpr std::string_view kOutput = "{output}";

std::string ReplaceAll(std::string word, std::string_view from, const std::string& to) {
  for (std::size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + to.size())) {
    word.replace(at, from.size(), to);
  }
  return word;
}

// Removes a file, or a folder with what is in it, when it goes out of scope.
class Removed {
 public:
  explicit Removed(fs::path path) : path_(std::move(path)) {}
  Removed(const Removed&) = delete;
  Removed& operator=(const Removed&) = delete;
  ~Removed() {
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }

 private:
  fs::path path_;
};

bool WriteText(const fs::path& path, std::string_view text) {
  const posix::Descriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  return file.valid() && posix::WriteAll(file.get(), text) == 0;
}

bool ReadText(const fs::path& path, std::string& text) {
  text.clear();
  const posix::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return false;
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    text.append(block, static_cast<std::size_t>(got));
  }
}

// How one run of the command ended.
struct RunEnd {
  bool succeeded = false;
  bool cannotRun = false;
  std::string failure;  // "exit status 1", "signal 11", "did not finish within 30 s", or why it cannot run
};

// Runs the words in a process group of their own, standard input from /dev/null, standard output into
// `standardOutput`, standard error nowhere; the group is killed at the time limit or at a stop signal.
RunEnd RunWords(const std::vector<std::string>& words, const fs::path& standardOutput,
                std::chrono::seconds timeout) {
  RunEnd end;
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Its own group, so that the time limit ends whatever it starts, and Ctrl-C on the terminal reaches
  // declank, which then ends the group itself.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    end.cannotRun = true;
    end.failure = "cannot run \"" + words[0] + "\": " + std::strerror(error);
    return end;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(1);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      end.failure = std::string("cannot wait for it: ") + std::strerror(errno);
      return end;
    }
    const bool late = std::chrono::steady_clock::now() >= deadline;
    if (late || posix::StopSignals::Caught() != 0) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      end.failure = late ? "did not finish within " + std::to_string(timeout.count()) + " s" : "stopped";
      return end;
    }
    const timespec wait{0, static_cast<long>(std::chrono::nanoseconds(pause).count())};
    ::nanosleep(&wait, nullptr);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  // What the command left running in its group is of no use any more.
  ::kill(-pid, SIGKILL);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    end.succeeded = true;
  } else if (WIFEXITED(status)) {
    end.failure = "exit status " + std::to_string(WEXITSTATUS(status));
  } else {
    end.failure = "signal " + std::to_string(WTERMSIG(status));
  }
  return end;
}

// The first byte at which two outputs differ; a shorter one differs where it ends.
std::size_t FirstDifference(std::string_view a, std::string_view b) {
  const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(x - a.begin());
}

std::optional<std::string> TemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/declank-verify-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  return pattern;
}

#endif

// A plain failing status says nothing more than "fails"; a signal or the time limit does.
std::string Why(const Verdict& verdict) {
  return verdict.reason.starts_with("exit status") ? std::string() : " (" + verdict.reason + ")";
}

}  // namespace

std::variant<std::vector<std::string>, std::string> SplitCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const std::size_t close = command.find('\'', i + 1);
      if (close == std::string_view::npos) return std::string("an apostrophe (') that is not closed");
      word.append(command.substr(i + 1, close - i - 1));
      i = close;
      inWord = true;
    } else if (c == '"') {
      std::size_t j = i + 1;
      for (; j < command.size() && command[j] != '"'; ++j) {
        if (command[j] == '\\' && j + 1 < command.size() && std::strchr("\"\\$`", command[j + 1]) != nullptr)
          ++j;
        word.push_back(command[j]);
      }
      if (j == command.size()) return std::string("a quote (\") that is not closed");
      i = j;
      inWord = true;
    } else if (c == '\\') {
      if (i + 1 == command.size()) return std::string("a backslash at the end");
      word.push_back(command[++i]);
      inWord = true;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  if (words.empty()) return std::string("no command");
  return words;
}

#ifdef _WIN32
Verdict VerifyConversion(const std::string&, std::string_view, std::string_view, const std::string& command,
                         std::chrono::seconds) {
  if (auto split = SplitCommandWords(command); const auto* reason = std::get_if<std::string>(&split)) {
    return {Verdict::Kind::CannotRun, 0, "\"" + command + "\": " + *reason};
  }
  return {Verdict::Kind::CannotRun, 0, "the Windows build cannot run an assembler yet"};
}
#else
Verdict VerifyConversion(const std::string& path, std::string_view original, std::string_view converted,
                         const std::string& command, std::chrono::seconds timeout) {
  Verdict verdict;
  auto split = SplitCommandWords(command);
  if (const auto* reason = std::get_if<std::string>(&split)) {
    return {Verdict::Kind::CannotRun, 0, "\"" + command + "\": " + *reason};
  }
  const std::vector<std::string>& words = std::get<std::vector<std::string>>(split);
  // The input beside the original, hidden, with the original's extension: an assembler may choose its
  // dialect by it, and resolves includes from its folder.
  const fs::path given = path.empty() ? fs::path("stdin.asm") : fs::path(path);
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  const std::string extension = given.extension().string();
  std::string inputPattern = (folder / (".declank-verify-XXXXXX" + extension)).string();
  const int input = ::mkstemps(inputPattern.data(), static_cast<int>(extension.size()));
  if (input < 0)
    return {Verdict::Kind::CannotRun, 0,
            "cannot make a file in " + folder.string() + ": " + std::strerror(errno)};
  ::close(input);
  const Removed inputRemoved{fs::path(inputPattern)};
  const std::optional<std::string> temporary = TemporaryFolder();
  if (!temporary)
    return {Verdict::Kind::CannotRun, 0,
            std::string("cannot make a temporary folder: ") + std::strerror(errno)};
  const Removed temporaryRemoved{fs::path(*temporary)};
  const fs::path output = fs::path(*temporary) / "output.bin";
  const fs::path standardOutput = fs::path(*temporary) / "standard-output";
  const bool writesOutput = command.find(kOutput) != std::string::npos;
  std::vector<std::string> filled;
  for (const std::string& word : words) {
    filled.push_back(ReplaceAll(ReplaceAll(word, kInput, inputPattern), kOutput, output.string()));
  }

  // Each text in turn at the same {input} and {output}: what the assembler writes of them, or how it failed.
  const auto assemble = [&](std::string_view text, std::string& written) -> RunEnd {
    std::error_code ignored;
    fs::remove(output, ignored);
    if (!WriteText(inputPattern, text)) return {false, true, "cannot write " + inputPattern};
    RunEnd end = RunWords(filled, standardOutput, timeout);
    if (end.succeeded && !ReadText(writesOutput ? output : standardOutput, written)) {
      return {false, false, "it wrote no " + std::string(writesOutput ? "{output}" : "standard output")};
    }
    return end;
  };
  std::string before;
  std::string after;
  const RunEnd first = assemble(original, before);
  if (first.cannotRun) return {Verdict::Kind::CannotRun, 0, first.failure};
  if (!first.succeeded) return {Verdict::Kind::OriginalFails, 0, first.failure};
  const RunEnd second = assemble(converted, after);
  if (second.cannotRun) return {Verdict::Kind::CannotRun, 0, second.failure};
  if (!second.succeeded) return {Verdict::Kind::ConvertedFails, 0, second.failure};
  if (before != after) return {Verdict::Kind::Differs, FirstDifference(before, after), {}};
  return verdict;
}
#endif

std::string VerdictMessage(std::string_view name, const Verdict& verdict) {
  std::string line = "declank: " + std::string(name) + ": ";
  switch (verdict.kind) {
    case Verdict::Kind::Same:
      return {};
    case Verdict::Kind::OriginalFails:
      return line + "the assembler fails on the original" + Why(verdict) + "; not verified";
    case Verdict::Kind::ConvertedFails:
      return line + "the assembler fails on the converted text" + Why(verdict) + "; left alone";
    case Verdict::Kind::Differs:
      return line + "the conversion changes what the assembler writes (byte " +
             std::to_string(verdict.firstDifference) + "); left alone";
    case Verdict::Kind::CannotRun:
      return line + "--verify-with: " + verdict.reason + "; not verified";
  }
  return line;
}

}  // namespace declank::cli
