// The settings store: named values under a key path built from a base, a version and a section, read
// with a fixed fallback order (full key, section key, version key, base key) and written under the full
// key only, with integers and Booleans encoded as "$" plus 16 upper-case hexadecimal digits.
//
// The per-user registry itself sits behind the small `SettingsHive` interface, so a real registry or
// the text file of `RegFile` can stand behind it. The store keeps no state: every operation opens its
// key, does its work and closes the key before it returns. All strings are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace declank {

inline constexpr std::string_view SettingsBase = "software\\Halvek\\Declank Z80";

// Used by the key builders in place of an empty base.
inline constexpr std::string_view kDummySettingsBase = "software\\dummy\\dummy";

// base + "\_" + version + "\_users\" + section; an empty version or section leaves its component out.
std::string FullSettingsKey(std::string_view base, std::string_view version, std::string_view section);
std::string SectionSettingsKey(std::string_view base, std::string_view section);
std::string VersionSettingsKey(std::string_view base, std::string_view version);

// "$" followed by the 16 upper-case hexadecimal digits of the 64-bit two's-complement pattern.
std::string EncodeSettingInt(std::int64_t value);

// What an integer read accepts: leading blanks, an optional sign, then decimal digits (within the signed
// 64-bit range) or hexadecimal digits after "$" or "0x" (at most 16 significant digits, taken as a 64-bit
// two's-complement pattern), and nothing after the digits. Anything else gives no value.
std::optional<std::int64_t> ParseSettingInt(std::string_view text);

// The platform's registry error: a value of another type read as a string, or a store that cannot be
// read or written.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An open key of the hive; destroying it closes it. Value names compare without regard to case.
class HiveKey {
 public:
  virtual ~HiveKey() = default;
  virtual bool HasValue(std::string_view name) const = 0;
  // Throws RegistryError when the value is absent or not a string value.
  virtual std::string ReadString(std::string_view name) const = 0;
  // Throws RegistryError when the value cannot be stored.
  virtual void WriteString(std::string_view name, std::string_view value) = 0;
};

// The per-user registry hive. Key paths are relative to the hive's root, components separated by "\",
// and compare without regard to case.
class SettingsHive {
 public:
  virtual ~SettingsHive() = default;
  // An existing key only; nullptr when it does not exist.
  virtual std::unique_ptr<HiveKey> OpenKey(std::string_view path) = 0;
  // Opens the key, creating it and its missing parents; nullptr when the path cannot name a key.
  // Throws RegistryError when the store cannot be written.
  virtual std::unique_ptr<HiveKey> CreateKey(std::string_view path) = 0;
  // Runs `writes`, the writes of one save, as one change of the store, so that two saves at once give
  // one or the other and never a blend. A hive without transactions runs them as they come.
  virtual void Transaction(const std::function<void()>& writes) { writes(); }
};

class HalvekRegistry {
 public:
  explicit HalvekRegistry(SettingsHive& hive);

  // Found: true and the string in `value`. Throws RegistryError when the value is not a string value.
  bool TryReadString(std::string_view key, std::string_view name, std::string& value);

  // Throws RegistryError when the first value found is not a string value.
  std::string ReadSettingString(std::string_view base, std::string_view version, std::string_view name,
                                std::string_view defaultValue, std::string_view section);
  // Never fail: a missing value, one that does not parse or any registry error gives the default.
  std::int64_t ReadSettingInt(std::string_view base, std::string_view version, std::string_view name,
                              std::int64_t defaultValue, std::string_view section);
  bool ReadSettingBool(std::string_view base, std::string_view version, std::string_view name,
                       bool defaultValue, std::string_view section);

  // Write under the full key, creating it. A path that cannot name a key skips the value silently; a
  // store that cannot be written throws RegistryError.
  void WriteSettingString(std::string_view base, std::string_view version, std::string_view name,
                          std::string_view value, std::string_view section);
  void WriteSettingInt(std::string_view base, std::string_view version, std::string_view name,
                       std::int64_t value, std::string_view section);
  void WriteSettingBool(std::string_view base, std::string_view version, std::string_view name, bool value,
                        std::string_view section);

 private:
  SettingsHive& hive_;
};

}  // namespace declank
