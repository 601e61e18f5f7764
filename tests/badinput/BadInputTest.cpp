// Strange and broken inputs through the built declank: each gets the converted text, or a message
// that names the path and the exit status of the README (0 done, 2 usage error, 3 a file could not be
// read or written), and never a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "conversion/Conversion.h"

namespace {

using declank::test::ProgramResult;
using declank::test::ReadFileBytes;
using declank::test::RunProgram;
using declank::test::TemporaryDirectory;
using declank::test::WriteFileBytes;

// What one case runs and what it must get.
struct Invocation {
  std::vector<std::string> args;       // after the program name
  std::string stdoutPath;              // empty: a file in the scratch directory
  int status = 0;
  // Without a value the output isn't compared at all, whereas an empty string demands that nothing
  // was written.
  std::optional<std::string> output;   // the exact standard output, when it is checked
  std::string namedInMessage;          // empty: standard error stays empty
};

// The preparation is a function because the paths it puts into the arguments exist only once the
// test has its scratch directory. The name becomes part of the test's name, so it must keep to
// letters, digits and underscores.
struct BadInput {
  const char* name;
  std::function<Invocation(const TemporaryDirectory&)> prepare;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the object's raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

// The expected text comes from the library, called in this process, so cases built on it check
// that the program agrees with ConvertText rather than with a text written out by hand.
std::string Converted(const std::string& text) { return declank::ConvertText(text, {}); }

Invocation ConvertFile(const TemporaryDirectory& dir, const std::string& bytes) {
  const std::string path = dir.File("input.asm");
  WriteFileBytes(path, bytes);
  return {{path}, "", 0, Converted(bytes), ""};
}

// A file holding a NUL byte is no text: nothing is written and the message names it.
Invocation RefusedFile(const TemporaryDirectory& dir, const std::string& bytes) {
  const std::string path = dir.File("input.asm");
  WriteFileBytes(path, bytes);
  return {{path}, "", 3, std::string(), path};
}

// Puts the FF FE mark first and a zero byte after each character, so "L" becomes 4C 00. This is
// right for ASCII input only.
std::string Utf16LE(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char c : ascii) bytes.append(1, c).append(1, '\0');
  return bytes;
}

// Each pass adds 31 bytes to the 11 of the prefix, so the loop stops at 50,000,004 bytes. The
// final 0 gives the last comma an operand, and the quoted semicolon is there to be told from the
// start of a comment.
std::string OneLineOf50MB() {
  std::string line = "        db ";
  while (line.size() < 50u * 1000 * 1000) line += "$1F,0x1F,1FH,101B,17Q,42,'a;b',";
  return line + "0\n";
}

std::string BinaryBytes() {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::minstd_rand random(20261220);
  std::string bytes(1 << 20, '\0');
  // Starts at 1 so that byte 0 stays NUL, which guarantees the refusal whatever the generator
  // yields.
  for (std::size_t i = 1; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random() & 0xFF);
  return bytes;
}

bool IsRoot() { return geteuid() == 0; }

// Root reads every file whatever its mode, so the run drops to the user nobody for this case.
std::vector<std::string> AsUserWithoutRights(std::vector<std::string> args) {
  // Unchanged arguments get the program's command put in front by the test body. The list built
  // for root already holds the program, and its first word tells the test body so.
  if (!IsRoot()) return args;
  args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", DECLANK_CLI});
  return args;
}

const BadInput kBadInputs[] = {
    {"empty_file", [](const TemporaryDirectory& dir) { return ConvertFile(dir, ""); }},
    {"only_line_breaks",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("breaks.asm");
       WriteFileBytes(path, "\n\n\r\n\r\r\n");
       return Invocation{{path}, "", 0, "\n\n\r\n\r\r\n", ""};  // every line kept, with its own break
     }},
    {"control_bytes",
     [](const TemporaryDirectory& dir) { return ConvertFile(dir, "LD A,0x1F\x01\x02\x1B[31m\x7F ; \f\v\n\x04\n"); }},
    {"nul_bytes",
     [](const TemporaryDirectory& dir) {
       // The explicit length carries the bytes past the first NUL; built from the literal alone,
       // the string would end after 9 bytes.
       return RefusedFile(dir, std::string("LD A,0x1F\0\x01\x02\x1B[31m\x7F ; \0\f\v\n\0\0\n", 25));
     }},
    {"invalid_utf8", [](const TemporaryDirectory& dir) { return ConvertFile(dir, "LD A,1FH ; caf\xE9 \xFF\xFE\xC0\xAF\n"); }},
    {"lone_utf16_mark",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("mark.asm");
       WriteFileBytes(path, "\xFF\xFE");
       return Invocation{{path}, "", 0, std::string("\xFF\xFE"), ""};
     }},
    {"utf16_with_odd_byte_count",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("odd.asm");
       WriteFileBytes(path, Utf16LE("LD A,0x1F\r\n") + "X");
       // The text keeps its encoding, mark and CR LF, and the stray last byte, half a code unit,
       // follows unchanged.
       return Invocation{{path}, "", 0, Utf16LE("ld a,$1F\r\n") + "X", ""};
     }},
    {"one_line_of_50_MB", [](const TemporaryDirectory& dir) { return ConvertFile(dir, OneLineOf50MB()); }},
    {"binary_file", [](const TemporaryDirectory& dir) { return RefusedFile(dir, BinaryBytes()); }},
    {"directory_given_as_a_file",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("sources");
       std::filesystem::create_directory(path);
       return Invocation{{path}, "", 2, std::string(), path};
     }},
    {"file_that_does_not_exist",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("missing.asm");
       return Invocation{{path}, "", 3, std::string(), path};
     }},
    {"file_without_read_permission",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("secret.asm");
       WriteFileBytes(path, "nop\n");
       chmod(path.c_str(), 0);
       return Invocation{AsUserWithoutRights({path}), "", 3, std::string(), path};
     }},
    {"output_file_on_a_full_disk",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("input.asm");
       WriteFileBytes(path, "nop\n");
       // On Linux /dev/full can be opened but fails each write for lack of space, so this
       // exercises the write and not the open.
       return Invocation{{"-o", "/dev/full", path}, "", 3, std::string(), "/dev/full"};
     }},
    {"output_file_in_a_missing_directory",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("input.asm");
       WriteFileBytes(path, "nop\n");
       const std::string target = dir.File("no/such/dir/out.asm");
       return Invocation{{"-o", target, path}, "", 3, std::nullopt, target};
     }},
    {"standard_output_on_a_full_disk",
     [](const TemporaryDirectory& dir) {
       const std::string path = dir.File("input.asm");
       WriteFileBytes(path, "nop\n");
       // The output stays unchecked because reading /dev/full back yields zero bytes without end.
       return Invocation{{path}, "/dev/full", 3, std::nullopt, "standard output"};
     }},
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, GetsTheTextOrAMessageNamingThePath) {
  const TemporaryDirectory dir;
  // Others must reach the files, for the run that drops root's rights.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  // Runs after the permissions are widened and creates the files the command line names, so it
  // must come before the program starts.
  const Invocation run = GetParam().prepare(dir);
  std::vector<std::string> argv = run.args;
  if (argv.empty() || argv.front() != "/usr/bin/setpriv") {
    const std::vector<std::string> command = declank::test::ProgramCommand(DECLANK_CLI, "DECLANK_TOOL_COMMAND");
    argv.insert(argv.begin(), command.begin(), command.end());
  }
  const std::string stdoutPath = run.stdoutPath.empty() ? dir.File("stdout") : run.stdoutPath;

  const ProgramResult result = RunProgram(argv, "", stdoutPath);

  // Stops here on a signal, since the exit status and output of a killed process would say nothing
  // more.
  ASSERT_EQ(result.signal, 0) << "declank was killed by signal " << result.signal << "\n" << result.standardError;
  EXPECT_EQ(result.exitStatus, run.status) << result.standardError;
  if (run.output) {
    const std::string output = ReadFileBytes(stdoutPath);
    // Size and content are compared apart, and the content through a plain bool, so that a
    // mismatch doesn't print 50 MB of text.
    EXPECT_EQ(output.size(), run.output->size());
    EXPECT_TRUE(output == *run.output) << "standard output is not the converted text";
  }
  if (run.namedInMessage.empty()) {
    EXPECT_EQ(result.standardError, "");
  } else {
    EXPECT_EQ(result.standardError.rfind("declank: ", 0), 0u) << result.standardError;
    EXPECT_NE(result.standardError.find(run.namedInMessage), std::string::npos) << result.standardError;
    // The first line break must be the last byte, which holds for exactly one complete line.
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1) << "one line";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

}  // namespace
