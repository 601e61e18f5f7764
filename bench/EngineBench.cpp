// declank-bench-engine: converts two large generated inputs (32 MB each) with ConvertText under several
// option sets and reports the throughput (counter "MB", 10^6 bytes a second): Convert on the mixed input
// (every construct alike, LF), ConvertReal on the shape of people's sources (comment-heavy, CR LF). The
// PeakMemory cases report how much resident memory one conversion adds on top of its input, as a multiple of
// the input size. Survey times the pass over a whole text that the command line makes before converting
// it, with the mark search (no dialect set) and without, beside the separate scans it stands for.
// Keystroke types into a 100,000-line text held by IncrementalConversion. The engine is single-threaded;
// pin the run to one core: taskset -c 2 build/bin/declank-bench-engine
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "Generator.h"
#include "conversion/Conversion.h"
#include "conversion/Dialects.h"
#include "conversion/IncrementalConversion.h"
#include "conversion/TextSurvey.h"
#include "lexer/LineSource.h"

namespace {

constexpr std::size_t kInputBytes = 32u << 20;

const std::string& Input() {
  static const std::string text = declank::test::GenerateZ80Source(kInputBytes);
  return text;
}

const std::string& RealInput() {
  static const std::string text =
      declank::test::GenerateZ80Source(kInputBytes, 1, declank::test::SourceShape::RealSource);
  return text;
}

declank::ConversionOptions Initial() { return {}; }

declank::ConversionOptions EveryFlag() {
  declank::ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbTokensToUpperCase = true;
  options.cbAllToHex = true;
  options.cbFixColons = true;
  options.cbStripLineComments = true;
  options.cbTidyText = true;
  options.cbTabOperands = true;
  return options;
}

declank::ConversionOptions TidyOnly() {
  declank::ConversionOptions options;
  options.cbTidyText = true;
  return options;
}

declank::ConversionOptions ColonsAndComments() {
  declank::ConversionOptions options;
  options.cbFixColons = true;
  options.cbStripLineComments = true;
  return options;
}

// Every rewriting off: what is left is the lexer and the line assembly.
declank::ConversionOptions Verbatim() {
  declank::ConversionOptions options;
  options.cbTokensToLowerCase = false;
  options.cbAlterHex = false;
  options.cbAlterOctal = false;
  options.cbAlterBin = false;
  options.cbStripSpuriousDPs = false;
  return options;
}

void ConvertInput(benchmark::State& state, const std::string& input,
                  const declank::ConversionOptions& options) {
  std::size_t outputBytes = 0;
  for (auto _ : state) {
    std::string output = declank::ConvertText(input, options);
    benchmark::DoNotOptimize(output.data());
    outputBytes = output.size();
  }
  const auto bytes = static_cast<double>(input.size());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
  state.counters["MB"] =
      benchmark::Counter(bytes / 1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["out/in"] = static_cast<double>(outputBytes) / bytes;
}

void Convert(benchmark::State& state, const declank::ConversionOptions options) {
  ConvertInput(state, Input(), options);
}

void ConvertReal(benchmark::State& state, const declank::ConversionOptions options) {
  ConvertInput(state, RealInput(), options);
}

// The real-shaped input in the reading of each dialect, with the initial options: the dialects other than
// the classic one read their number cells at run time, and should cost about the same.
void ConvertDialect(benchmark::State& state) {
  declank::ConversionOptions options;
  options.dialect = static_cast<declank::TDialect>(state.range(0));
  state.SetLabel(std::string(declank::DialectName(options.dialect)));
  ConvertInput(state, RealInput(), options);
}

// Lines of state.range(0) bytes with their line feed, each a data directive of numbers in several notations
// and a string, so that a long line holds what a short one does: the cost per byte should not grow with the
// line. Items fill each line as far as the next one fits, so that the blanks that pad a line to its length
// are fewer than an item's bytes; what is left between lengths is each line's own "\tdb " and "0", about
// 8 % of an 80-byte line. The item count goes with the text, so that a rate per item can be told too.
struct TLines {
  std::string text;
  std::size_t items = 0;
};

const TLines& LinesOf(std::size_t length) {
  static TLines lines;
  static std::size_t madeFor = 0;
  if (madeFor == length) return lines;
  constexpr std::string_view kItems[] = {"0x1F,", "12,", "0FFh,", "101b,", "'a;b',", "label+1,", "$C0,"};
  constexpr std::string_view kLineEnd = "0\n";
  std::string& text = lines.text;
  text.clear();
  text.reserve(kInputBytes + length);
  std::size_t item = 0;
  while (text.size() < kInputBytes) {
    const std::size_t lineStart = text.size();
    text += "\tdb ";
    while (text.size() - lineStart + kItems[item % std::size(kItems)].size() + kLineEnd.size() <= length)
      text += kItems[item++ % std::size(kItems)];
    text.append(lineStart + length - kLineEnd.size() - text.size(), ' ');
    text += kLineEnd;
  }
  lines.items = item;
  madeFor = length;
  return lines;
}

void ConvertLinesWith(benchmark::State& state, const declank::ConversionOptions& options) {
  const TLines& lines = LinesOf(static_cast<std::size_t>(state.range(0)));
  ConvertInput(state, lines.text, options);
  state.counters["Mitems"] =
      benchmark::Counter(static_cast<double>(lines.items) / 1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void ConvertLines(benchmark::State& state) { ConvertLinesWith(state, Initial()); }

// The same lines laid out: the layout of a long line reads each of its fields once.
void ConvertLinesTidy(benchmark::State& state) { ConvertLinesWith(state, TidyOnly()); }

// Linux keeps the process's resident peak ("VmHWM"); writing "5" to clear_refs lowers it to the
// current resident size, so the peak after one conversion is that conversion's own.
std::optional<std::size_t> StatusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() &&
        line[field.size()] == ':') {
      return std::stoull(line.substr(field.size() + 1));
    }
  }
  return std::nullopt;
}

bool ResetResidentPeak() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return static_cast<bool>(clearRefs);
}

void PeakMemory(benchmark::State& state, const declank::ConversionOptions options) {
  const std::string& input = Input();
  double peakPerInput = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool reset = ResetResidentPeak();
    const std::optional<std::size_t> before = StatusKilobytes("VmRSS");
    state.ResumeTiming();
    std::string output = declank::ConvertText(input, options);
    benchmark::DoNotOptimize(output.data());
    state.PauseTiming();
    const std::optional<std::size_t> peak = StatusKilobytes("VmHWM");
    if (!reset || !before || !peak) {
      state.SkipWithError("resident peak unreadable here: measure with /usr/bin/time -v instead");
      break;
    }
    peakPerInput = static_cast<double>(*peak - *before) * 1024.0 / static_cast<double>(input.size());
    state.ResumeTiming();
  }
  state.counters["peak/input"] = peakPerInput;
}

// The lines of an edited text, as the window and the page's worker hold them.
class StoreLineSource final : public declank::LineSource {
 public:
  explicit StoreLineSource(std::string_view text) {
    std::size_t begin = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', begin)) {
      lines_.push_back(text.substr(begin, end - begin));
      begin = end + 1;
    }
  }
  std::int32_t LineCount() const override { return static_cast<std::int32_t>(lines_.size()); }
  std::string_view LineAt(std::int32_t index) const override {
    return index >= 0 && index < LineCount() ? lines_[static_cast<std::size_t>(index)] : std::string_view();
  }
  bool LinesMayHoldCR() const override { return false; }
  void ReplaceLine(std::int32_t index, std::string_view line) {
    fresh_.clear();
    fresh_.push_back(line);
    lines_.Replace(static_cast<std::size_t>(index), 1, fresh_);
  }

 private:
  declank::LineStore lines_;
  declank::LineStore fresh_;
};

// A key typed in the middle of a 100,000-line text and taken back, in turn: the engine's share of the
// page's and the window's keystroke (the line replaced in the held input, then the conversion updated).
void Keystroke(benchmark::State& state, const declank::ConversionOptions options) {
  constexpr std::int32_t kLines = 100'000;
  std::string text = declank::test::GenerateZ80Source(static_cast<std::size_t>(kLines) * 40);
  std::size_t end = 0;
  for (std::int32_t i = 0; i < kLines; ++i) end = text.find('\n', end) + 1;
  text.resize(end);
  StoreLineSource source(text);
  declank::IncrementalConversion conversion;
  conversion.Convert(source, options);
  const std::int32_t middle = kLines / 2;
  const std::string original(source.LineAt(middle));
  const std::string typed = original + "x";
  bool odd = false;
  for (auto _ : state) {
    odd = !odd;
    source.ReplaceLine(middle, odd ? typed : original);
    const declank::LineChange change = conversion.Update(source, options, {middle, 1, 1});
    benchmark::DoNotOptimize(change);
  }
}

}  // namespace

BENCHMARK_CAPTURE(Keystroke, Initial, Initial())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Keystroke, TidyOnly, TidyOnly())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Convert, Initial, Initial())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, EveryFlag, EveryFlag())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, TidyOnly, TidyOnly())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, ColonsAndComments, ColonsAndComments())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, Verbatim, Verbatim())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertReal, Initial, Initial())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertReal, EveryFlag, EveryFlag())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertReal, TidyOnly, TidyOnly())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertReal, ColonsAndComments, ColonsAndComments())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertReal, Verbatim, Verbatim())->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertDialect)
    ->DenseRange(0, static_cast<int>(declank::kDialectNames.size()) - 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertLines)->Arg(80)->Arg(4000)->Arg(4200)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertLinesTidy)->Arg(80)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, Initial, Initial())->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(PeakMemory, EveryFlag, EveryFlag())->Unit(benchmark::kMillisecond)->Iterations(3);

// The real-shaped input holds no mark, so the search with marks runs through the whole of it: in the form
// SurveyText chooses, in the sixteen-byte form, and by the separate scans.
void Survey(benchmark::State& state, const bool findMark, const std::optional<declank::TSurveyForm> form) {
  const std::string& input = RealInput();
  for (auto _ : state) {
    const declank::TTextSurvey survey =
        form ? declank::SurveyTextIn(input, findMark, *form) : declank::SurveyText(input, findMark);
    benchmark::DoNotOptimize(survey.breaks.lineFeeds);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
  state.counters["MB"] =
      benchmark::Counter(static_cast<double>(input.size()) / 1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(Survey, WithMarks, true, std::nullopt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Survey, WithMarksSse2, true, declank::TSurveyForm::Sse2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Survey, WithoutMarks, false, std::nullopt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Survey, WithMarksByParts, true, declank::TSurveyForm::Scalar)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
