/*
 * Carries bytes to a file by whichever route PlanWrite picks. The first Write, or Finish when no
 * byte came, runs Start, which fixes the route and opens what it needs; Write then feeds that
 * route and Finish completes it. They share failure_: once it holds a reason, Write drops its
 * bytes and Finish only returns that reason.
 */
#include "cli/FileWriter.h"

#include <cerrno>
#include <utility>

namespace declank::cli {
namespace {

// A failure to flush the directory after the rename leaves the new content in place, so it is not
// reported.
std::string Reason(const std::string& target, const posix::ReplaceResult& result) {
  if (result.replaced()) return {};
  if (result.step == posix::ReplaceResult::Step::Changed) return std::string(kChangedMeanwhile);
  const std::string reason = SystemReason(result.error);
  if (result.step == posix::ReplaceResult::Step::CreateTemporary) {
    return "cannot create a temporary file in " + posix::DirectoryOf(target) + ": " + reason;
  }
  return reason;
}

}  // namespace

FileWriter::FileWriter(std::string path, const posix::FileIdentity* original) : path_(std::move(path)) {
  if (original != nullptr) original_ = *original;
}

void FileWriter::Fail(std::string reason) {
  // An empty reason leaves failure_ empty, so callers pass in each step's outcome without testing
  // it first.
  if (failure_.empty()) failure_ = std::move(reason);
}

void FileWriter::Start() {
  started_ = true;
  plan_ = PlanWrite(path_, original_ ? &*original_ : nullptr);
  switch (plan_.route) {
    case WritePlan::Route::Refused:
      Fail(plan_.reason);
      break;
    case WritePlan::Route::Directly:
      direct_.emplace(OpenDirectly(plan_.path));
      // OpenDirectly leaves the cause in errno, so nothing that may change errno can come between
      // the open and this read.
      if (!direct_->valid()) Fail(SystemReason(errno));
      break;
    case WritePlan::Route::ViaTemporary:
      Fail(Reason(plan_.path, replacement_.Begin(plan_.path, plan_.mode)));
      break;
    case WritePlan::Route::ThroughInode:
      break;
  }
}

void FileWriter::Write(std::string_view bytes) {
  if (!started_) Start();
  if (!failure_.empty()) return;
  switch (plan_.route) {
    case WritePlan::Route::Refused:
      break;
    case WritePlan::Route::Directly:
      Fail(SystemReason(posix::WriteAll(direct_->get(), bytes)));
      break;
    case WritePlan::Route::ViaTemporary:
      Fail(Reason(plan_.path, replacement_.Append(bytes)));
      break;
    case WritePlan::Route::ThroughInode:
      whole_.append(bytes);
      break;
  }
}

std::string FileWriter::Finish() {
  if (!started_) Start();
  if (!failure_.empty()) return failure_;
  switch (plan_.route) {
    case WritePlan::Route::Refused:
      break;
    case WritePlan::Route::Directly:
      // The close is checked too, because some file systems report a failed write only then.
      Fail(SystemReason(direct_->Close()));
      break;
    case WritePlan::Route::ViaTemporary:
      Fail(Reason(plan_.path, replacement_.Commit(original_ ? &*original_ : nullptr)));
      break;
    case WritePlan::Route::ThroughInode:
      // Dereferencing original_ relies on PlanWrite choosing this route only when it was given an
      // identity.
      Fail(Reason(plan_.path, posix::RewriteInPlace(plan_.path, whole_.View(), *original_)));
      break;
  }
  return failure_;
}

}  // namespace declank::cli
