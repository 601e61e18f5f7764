#include "cli/FileJob.h"

#include <cerrno>
#include <new>
#include <optional>
#include <system_error>

#include "cli/FileIo.h"
#include "cli/FileWriter.h"
#include "cli/UnifiedDiff.h"
#include "cli/Verifier.h"
#include "conversion/DialectMarks.h"
#include "conversion/TextSurvey.h"
#include "posix/Files.h"
#include "text/Display.h"

namespace declank::cli {
namespace {

// UTF-16 is shown as UTF-8 text; every other form as its bytes, as diff would show them.
std::string DiffOf(std::string_view original, const ConvertedFile& converted, std::string_view path,
                   bool color) {
  if (IsUtf8Form(converted.encoding) || converted.encoding == TextEncoding::EightBit) {
    return UnifiedDiff(original, converted.bytes.View(), path, color);
  }
  return UnifiedDiff(DecodeToUtf8(original, converted.encoding),
                     DecodeToUtf8(converted.bytes.View(), converted.encoding), path, color);
}

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// The text is left alone when it shows another dialect's mark: its bytes come back as they were.
bool LeftAlone(const std::optional<TDialectMark>& mark, std::string_view original, ConvertedFile& converted) {
  if (!mark) return false;
  converted.foreignSource = DialectMarkReason(*mark);
  converted.bytes.append(original);
  return true;
}

// `release` runs once the original bytes are no longer read, so a decoded file does not hold both.
// With a sink, a UTF-8 form's result goes there as it is made (the other forms still come whole).
template <typename Release>
ConvertedFile ConvertDetected(std::string_view original, const ConversionOptions& options,
                              const LineSelection& lines, bool compare, bool detectDialect, Release release,
                              TextSink* sink = nullptr, text::TextBuffer* room = nullptr) {
  ConvertedFile converted;
  const std::optional<TextEncoding> marked = MarkedEncoding(original);
  // UTF-16 holds zero bytes in every ASCII character, so only its decoded text can tell of a NUL or a
  // dialect. Every other text is surveyed once, before a byte of it is converted.
  const bool utf16 = marked == TextEncoding::Utf16LE || marked == TextEncoding::Utf16BE;
  TTextSurvey survey;
  if (!utf16) {
    survey = SurveyText(marked ? Utf8Body(original, *marked) : original, detectDialect);
    if (survey.holdsNul) {
      converted.holdsNul = true;
      return converted;
    }
  }
  converted.encoding = marked ? *marked : survey.wellFormedUtf8 ? TextEncoding::Utf8 : TextEncoding::EightBit;
  if (IsUtf8Form(converted.encoding)) {
    // The mark goes in first, so the converted text is written after it and never moved.
    const std::string_view mark = MarkOf(converted.encoding);
    const std::string_view text = Utf8Body(original, converted.encoding);
    if (LeftAlone(survey.mark, original, converted)) return converted;
    if (sink != nullptr) {
      sink->Write(mark);
      ConvertTextTo(text, options, lines, *room, *sink, &survey.breaks);
      converted.streamed = true;
      return converted;
    }
    converted.bytes.append(mark);
    ConvertTextInto(text, options, lines, converted.bytes);
    converted.differs = compare && converted.bytes.View(mark.size()) != text;
    return converted;
  }
  text::TextBuffer result;
  {
    const std::string text = DecodeToUtf8(original, converted.encoding);
    if (HoldsNul(text)) {
      converted.holdsNul = true;
      return converted;
    }
    if (detectDialect && LeftAlone(FindDialectMark(text), original, converted)) return converted;
    release();  // `original` is read no more
    ConvertTextInto(text, options, lines, result);
    converted.differs = compare && result.View() != text;
  }
  converted.bytes.append(EncodeFromUtf8(result.View(), converted.encoding));
  return converted;
}

// Takes the result as it comes and tells whether it differs from the original; passes it on to `next`
// only from the first difference on (with the original's bytes before it), so that a file that would
// not change is never written.
class DifferenceSink final : public TextSink {
 public:
  DifferenceSink(std::string_view original, TextSink* next) : original_(original), next_(next) {}

  void Write(std::string_view bytes) override {
    if (!differs_) {
      if (original_.substr(matched_, bytes.size()) == bytes) {
        matched_ += bytes.size();
        return;
      }
      differs_ = true;
      PassOnMatched();
    }
    if (next_ != nullptr) next_->Write(bytes);
  }

  // Whether the whole result differs; a result that is a part of the original also does.
  bool Finish() {
    if (!differs_ && matched_ != original_.size()) {
      differs_ = true;
      PassOnMatched();
    }
    return differs_;
  }

 private:
  void PassOnMatched() {
    if (next_ != nullptr && matched_ > 0) next_->Write(original_.substr(0, matched_));
  }

  std::string_view original_;
  TextSink* next_;
  std::size_t matched_ = 0;  // the result so far is the original's first bytes
  bool differs_ = false;
};

ConvertedFile Unconverted(text::TextBuffer original) {
  ConvertedFile same;
  same.encoding = DetectEncoding(original.View());
  same.bytes = std::move(original);
  return same;
}

void Fail(JobResult& result, std::string_view path, std::string reason) {
  result.failure = Failure{std::string(path), std::move(reason)};
}

// The temporary files that killed runs left beside the input go, unless their maker still runs (it may
// be writing the file this moment); this process's own are its other jobs'.
void SweepLeftovers(const InputFile& input, JobResult& result) {
  for (const Leftover& leftover : input.leftovers) {
    if (leftover.owner == posix::CurrentProcess()) continue;
    const std::string name = text::DisplayName(leftover.path);
    if (posix::ProcessLives(leftover.owner)) {
      result.notices += "declank: " + name + ": left by process " + std::to_string(leftover.owner) +
                        ", which still runs; not removed\n";
    } else if (const int error = posix::RemoveFile(leftover.path); error != 0 && error != ENOENT) {
      result.notices += "declank: " + name + ": cannot remove this leftover of a killed run: " +
                        std::generic_category().message(error) + "\n";
    }
  }
}

}  // namespace

ConvertedFile ConvertFileBytes(std::string_view original, const ConversionOptions& options,
                               const LineSelection& lines, bool compare, bool detectDialect) {
  return ConvertDetected(original, options, lines, compare, detectDialect, [] {});
}

ConvertedFile ConvertFileBytesFreeing(text::TextBuffer& original, const ConversionOptions& options,
                                      const LineSelection& lines, bool compare, bool detectDialect) {
  ConvertedFile converted = ConvertDetected(original.View(), options, lines, compare, detectDialect,
                                            [&original] { original = text::TextBuffer(); });
  original = text::TextBuffer();
  return converted;
}

namespace {

// The job's work; `step` names what it is doing, for a failure to name.
JobResult RunSteps(const InputFile& input, const RunOptions& options, JobRoom& room, std::string_view& step) {
  JobResult result;
  step = "reading it";
  text::TextBuffer& original = room.input;
  posix::FileIdentity identity;
  const std::string readError =
      input.IsStandardInput() ? ReadStandardInput(original) : ReadWholeFile(input.path, original, &identity);
  if (!readError.empty()) {
    Fail(result, input.DisplayName(), readError);
    return result;
  }
  result.bytesRead = original.size();
  // Only a diff and a verification read the original again; the other modes free it as early as they can.
  const bool compare = options.mode != OutputMode::Stdout && options.mode != OutputMode::OutputFile;
  const bool verify = compare && !input.verifyWith.empty() && !input.excluded;
  const bool whole = options.mode == OutputMode::Diff || verify;
  // Where nothing needs the whole result, it goes on as it is made: to the output file, to the file's
  // rewrite from its first difference on, to standard output, or only to the comparison.
  std::optional<FileWriter> writer;
  if (options.mode == OutputMode::OutputFile) writer.emplace(options.outputFile, nullptr);
  if (options.mode == OutputMode::InPlace && !whole) writer.emplace(input.path, &identity);
  std::optional<DifferenceSink> difference;
  if ((options.mode == OutputMode::InPlace || options.mode == OutputMode::Check) && !whole)
    difference.emplace(original.View(), writer ? &*writer : nullptr);
  TextSink* const sink = difference ? static_cast<TextSink*>(&*difference)
                         : writer   ? static_cast<TextSink*>(&*writer)
                         : options.mode == OutputMode::Stdout ? room.standardOutput
                                                              : nullptr;
  step = "converting it";
  const bool detect = !input.dialectSet;
  ConvertedFile converted;
  if (input.excluded && sink != nullptr) {
    sink->Write(original.View());
    converted.streamed = true;
  } else {
    converted = input.excluded ? Unconverted(std::move(original))
                : whole        ? ConvertFileBytes(original.View(), input.conversion, input.lines, compare, detect)
                : sink != nullptr
                    ? ConvertDetected(original.View(), input.conversion, input.lines, false, detect, [] {}, sink,
                                      &room.conversion)
                    : ConvertFileBytesFreeing(original, input.conversion, input.lines, compare, detect);
  }
  if (converted.holdsNul) {
    Fail(result, input.DisplayName(), "not a text file (holds a NUL byte); left alone");
    return result;
  }
  if (!converted.foreignSource.empty()) {
    Fail(result, input.DisplayName(), std::move(converted.foreignSource));
    // Standard output gets the text as it was, so a pipe or an editor loses nothing.
    if (options.mode == OutputMode::Stdout) result.convertedOutput = std::move(converted.bytes);
    return result;
  }
  if (sink != nullptr && !converted.streamed) {
    sink->Write(converted.bytes.View());
    converted.streamed = true;
  }
  if (difference) converted.differs = difference->Finish();
  if (verify && converted.differs) {
    step = "verifying it";
    const Verdict verdict = VerifyConversion(input.path, original.View(), converted.bytes.View(), input.verifyWith,
                                             options.verifyTimeout);
    if (verdict.kind != Verdict::Kind::Same) {
      const std::string message = VerdictMessage(input.DisplayName(), verdict);
      const std::string prefix = "declank: " + std::string(input.DisplayName()) + ": ";
      result.refusal = Failure{std::string(input.DisplayName()), message.substr(prefix.size())};
      // Only an original the assembler cannot judge still counts as differing; a refused conversion is
      // neither written nor listed.
      if (verdict.kind != Verdict::Kind::OriginalFails) return result;
      if (options.mode == OutputMode::InPlace) return result;
    }
  }
  result.differs = converted.differs;
  step = options.mode == OutputMode::Diff ? "comparing it" : "writing it";
  switch (options.mode) {
    case OutputMode::Stdout:
      if (!converted.streamed) result.convertedOutput = std::move(converted.bytes);
      break;
    case OutputMode::OutputFile:
      if (const std::string error = writer->Finish(); !error.empty()) Fail(result, options.outputFile, error);
      break;
    case OutputMode::InPlace:
      SweepLeftovers(input, result);
      if (!converted.differs) break;
      if (!writer) {
        writer.emplace(input.path, &identity);
        writer->Write(converted.bytes.View());
      }
      if (const std::string error = writer->Finish(); !error.empty()) Fail(result, input.path, error);
      break;
    case OutputMode::Check:
      // With -v the run names the file on standard error instead ("would rewrite PATH").
      if (converted.differs && !options.quiet && !options.verbose) {
        result.report.append(text::DisplayName(input.DisplayName())).append("\n");
      }
      break;
    case OutputMode::Diff:
      if (converted.differs && !options.quiet) {
        result.report =
            DiffOf(original.View(), converted, text::DisplayName(input.DisplayName()), options.colorDiff);
      }
      break;
  }
  return result;
}

// A thread's room keeps no more than this between jobs: one large file must not hold its memory for the
// rest of the run.
constexpr std::size_t kKeptRoom = 16u << 20;

void TrimRoom(JobRoom& room) {
  if (room.input.Capacity() > kKeptRoom) room.input = text::TextBuffer();
  if (room.conversion.Capacity() > kKeptRoom) room.conversion = text::TextBuffer();
  room.input.clear();
  room.conversion.clear();
}

}  // namespace

JobResult RunJob(const InputFile& input, const RunOptions& options, JobRoom& room) {
  std::string_view step;
  try {
    JobResult result = RunSteps(input, options, room, step);
    TrimRoom(room);
    return result;
  } catch (const std::bad_alloc&) {
    // What was made is freed by now; the file is as it was (a rewrite is wholly done or not).
    room = JobRoom{{}, {}, room.standardOutput};
    JobResult result;
    Fail(result, input.DisplayName(), "out of memory while " + std::string(step));
    return result;
  }
}

}  // namespace declank::cli
