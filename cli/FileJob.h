// One input's work in a run: read it, convert it in its own encoding, and act by the mode (print it,
// write it, list it, diff it). Jobs share nothing but the read-only options, so they run side by side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/Encoding.h"
#include "cli/Failure.h"
#include "cli/InputFiles.h"
#include "conversion/Conversion.h"
#include "text/TextBuffer.h"

namespace declank::cli {

// A file's conversion: the result in the file's own encoding, with its mark. A text that holds a NUL
// byte once decoded is no source file (an executable, an archive): it is not converted at all. Neither
// is one that looks like another assembler's source while no dialect is set: its bytes come back as
// they were, with the reason.
struct ConvertedFile {
  TextEncoding encoding = TextEncoding::Utf8;
  text::TextBuffer bytes;
  bool differs = false;
  bool holdsNul = false;
  std::string foreignSource;  // why the file is left alone, when it is
  bool streamed = false;      // the result went to the sink as it was made; `bytes` is empty
};

// UTF-8 text is converted where it lies; the other encodings are decoded first and encoded back. Only
// the chosen lines are converted. Only with `compare` does the result say whether it differs from the
// original: the modes that merely write the result need not read both again to find out. With
// `detectDialect`, a text that shows the mark of another dialect is left alone.
ConvertedFile ConvertFileBytes(std::string_view original, const ConversionOptions& options,
                               const LineSelection& lines, bool compare, bool detectDialect);
// The same, freeing `original` as soon as it has been decoded (it is empty afterwards in every case).
ConvertedFile ConvertFileBytesFreeing(text::TextBuffer& original, const ConversionOptions& options,
                                      const LineSelection& lines, bool compare, bool detectDialect);

// What one job leaves for the run to print, in input order.
struct JobResult {
  std::string report;                // a listing or a diff
  text::TextBuffer convertedOutput;  // the converted file, in the standard-output mode
  std::string notices;               // lines for standard error that change no status
  std::optional<Failure> failure;
  std::optional<Failure> refusal;  // --verify-with left the file alone, or could not judge it
  std::uintmax_t bytesRead = 0;
  bool differs = false;

  // What the job prints on standard output.
  std::string_view StandardOutput() const {
    return convertedOutput.empty() ? std::string_view(report) : convertedOutput.View();
  }
};

// What a job thread keeps from one job to the next, so that a run of many files does not fault in fresh
// memory for each: the bytes read and the conversion's working room. Where jobs run one at a time, a
// converted file goes to standard output as it is made, through `standardOutput`.
struct JobRoom {
  text::TextBuffer input;
  text::TextBuffer conversion;
  TextSink* standardOutput = nullptr;
};

// A job that runs out of memory fails alone, naming what it was doing ("out of memory while converting
// it"); the file is left as it was. A UTF-8 file whose result goes to a file, to standard output through
// `room`, or only to a comparison with the original (--check) is converted a piece at a time, so that
// its result is never held whole.
[[nodiscard]] JobResult RunJob(const InputFile& input, const RunOptions& options, JobRoom& room);

}  // namespace declank::cli
