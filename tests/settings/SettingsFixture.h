// A fixture that points XDG_CONFIG_HOME at a fresh temporary directory, so that every test has its own
// settings file, with helpers to look at the file's text.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/RegFile.h"

namespace declank {

class SettingsFixture : public ::testing::Test {
protected:
  // In the constructor, so that members of derived fixtures already see the temporary directory.
  SettingsFixture() : root_(MakeTemporaryDirectory()) {
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }

  ~SettingsFixture() override { std::filesystem::remove_all(root_); }

  const std::filesystem::path& Root() const { return root_; }
  static std::filesystem::path File() { return RegFile::DefaultPath(); }

  static void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

private:
  static std::filesystem::path MakeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "declank-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
    return pattern;
  }

  std::filesystem::path root_;
};

}  // namespace declank
