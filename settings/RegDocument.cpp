/*
 * Reads the bytes of a registry export file into sections and values and writes such a document
 * back as text. The bytes become UTF-8, the text is split into lines, and a builder walks these,
 * merging repeats and counting what it cannot use. A value's data is checked while parsing but
 * stored as the raw text of the file; it is decoded when a string is asked for, by the same
 * helpers that checked it. The lines are views into the decoded text, which must outlive the
 * builder, whereas the document owns its strings. Finding and editing go by linear search, with
 * names compared without regard to ASCII case.
 */
#include "settings/RegDocument.h"

#include <algorithm>
#include <unordered_map>

#include "text/Chars.h"
#include "text/Unicode.h"

namespace declank {

namespace {

using text::HexDigitValue;
using text::IsBlank;

constexpr std::string_view kHeaderLine = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeaderLine = "REGEDIT4";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

// Bytes outside A to Z, those of multi-byte UTF-8 characters included, pass unchanged whatever the
// locale. The index keys of the builder and SameRegName both rest on this function, so they agree
// on which names are equal.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameRegName(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsHexDigits(std::string_view text, std::size_t minCount, std::size_t maxCount) {
  if (text.size() < minCount || text.size() > maxCount) return false;
  for (const char c : text) {
    if (HexDigitValue(c) < 0) return false;
  }
  return true;
}

// UTF-16LE units to UTF-8, stopping at the first NUL unit when asked; unpaired surrogates and a trailing
// odd byte become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes, bool stopAtNul) {
  if (stopAtNul) {
    // Steps by whole units, so two zero bytes that belong to neighbouring units are not taken for
    // a terminator: 41 00 00 01 is U+0041 then U+0100, and the zeros at offsets 1 and 2 are never
    // looked at as a pair.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      if (bytes[i] == '\0' && bytes[i + 1] == '\0') {
        bytes = bytes.substr(0, i);
        break;
      }
    }
  }
  return text::DecodeUtf16(bytes, text::Endian::kLittle, text::Utf16Faults::kReplace);
}

// A byte that starts no well-formed sequence becomes U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8) {
  return text::EncodeUtf16(utf8, text::Endian::kLittle, text::Utf8Rule::kWellFormed);
}

std::string FileTextAsUtf8(std::string_view bytes) {
  // The text of a whole file is not cut at a NUL, unlike the string data of a value.
  if (bytes.starts_with(kUtf16LeBom)) return Utf16LeToUtf8(bytes.substr(kUtf16LeBom.size()), false);
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  return std::string(bytes);
}

// A quoted name or string at the start of `text`: decoded into `decoded`, and the text after the closing
// quote left in `text`. False when it is unterminated or holds an unknown escape.
bool ReadQuoted(std::string_view& text, std::string& decoded) {
  decoded.clear();
  // Starts at 1 because the callers have already seen the opening quote at index 0.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      text.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\') {
      // A backslash must be followed by another backslash or a quote. Stepping over it makes the
      // next character literal, so an escaped quote does not end the string.
      if (i + 1 >= text.size() || (text[i + 1] != '\\' && text[i + 1] != '"')) return false;
      ++i;
    }
    decoded += text[i];
  }
  // On failure `text` is left as it was, but `decoded` may hold the part read so far.
  return false;
}

// The inverse of ReadQuoted. Line breaks pass through as they are and would split the line in the
// file, so callers have to keep them out.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// The data with continuation breaks ("\" at a line end, then the next line's leading blanks) removed.
std::string JoinContinuations(std::string_view data) {
  std::string joined;
  std::size_t start = 0;
  // The comparison includes the end, so data that ends in a line break still yields its last,
  // empty piece and leaves through the break below.
  while (start <= data.size()) {
    const std::size_t end = data.find('\n', start);
    std::string_view piece =
        TrimBlanks(data.substr(start, end == std::string_view::npos ? end : end - start));
    // TakeData adds a further line only after one ending in "\", so the last character of a piece
    // before a line break is that backslash. "hex:01,\" followed by "  02" joins to "hex:01,02".
    if (end != std::string_view::npos) piece = TrimBlanks(piece.substr(0, piece.size() - 1));
    joined.append(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return joined;
}

std::optional<std::string> ParseByteList(std::string_view list) {
  std::string bytes;
  // An empty list is a valid value of no bytes. An empty item elsewhere, as in "01,,02" or after a
  // trailing comma, fails the digit check below.
  if (TrimBlanks(list).empty()) return bytes;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item =
        TrimBlanks(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!IsHexDigits(item, 1, 2)) return std::nullopt;
    // A single digit is the low half of its byte: "a" gives 0 * 16 + 10 = 10, and "1f" gives 1 *
    // 16 + 15 = 31.
    const int high = item.size() == 2 ? HexDigitValue(item[0]) : 0;
    bytes += static_cast<char>(high * 16 + HexDigitValue(item.back()));
    if (comma == std::string_view::npos) return bytes;
    start = comma + 1;
  }
}

// The type number of hex(N): data, or of hex: (3, binary), with the byte list after the colon.
struct HexData {
  std::string_view type;
  std::string_view list;
};

// The returned views point into `joined`, or to a literal for the type, so the joined string must
// live as long as the result is used.
std::optional<HexData> SplitHexData(std::string_view joined) {
  if (StartsWithNoCase(joined, "hex:")) return HexData{"3", joined.substr(4)};
  if (!StartsWithNoCase(joined, "hex(")) return std::nullopt;
  const std::size_t close = joined.find("):");
  // "hex(" takes four characters. In "hex(7):00,00" the close is at 5, so the type is the one
  // character at 4 and the list starts at 7. An empty type, as in "hex():", is refused.
  if (close == std::string_view::npos || !IsHexDigits(joined.substr(4, close - 4), 1, 8)) return std::nullopt;
  return HexData{joined.substr(4, close - 4), joined.substr(close + 2)};
}

bool IsValidData(std::string_view data) {
  if (data.starts_with('"')) {
    std::string decoded;
    // ReadQuoted moves `data` past the closing quote, so anything left over makes the value
    // invalid.
    return ReadQuoted(data, decoded) && data.empty();
  }
  if (StartsWithNoCase(data, "dword:")) return IsHexDigits(data.substr(6), 1, 8);
  const std::string joined = JoinContinuations(data);
  const std::optional<HexData> hex = SplitHexData(joined);
  return hex && ParseByteList(hex->list).has_value();
}

// Leading zeros do not count: "00000001" is shortened to "1" and matches. The last digit is kept,
// so "0" stays "0".
bool IsStringType(std::string_view type) {
  while (type.size() > 1 && type.front() == '0') type.remove_prefix(1);
  return type == "1";
}

bool IsValidSectionPath(std::string_view path) {
  // A leading "-" marks a key to be deleted in this format. Such a section is refused, which makes
  // the values below it damaged as well.
  if (path.empty() || path.front() == '-') return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('\\', start);
    // The first test catches an empty component, the second a trailing backslash: for "a\" the
    // next start is 2, the size of the path.
    if (slash == start || start == path.size()) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool IsHeader(std::string_view line) { return line == kHeaderLine || line == kOldHeaderLine; }

// A path that starts with `prefix` at a component boundary.
bool IsBelowOrAt(std::string_view path, std::string_view prefix) {
  // Without the boundary test "A\BC" would count as below "A\B". The index is in range because the
  // path is longer than the prefix when it is reached.
  return StartsWithNoCase(path, prefix) && (path.size() == prefix.size() || path[prefix.size()] == '\\');
}

// The physical lines of the text, each without its line end.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end is still taken. Text that ends in "\n" gives no extra empty
    // line, since the loop stops once `start` reaches the size.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Builds a document line by line, merging repeated sections and values as an import would.
class DocumentBuilder {
 public:
  explicit DocumentBuilder(const std::vector<std::string_view>& lines) : lines_(lines) {}

  RegDocument Build() {
    bool headerSeen = false;
    // The loop has no step of its own, because TakeData also moves `next_` on when it takes
    // continuation lines.
    for (next_ = 0; next_ < lines_.size();) {
      const std::string_view line = TrimBlanks(lines_[next_++]);
      if (line.empty() || line.starts_with(';')) continue;
      // The first line that is neither blank nor a comment should be the header. If it is not, it
      // counts as damaged but is still read, so a file without its header keeps its first section.
      // A first line that is no section or value either counts twice.
      if (!headerSeen) {
        headerSeen = true;
        if (IsHeader(line)) continue;
        ++document_.damagedLines;
      }
      ReadLine(line);
    }
    // Moves the document out, so a builder is good for one call.
    return std::move(document_);
  }

 private:
  void ReadLine(std::string_view line) {
    if (line.starts_with('[')) {
      ReadSectionLine(line);
    } else if (line.starts_with('"') || line.starts_with('@')) {
      ReadValueLine(line);
    } else {
      ++document_.damagedLines;
    }
  }

  void ReadSectionLine(std::string_view line) {
    // A line without the closing bracket gives an empty path, which the check below refuses.
    const std::string_view path = line.ends_with(']') ? line.substr(1, line.size() - 2) : std::string_view{};
    if (!IsValidSectionPath(path)) {
      ++document_.damagedLines;
      // Forgetting the section keeps the values that follow from landing in the one before the
      // damaged line.
      current_ = kNoSection;
      return;
    }
    // A repeated path finds the index of its first appearance, so later values join that section
    // and the first spelling stays. Indexes are kept rather than pointers, as the vector moves its
    // elements when it grows.
    const auto [entry, added] = sectionIndex_.try_emplace(LowerAscii(path), document_.sections.size());
    if (added) document_.sections.push_back(RegSection{std::string(path), {}});
    current_ = entry->second;
  }

  void ReadValueLine(std::string_view line) {
    std::string name;
    std::string_view rest = line;
    // "@" leaves the name empty, so it and a quoted empty name are the same value.
    if (rest.starts_with('@')) {
      rest.remove_prefix(1);
    } else if (!ReadQuoted(rest, name)) {
      ++document_.damagedLines;
      return;
    }
    rest = TrimBlanks(rest);
    if (!rest.starts_with('=')) {
      ++document_.damagedLines;
      return;
    }
    // Taken before the section and the data are checked, so the continuation lines of a rejected
    // value go with it instead of being counted one by one as damaged.
    const std::string data = TakeData(TrimBlanks(rest.substr(1)));
    if (current_ == kNoSection || !IsValidData(data)) {
      ++document_.damagedLines;
      return;
    }
    StoreValue(std::move(name), data);
  }

  // The data of one value, with the continuation lines that follow a line ending in "\". A blank line or
  // one that starts a section or a value ends it, so that a cut-off value cannot swallow them.
  std::string TakeData(std::string_view first) {
    std::string data(first);
    bool continues = first.ends_with('\\') && !first.starts_with('"');
    while (continues && next_ < lines_.size() && IsContinuationLine(lines_[next_])) {
      const std::string_view line = lines_[next_++];
      // The line is added with its leading blanks, so a value that nobody changes is written back
      // with its layout.
      data.append("\n").append(line);
      continues = TrimBlanks(line).ends_with('\\');
    }
    return data;
  }

  static bool IsContinuationLine(std::string_view line) {
    const std::string_view text = TrimBlanks(line);
    return !text.empty() && text.front() != '[' && text.front() != '"' && text.front() != '@';
  }

  void StoreValue(std::string name, std::string_view data) {
    RegSection& section = document_.sections[current_];
    const auto [entry, added] =
        valueIndex_.try_emplace(std::to_string(current_) + '\\' + LowerAscii(name), section.values.size());
    if (added) {
      section.values.push_back(RegValue{std::move(name), std::string(data)});
    } else {
      section.values[entry->second].data = data;
    }
  }

  // The largest index value, which no element of the vector can have.
  static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

  const std::vector<std::string_view>& lines_;
  std::size_t next_ = 0;
  std::size_t current_ = kNoSection;
  RegDocument document_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;
  std::unordered_map<std::string, std::size_t> valueIndex_;
};

}  // namespace

bool SameRegName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

const RegValue* RegSection::FindValue(std::string_view name) const {
  for (const RegValue& value : values) {
    if (SameRegName(value.name, name)) return &value;
  }
  return nullptr;
}

bool RegSection::SetValue(std::string_view name, std::string data) {
  for (RegValue& value : values) {
    if (SameRegName(value.name, name)) {
      // False lets the caller leave the file alone when the same setting is saved again. An
      // existing value keeps the spelling of its name.
      if (value.data == data) return false;
      value.data = std::move(data);
      return true;
    }
  }
  values.push_back(RegValue{std::string(name), std::move(data)});
  return true;
}

// Finds a section line of exactly this path. A key that exists only through sections below it
// gives nullptr here although HasKey is true.
const RegSection* RegDocument::FindSection(std::string_view path) const {
  for (const RegSection& section : sections) {
    if (SameRegName(section.path, path)) return &section;
  }
  return nullptr;
}

bool RegDocument::HasKey(std::string_view path) const {
  for (const RegSection& section : sections) {
    if (IsBelowOrAt(section.path, path)) return true;
  }
  return false;
}

// The reference is good until another section is added, which may move the vector's elements.
RegSection& RegDocument::ProvideSection(std::string_view path) {
  for (RegSection& section : sections) {
    if (SameRegName(section.path, path)) return section;
  }
  std::string spelled(path);
  // The longest leading part of the path that exists already, the path itself included (a key that
  // exists only through the sections below it).
  for (std::size_t cut = path.size(); cut != std::string_view::npos && cut > 0;
       cut = path.rfind('\\', cut - 1)) {
    // Goes from the whole path towards the root. With "r\soft\Old" present, "R\Soft\New" is tried
    // at cut 10 without a match, then at cut 6 as "R\Soft", and becomes "r\soft\New".
    const std::string_view ancestor = path.substr(0, cut);
    const auto holder = std::find_if(sections.begin(), sections.end(), [&](const RegSection& section) {
      return IsBelowOrAt(section.path, ancestor);
    });
    if (holder != sections.end()) {
      // The two leading parts differ at most in letter case, so they have the same length and the
      // rest of the path stays in place.
      spelled.replace(0, cut, holder->path, 0, cut);
      break;
    }
  }
  sections.push_back(RegSection{std::move(spelled), {}});
  return sections.back();
}

RegDocument ParseRegistryText(std::string_view fileBytes) {
  // Held in a local because the lines handed to the builder are views into it.
  const std::string text = FileTextAsUtf8(fileBytes);
  return DocumentBuilder(SplitLines(text)).Build();
}

std::string FormatRegistryText(const RegDocument& document) {
  std::string text(kHeaderLine);
  text += "\n\n";
  for (const RegSection& section : document.sections) {
    text.append("[").append(section.path).append("]\n");
    for (const RegValue& value : section.values) {
      // Names are stored decoded and must be escaped again, whereas data is stored as file text
      // and goes out unchanged.
      text.append(value.name.empty() ? "@" : Quote(value.name)).append("=").append(value.data).append("\n");
    }
    text += "\n";
  }
  return text;
}

std::optional<std::string> DecodeStringData(std::string_view data) {
  if (data.starts_with('"')) {
    std::string decoded;
    if (ReadQuoted(data, decoded) && data.empty()) return decoded;
    return std::nullopt;
  }
  const std::string joined = JoinContinuations(data);
  const std::optional<HexData> hex = SplitHexData(joined);
  if (!hex || !IsStringType(hex->type)) return std::nullopt;
  const std::optional<std::string> bytes = ParseByteList(hex->list);
  if (!bytes) return std::nullopt;
  // Stops at the terminating NUL that string bytes normally carry, so it does not become part of
  // the string.
  return Utf16LeToUtf8(*bytes, true);
}

std::string EncodeStringData(std::string_view value) {
  if (value.find_first_of("\r\n") == std::string_view::npos) return Quote(value);
  static constexpr std::string_view digits = "0123456789abcdef";
  std::string data = "hex(1):";
  // The two zero bytes are the UTF-16 terminator: a lone "\n" becomes "hex(1):0a,00,00,00". They
  // also mean that there is a last comma to remove after the loop.
  for (const char c : Utf8ToUtf16Le(value) + std::string(2, '\0')) {
    // A plain char may be negative, and shifting or masking must give an index from 0 to 15.
    const auto byte = static_cast<unsigned char>(c);
    data.append(1, digits[byte >> 4]).append(1, digits[byte & 0xF]).append(",");
  }
  data.pop_back();
  return data;
}

}  // namespace declank
