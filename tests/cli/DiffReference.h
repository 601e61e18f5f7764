// GNU diff and patch as the reference for the tool's unified diff: what "diff -u" prints for two
// texts, and what patch makes of a text with a diff.
#pragma once

#include <string>

#include "TestSupport.h"

namespace declank::cli::test {

class DiffReference {
 public:
  static bool Available();
  // "diff -u" with the labels a/f.asm and b/f.asm.
  std::string DiffU(const std::string& before, const std::string& after) const;
  std::string Patched(const std::string& before, const std::string& diff) const;

 private:
  void Shell(const std::string& command) const;
  declank::test::TemporaryDirectory dir_;
};

// `text` with a mark unique to each line's index put before its line break, so that no line equals a
// line at another index: "diff -u" then pairs the lines just as a comparison by index does.
std::string TagLines(const std::string& text);

}  // namespace declank::cli::test
