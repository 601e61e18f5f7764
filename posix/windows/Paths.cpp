/*
 * Converts between UTF-8 and UTF-16, joins paths and matches shell patterns on Windows. Paths pass
 * through WideFromUtf8 and Utf8FromWide, so the ANSI code page is not involved. MatchesGlob walks
 * the pattern and the text side by side, hands bracket expressions to MatchesBracket and compares
 * single characters with SameCharacter, which treats the two separators as one.
 */
#include "posix/Paths.h"

#include <windows.h>

#include <cctype>
#include <climits>
#include <optional>

namespace declank::posix {
namespace {

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameCharacter(char patternChar, char textChar) {
  if (IsSeparator(patternChar)) return IsSeparator(textChar);
  return Folded(patternChar) == Folded(textChar);
}

// A bracket expression at `pattern[at]` ("[abc]", "[!a-z]", "[^0-9]"): whether it takes `c`, and where
// it ends; nothing when it does not close, and the "[" is then an ordinary character.
std::optional<bool> MatchesBracket(std::string_view pattern, std::size_t& at, char c) {
  std::size_t i = at + 1;
  const bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
  if (negated) ++i;
  bool matched = false;
  // A "]" in first place is an ordinary member, so that "[]a]" takes "]" and "a".
  for (bool first = true; i < pattern.size() && (first || pattern[i] != ']'); first = false) {
    const char low = pattern[i];
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      const char high = pattern[i + 2];
      const char folded = Folded(c);
      // The range is tried folded and as typed: "[A-Z]" takes "q" only folded, while "[A-_]" takes
      // "Z" only as typed, since folding moves its lower end above its upper one.
      matched = matched || (folded >= Folded(low) && folded <= Folded(high)) || (c >= low && c <= high);
      i += 3;
    } else {
      matched = matched || SameCharacter(low, c);
      ++i;
    }
  }
  if (i >= pattern.size()) return std::nullopt;
  // Moved only when the bracket closes, so that the caller otherwise finds its position unchanged.
  at = i + 1;
  return matched != negated;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  // The first call only measures and the second fills. An empty text has returned above because
  // these calls treat a length of 0 as an error.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::filesystem::path PathFromUtf8(std::string_view path) {
  return std::filesystem::path(WideFromUtf8(path));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  const std::size_t last = path.find_last_of("/\\");
  // Chosen before the trailing separators are trimmed, since the only one may be among them:
  // "src\\" is cut to "src" and still gives "src\\a.asm".
  const char separator = last == std::string::npos ? '/' : path[last];
  const auto isRoot = [&path] {
    return (path.size() == 1 && IsSeparator(path[0])) ||
           (path.size() == 3 && path[1] == ':' && IsSeparator(path[2]));
  };
  while (path.size() > 1 && IsSeparator(path.back()) && !isRoot()) path.pop_back();
  // A root ("\\", "C:\\") keeps its separator; "C:" names the drive's working folder and takes none.
  const bool root = isRoot();
  const bool drive = path.size() == 2 && path[1] == ':';
  if (!root && !drive) path.push_back(separator);
  return path.append(name);
}

std::filesystem::path PathFromUriPath(std::string_view path) {
  const bool drive = path.size() >= 3 && path[0] == '/' &&
                     std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':';
  return PathFromUtf8(drive ? path.substr(1) : path);
}

// Backtracks to the last "*" only, which is enough for patterns without nested groups.
bool MatchesGlob(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starText = t;
      continue;
    }
    if (p < pattern.size()) {
      std::size_t next = p;
      if (pattern[p] == '[') {
        if (const std::optional<bool> taken = MatchesBracket(pattern, next, text[t])) {
          if (*taken) {
            p = next;
            ++t;
            continue;
          }
          // The bracket closed but refused the character, so its "[" must not be tried again as an
          // ordinary one.
          next = std::string_view::npos;
        }
      }
      if (next == p && (pattern[p] == '?' || SameCharacter(pattern[p], text[t]))) {
        ++p;
        ++t;
        continue;
      }
    }
    // On a mismatch the last star takes one character more. With "*.asm" and "a.b.asm" it grows
    // from nothing to "a", "a." and "a.b", after which the rest matches. Without a star there is
    // nothing to extend and the match has failed.
    if (starPattern == std::string_view::npos) return false;
    p = starPattern;
    t = ++starText;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace declank::posix
