/*
 * Paths here are the same bytes in UTF-8 and native form, so conversions change nothing.
 */
#include "posix/Paths.h"

#include <fnmatch.h>

namespace declank::posix {

std::filesystem::path PathFromUtf8(std::string_view path) { return std::filesystem::path(path); }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

bool IsSeparator(char c) { return c == '/'; }

// Trailing slashes collapse to one: "/src//" and "a" give "/src/a", "/" and "a" give "/a".
std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path != "/") path.push_back('/');
  return path.append(name);
}

std::filesystem::path PathFromUriPath(std::string_view path) { return PathFromUtf8(path); }

bool MatchesGlob(std::string_view pattern, std::string_view text) {
  const std::string subject(text);
  // Without FNM_PATHNAME, a star matches slashes too.
  return ::fnmatch(std::string(pattern).c_str(), subject.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace declank::posix
