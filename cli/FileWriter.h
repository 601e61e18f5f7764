// A file's new bytes, written as they are made and put in place by the file's WritePlan (cli/FileIo.h),
// so that a large output is never held whole and nothing half-written is ever seen: the temporary file
// is renamed over the target only at Finish, once every byte is in it. The plan is made at the first
// byte (or at Finish when none came), so a writer that is given nothing and never finished touches no
// file at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/FileIo.h"
#include "conversion/Conversion.h"
#include "posix/Files.h"
#include "text/TextBuffer.h"

namespace declank::cli {

class FileWriter final : public TextSink {
 public:
  // The rules of an output file (-o); with `original`, those of a rewrite in place of the file read.
  FileWriter(std::string path, const posix::FileIdentity* original);
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // After a failure the bytes are dropped; Finish reports it.
  void Write(std::string_view bytes) override;
  // Puts the file in place; the reason of the first failure, empty on success. A failed writer leaves
  // the target as it was and no temporary file.
  [[nodiscard]] std::string Finish();

 private:
  void Start();
  void Fail(std::string reason);

  std::string path_;
  std::optional<posix::FileIdentity> original_;
  bool started_ = false;
  WritePlan plan_;
  std::string failure_;
  std::optional<posix::Descriptor> direct_;
  posix::FileReplacement replacement_;
  text::TextBuffer whole_;  // for a rewrite through the inode, which needs the whole text
};

}  // namespace declank::cli
