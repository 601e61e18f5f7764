// The text of a registry export file ("Windows Registry Editor Version 5.00") as a document of sections
// and values: a parser that takes any bytes, and the writer of the file text.
//
// Encoding: the parser reads UTF-16LE with a byte-order mark (what the registry editor exports), UTF-8
// with a byte-order mark, and anything else as UTF-8 bytes, passed through unchecked. The writer writes
// UTF-8 without a byte-order mark and with "\n" line ends, so that the file reads, diffs and greps like
// every other configuration file on the system; the values stored are ASCII apart from file names, and
// the registry editor imports an ASCII file of this format as it stands.
//
// Syntax: a header line ("Windows Registry Editor Version 5.00", or "REGEDIT4"), section lines
// "[ROOT\path]", value lines "name"=data or @=data (the unnamed value), blank lines and ";" comments
// (comments are not kept when the file is rewritten). In names and quoted strings "\\" stands for a
// backslash and "\"" for a double quote; no other escape exists. Data is a quoted string, hex(1):.. (a
// string as UTF-16LE bytes), dword:XXXXXXXX, or hex:.. / hex(N):.. byte lists that may go on over lines
// ending in "\". Everything else is a damaged line: it counts as absent, and the parser counts it. A
// value line outside any section, or below a damaged section line, is damaged too; a blank line or a
// line that starts a section or a value ends a continuation.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace declank {

// Registry names compare without regard to ASCII case.
bool SameRegName(std::string_view a, std::string_view b);

struct RegValue {
  std::string name;  // decoded; empty for the unnamed value "@"
  std::string data;  // as the file holds it after the "=", continuation lines joined by "\n"
};

struct RegSection {
  std::string path;  // as between the brackets, root included: "HKEY_CURRENT_USER\software\x"
  std::vector<RegValue> values;

  const RegValue* FindValue(std::string_view name) const;
  // Replaces the data of the value of that name, or appends a new value; false when it held that data.
  bool SetValue(std::string_view name, std::string data);
};

struct RegDocument {
  std::vector<RegSection> sections;  // in file order, each path once, each value name once per section
  std::size_t damagedLines = 0;      // lines that did not parse, a missing header line among them

  const RegSection* FindSection(std::string_view path) const;
  // True when the document has a section of that path or one below it.
  bool HasKey(std::string_view path) const;
  // The section of that path, appended when missing, spelled like the ancestors the document already
  // has, so a key keeps the spelling it was created with.
  RegSection& ProvideSection(std::string_view path);
};

// Never throws, except std::bad_alloc; takes any bytes. Sections and values that appear twice are merged,
// the later value winning, as an import would leave them.
RegDocument ParseRegistryText(std::string_view fileBytes);

// The file text, UTF-8: the header, then each section with its values, each section followed by a blank
// line. Damaged lines are not part of a document and are not written.
std::string FormatRegistryText(const RegDocument& document);

// The string a value's data holds: a quoted string or hex(1) bytes; nothing for data of other types.
std::optional<std::string> DecodeStringData(std::string_view data);

// The data text for a string value: quoted, or hex(1) bytes when the string holds a line break, which a
// quoted string cannot.
std::string EncodeStringData(std::string_view value);

}  // namespace declank
