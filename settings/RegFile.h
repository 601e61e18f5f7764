// The per-user registry hive kept in one text file in the registry editor's export format (see
// RegDocument.h for the text), normally $XDG_CONFIG_HOME/declank/registry.reg. Key paths are relative to
// HKEY_CURRENT_USER; a key exists when the file has its section or a section below it.
//
// Nothing lost, nothing corrupted: every change takes an advisory lock (flock) on a lock file beside the
// file ("registry.reg.lock"; the file itself is replaced, so it cannot carry the lock), reads the file
// afresh, changes the one value (or, in a transaction, all the values of one save), writes a temporary
// file in the same directory, flushes it to disk and renames it over the old one. A file that is a
// symbolic link is written through it: the link stays and its target is replaced. A file without write
// permission is reported and left as it is. Readers need no lock: they see the old file or the new one,
// whole. The directory and the files are created for the user alone (0700, 0600). A file with damaged lines
// is kept beside the new one ("registry.reg.bad", or ".bad2", ".bad3".. when that exists) the first time it
// is rewritten.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "settings/HalvekRegistry.h"
#include "settings/RegDocument.h"

namespace declank {

class RegFile : public SettingsHive {
 public:
  explicit RegFile(std::filesystem::path file);

  // $XDG_CONFIG_HOME/declank/registry.reg; XDG_CONFIG_HOME, when unset, empty or relative, is
  // ~/.config. Throws RegistryError when no home directory is known.
  static std::filesystem::path DefaultPath();

  // A key holds a snapshot of its values taken when it was opened, plus its own writes.
  // Throws RegistryError when the file exists but cannot be read.
  std::unique_ptr<HiveKey> OpenKey(std::string_view path) override;
  std::unique_ptr<HiveKey> CreateKey(std::string_view path) override;
  // One lock, one read and one write of the file for all of `writes`; nothing is written when one
  // of them throws.
  void Transaction(const std::function<void()>& writes) override;

 private:
  class Key;

  RegDocument ReadDocument() const;
  // Both take the section path, root included, and change the file under its lock.
  void WriteValue(std::string_view sectionPath, std::string_view name, const std::string& data);
  RegSection ProvideSection(std::string_view sectionPath);

  std::filesystem::path file_;
  RegDocument* pending_ = nullptr;  // during a transaction: the document its writes change
  bool pendingChanged_ = false;
};

}  // namespace declank
