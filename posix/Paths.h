// Paths as the rest of the system holds them: UTF-8 text, turned into a std::filesystem::path only
// through these calls, since a path made from a std::string reads it in the system's narrow encoding
// (on Windows the ANSI code page, which would garble "Zażółć.asm"). And the one rule for the shell
// patterns of include and exclude.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace declank::posix {

std::filesystem::path PathFromUtf8(std::string_view path);
std::string Utf8FromPath(const std::filesystem::path& path);

// Whether `c` separates a path's parts: "/", and on Windows "\\" too.
bool IsSeparator(char c);

// `name` below `directory` with one separator: "/", or on Windows the last separator the directory was
// typed with, so that "src\\sub" gives "src\\sub\\a.asm" ("/" when none was, as git shows paths).
std::string JoinPath(std::string_view directory, std::string_view name);

// The local path a file URI's path part names ("/home/a.asm"; on Windows "/C:/src/a.asm" is "C:/src/a.asm").
std::filesystem::path PathFromUriPath(std::string_view path);

// Whether the shell pattern (`*`, `?`, `[...]`) matches all of `text`, without regard to ASCII case.
// A `*` also matches the separators, so "vendor/*" takes a whole subtree. On Windows `\` and `/` are
// the same separator in both the pattern and the text; elsewhere `\` quotes the character after it.
bool MatchesGlob(std::string_view pattern, std::string_view text);

#ifdef _WIN32
// UTF-8 to the UTF-16 of the Windows calls and back; a malformed sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif

}  // namespace declank::posix
