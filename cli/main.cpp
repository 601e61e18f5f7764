// declank: the command-line formatter for Z80 assembler source.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Configuration.h"
#include "cli/Failure.h"
#include "cli/FileIo.h"
#include "cli/InputFiles.h"
#include "cli/Runner.h"
#include "posix/Console.h"
#include "posix/StopSignals.h"

namespace {

int Finish(const declank::cli::EarlyExit& exit) {
  // Nothing is left to report a failure of these writes to; the status still tells.
  static_cast<void>(declank::cli::WriteToDescriptor(1, exit.standardOutput));
  declank::cli::WriteToStandardError(exit.standardError);
  return exit.status;
}

int Run(const std::vector<std::string>& arguments) {
  using namespace declank::cli;
  namespace posix = declank::posix;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const auto parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), cores);
  if (const auto* exit = std::get_if<EarlyExit>(&parsed)) return Finish(*exit);
  RunOptions options = std::get<RunOptions>(parsed);
  if (options.printConfig) return Finish(PrintConfiguration(options));
  options.colorDiff = UseColor(options.color, posix::TakesEscapeSequences(1), std::getenv("NO_COLOR"));
  const auto inputs = CollectInputs(options);
  if (const auto* exit = std::get_if<EarlyExit>(&inputs)) return Finish(*exit);
  const InputList& list = std::get<InputList>(inputs);
  // Run with no PATH from a terminal, the tool would seem to hang while it waits for the text.
  if (options.paths.empty() && !options.quiet && posix::IsTerminal(0)) {
    WriteToStandardError("declank: reading standard input; end it with " +
                         std::string(posix::EndOfInputKeys()) + " (--help shows the options)\n");
  }
  // A read of standard input would only start over after the signal; there the signal ends the process.
  std::optional<posix::StopSignals> signals;
  if (std::none_of(list.files.begin(), list.files.end(),
                   [](const InputFile& file) { return file.IsStandardInput(); })) {
    signals.emplace();
  }
  const int status = RunInputs(options, list);
  if (signals && posix::StopSignals::Caught() != 0) signals->Resend();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // A file-size limit then fails the write with an error the run reports, instead of killing the process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // The converted bytes are those of the file: no stream may turn LF into CR LF.
  declank::posix::UseBinaryStandardStreams();
  try {
    return Run(declank::posix::CommandLineArguments(argc, argv));
  } catch (const std::exception& error) {
    Finish({declank::cli::kExitFileError, {}, declank::cli::FailureLine({{}, error.what()})});
    return declank::cli::kExitFileError;
  }
}
