#include "cli/Runner.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/Failure.h"
#include "cli/FileIo.h"
#include "cli/FileJob.h"
#include "cli/Progress.h"
#include "posix/Console.h"
#include "posix/StopSignals.h"
#include "text/Display.h"

namespace declank::cli {
namespace {

// Jobs run at most this many inputs ahead of the printing, per worker, and hold at most this many input
// bytes at a time (one input alone may exceed it), so the memory of a run stays bounded. The window is
// wide, and a worker claims a run of small inputs at once, because waking a sleeping thread can take
// longer than converting a small file.
constexpr std::size_t kWindowPerWorker = 256;
constexpr std::uintmax_t kBytesInFlight = 256u << 20;
constexpr std::size_t kClaimFiles = 16;
constexpr std::uintmax_t kClaimBytes = 256u << 10;
// Small outputs are gathered into writes of about this size.
constexpr std::size_t kOutputBuffer = 64u << 10;
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr auto kProgressTick = std::chrono::milliseconds(100);

std::uintmax_t TotalBytes(const std::vector<InputFile>& files) {
  return std::accumulate(files.begin(), files.end(), std::uintmax_t{0},
                         [](std::uintmax_t sum, const InputFile& file) { return sum + file.size; });
}

// A stop signal ends the run after the jobs under way.
bool StopRequested() { return posix::StopSignals::Caught() != 0; }

bool ModeReportsDifferences(OutputMode mode) { return mode == OutputMode::Check || mode == OutputMode::Diff; }

class ParallelRun {
 public:
  ParallelRun(const RunOptions& options, const InputList& inputs)
      : options_(options),
        files_(inputs.files),
        results_(files_.size()),
        window_(kWindowPerWorker * options.jobs),
        progress_(
            ShouldShowProgress(options.progress, options.quiet, posix::TakesEscapeSequences(2), files_.size(),
                               TotalBytes(files_)),
            files_.size(),
            options.progress == ProgressChoice::On ? ProgressLine::Clock::duration::zero() : kProgressDelay) {
    for (const Failure& failure : inputs.failures) PrintFailure(failure);
    if (!options.quiet) {
      for (const std::string& notice : inputs.notices) WriteToStandardError(notice + "\n");
    }
  }

  int Run() {
    const std::size_t workerCount = std::min<std::size_t>(options_.jobs, files_.size());
    if (workerCount <= 1) return RunHere();
    std::vector<std::jthread> workers;
    workers.reserve(workerCount);
    // Where the system starts no more threads (a limit on processes or on memory), the run goes on with
    // those it has, down to none: then this thread does every job itself.
    for (std::size_t i = 0; i < workerCount; ++i) {
      try {
        workers.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    if (workers.empty()) return RunHere();
    std::vector<JobResult> batch;
    for (std::size_t index = 0; index < files_.size();) {
      const std::size_t first = index;
      index = CollectReady(index, batch);
      for (std::size_t i = 0; i < batch.size(); ++i) Print(batch[i], files_[first + i]);
    }
    return Finish();
  }

 private:
  // Where jobs run one at a time, each one's converted text goes out as it is made.
  class DirectOutput final : public TextSink {
   public:
    explicit DirectOutput(ParallelRun& run) : run_(run) {}
    void Write(std::string_view bytes) override {
      run_.FlushOutput();
      run_.WriteOutput(bytes);
    }

   private:
    ParallelRun& run_;
  };

  // One job at a time needs no threads.
  int RunHere() {
    DirectOutput direct(*this);
    JobRoom room;
    room.standardOutput = &direct;
    for (std::size_t index = 0; index < files_.size() && !StopRequested(); ++index) {
      const JobResult result = GuardedJob(files_[index], room);
      bytesDone_ += result.bytesRead;
      Print(result, files_[index]);
      progress_.Update(index + 1, bytesDone_);
    }
    return Finish();
  }

  int Finish() {
    FlushOutput();
    progress_.Erase();
    if (Verbose() && !StopRequested()) PrintSummary();
    return status_;
  }

  // -v lists and sums up the files of the modes that act on files.
  bool Verbose() const {
    return options_.verbose && (options_.mode == OutputMode::InPlace || options_.mode == OutputMode::Check ||
                                options_.mode == OutputMode::Diff);
  }

  // "3 files rewritten, 37 unchanged" ("3 files would be rewritten, ..." when nothing is written), and
  // how many failed when any did.
  void PrintSummary() const {
    const bool writes = options_.mode == OutputMode::InPlace;
    std::string line = std::to_string(rewritten_) + (rewritten_ == 1 ? " file" : " files") +
                       (writes ? " rewritten, " : " would be rewritten, ") + std::to_string(unchanged_) +
                       " unchanged";
    if (failed_ > 0) line += ", " + std::to_string(failed_) + " failed";
    WriteToStandardError(line + "\n");
  }

  bool MayTake() const {
    return next_ < printed_ + window_ &&
           (inFlightBytes_ == 0 || inFlightBytes_ + files_[next_].size <= kBytesInFlight);
  }

  // Workers claim runs of consecutive small inputs, so that a hand-over serves several files.
  void Work() {
    std::vector<JobResult> done;
    JobRoom room;
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idleWorkers_;
      room_.wait(lock, [this] { return stopping_ || next_ >= files_.size() || MayTake(); });
      --idleWorkers_;
      if (stopping_ || next_ >= files_.size()) return;
      const std::size_t first = next_;
      std::uintmax_t claimedBytes = 0;
      do {
        claimedBytes += files_[next_].size;
        inFlightBytes_ += files_[next_].size;
        ++next_;
      } while (next_ < files_.size() && next_ - first < kClaimFiles && claimedBytes < kClaimBytes &&
               MayTake());
      const std::size_t end = next_;
      lock.unlock();
      done.clear();
      for (std::size_t index = first; index < end && !StopRequested(); ++index)
        done.push_back(GuardedJob(files_[index], room));
      lock.lock();
      for (std::size_t index = first; index < first + done.size(); ++index) {
        ++filesDone_;
        bytesDone_ += done[index - first].bytesRead;
        results_[index] = std::move(done[index - first]);
      }
      if (awaited_ >= first && awaited_ < end) ready_.notify_one();
    }
  }

  // A job that runs out of memory fails alone; the run goes on with the others.
  JobResult GuardedJob(const InputFile& input, JobRoom& room) const {
    try {
      return RunJob(input, options_, room);
    } catch (const std::exception& error) {
      JobResult result;
      result.failure = Failure{std::string(input.DisplayName()), error.what()};
      return result;
    }
  }

  // Takes the results from `index` on that are ready, waiting for the first; returns the next index, or
  // the end when a stop signal came.
  std::size_t CollectReady(std::size_t index, std::vector<JobResult>& batch) {
    batch.clear();
    std::unique_lock lock(mutex_);
    awaited_ = index;
    while (!results_[index].has_value()) {
      if (StopRequested()) {
        stopping_ = true;
        room_.notify_all();
        return files_.size();
      }
      if (!pendingOutput_.empty()) {
        lock.unlock();
        FlushOutput();  // what is done shows while the run waits
        lock.lock();
        continue;
      }
      ready_.wait_for(lock, kProgressTick);
      progress_.Update(filesDone_, bytesDone_);
    }
    for (; index < files_.size() && results_[index].has_value(); ++index) {
      batch.push_back(std::move(*results_[index]));
      results_[index].reset();
      inFlightBytes_ -= files_[index].size;
    }
    printed_ = index;
    if (idleWorkers_ > 0) room_.notify_all();
    progress_.Update(filesDone_, bytesDone_);
    return index;
  }

  void Print(const JobResult& result, const InputFile& input) {
    Count(result, input);
    if (result.differs && ModeReportsDifferences(options_.mode))
      status_ = std::max<int>(status_, kExitDiffers);
    if (!result.notices.empty() && !options_.quiet) {
      FlushOutput();
      progress_.Erase();
      WriteToStandardError(result.notices);
    }
    if (result.failure) PrintFailure(*result.failure);
    if (result.refusal) {
      status_ = std::max<int>(status_, kExitRefused);
      FlushOutput();
      progress_.Erase();
      WriteToStandardError(FailureLine(*result.refusal));
    }
    const std::string_view output = result.StandardOutput();
    if (output.empty() || standardOutputFailed_) return;
    if (output.size() >= kOutputBuffer) {
      FlushOutput();
      WriteOutput(output);
      return;
    }
    pendingOutput_ += output;
    if (pendingOutput_.size() >= kOutputBuffer) FlushOutput();
  }

  // For -v: each file rewritten is listed as it is done; the summary counts them all.
  void Count(const JobResult& result, const InputFile& input) {
    if (!Verbose()) return;
    if (result.failure || result.refusal) {
      ++failed_;
    } else if (!result.differs) {
      ++unchanged_;
    } else {
      ++rewritten_;
      FlushOutput();
      progress_.Erase();
      WriteToStandardError((options_.mode == OutputMode::InPlace ? "rewritten " : "would rewrite ") +
                           text::DisplayName(input.DisplayName()) + "\n");
    }
  }

  void FlushOutput() {
    WriteOutput(pendingOutput_);
    pendingOutput_.clear();
  }

  void WriteOutput(std::string_view text) {
    if (text.empty() || standardOutputFailed_) return;
    progress_.Erase();
    if (const std::string error = WriteToDescriptor(1, text); !error.empty()) {
      standardOutputFailed_ = true;
      PrintFailure({"standard output", error});
    }
  }

  // Failures keep their place among the output: what came before them is written first.
  void PrintFailure(const Failure& failure) {
    status_ = std::max<int>(status_, kExitFileError);
    FlushOutput();
    progress_.Erase();
    WriteToStandardError(FailureLine(failure));
  }

  const RunOptions& options_;
  const std::vector<InputFile>& files_;
  std::vector<std::optional<JobResult>> results_;
  const std::size_t window_;
  ProgressLine progress_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::size_t next_ = 0;
  std::size_t printed_ = 0;
  std::size_t awaited_ = 0;      // the input whose result the printing waits for
  std::size_t idleWorkers_ = 0;  // workers waiting for room in the window
  bool stopping_ = false;        // a stop signal came: workers take no more inputs
  std::uintmax_t inFlightBytes_ = 0;
  std::size_t filesDone_ = 0;
  std::uintmax_t bytesDone_ = 0;
  int status_ = kExitDone;
  std::string pendingOutput_;  // small outputs, written together
  std::size_t rewritten_ = 0;
  std::size_t unchanged_ = 0;
  std::size_t failed_ = 0;
  bool standardOutputFailed_ = false;
};

}  // namespace

int RunInputs(const RunOptions& options, const InputList& inputs) {
  return ParallelRun(options, inputs).Run();
}

}  // namespace declank::cli
