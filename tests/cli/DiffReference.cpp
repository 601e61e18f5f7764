/*
 * Writes the given texts under fixed names in the object's temporary directory, runs diff or patch
 * there through the shell and reads the result back. Each call overwrites the files of the one
 * before, so one object serves many cases in turn. A failing command throws, so callers check
 * Available first.
 */
#include "DiffReference.h"

#include <cstdlib>
#include <stdexcept>

namespace declank::cli::test {

bool DiffReference::Available() {
  return std::system("diff --version >/dev/null 2>&1 && patch --version >/dev/null 2>&1") == 0;
}

std::string DiffReference::DiffU(const std::string& before, const std::string& after) const {
  declank::test::WriteFileBytes(dir_ / "before", before);
  declank::test::WriteFileBytes(dir_ / "after", after);
  // diff exits with 1 when the texts differ, which is no failure here; only a higher status makes
  // the command fail.
  Shell("diff -u --label a/f.asm --label b/f.asm before after > expected; [ $? -le 1 ]");
  return declank::test::ReadFileBytes(dir_ / "expected");
}

std::string DiffReference::Patched(const std::string& before, const std::string& diff) const {
  declank::test::WriteFileBytes(dir_ / "patched", before);
  declank::test::WriteFileBytes(dir_ / "patch.diff", diff);
  Shell("patch -s patched patch.diff");
  return declank::test::ReadFileBytes(dir_ / "patched");
}

void DiffReference::Shell(const std::string& command) const {
  if (std::system(("cd " + dir_.path().string() + " && " + command).c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

std::string TagLines(const std::string& text) {
  std::string tagged;
  std::size_t index = 0;
  for (std::size_t start = 0; start < text.size(); ++index) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string::npos ? text.size() : lf;
    // A CR at the line's end counts as part of its break, so the tag goes before it: "a\r\nb"
    // becomes "a #0\r\nb #1".
    const std::size_t body = end > start && text[end - 1] == '\r' ? end - 1 : end;
    tagged.append(text, start, body - start).append(" #" + std::to_string(index));
    tagged.append(text, body, (lf == std::string::npos ? end : lf + 1) - body);
    start = lf == std::string::npos ? text.size() : lf + 1;
  }
  return tagged;
}

}  // namespace declank::cli::test
