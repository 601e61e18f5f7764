/*
 * Turns a document's URI into a local path and looks up the configuration that governs it. The URI
 * is cut into scheme, host and path before any escape is decoded, so a decoded slash cannot shift
 * those borders. A configuration error comes back as its message in place of settings.
 */
#include "lsp/DocumentOptions.h"

#include "config/ConfigFinder.h"
#include "posix/Paths.h"

namespace declank::lsp {
namespace {

constexpr std::string_view kFileScheme = "file://";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::filesystem::path> PathOfUri(std::string_view uri) {
  if (!uri.starts_with(kFileScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kFileScheme.size());
  // "file://host/path": only the local host has paths of ours.
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return std::nullopt;
  rest.remove_prefix(slash);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Both digits must lie inside the string and be hexadecimal, else the '%' is kept as it
    // stands: "%20" gives 2 * 16 + 0 = 32, a space, while "%zz" or a final "%2" stays literal.
    const int high = rest[i] == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low >= 0) {
      path.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  return posix::PathFromUriPath(path);
}

std::variant<DocumentSettings, std::string> SettingsForDocument(std::string_view uri) {
  config::ConfigFinder finder;
  const std::optional<std::filesystem::path> path = PathOfUri(uri);
  config::ConfigResult found = path ? finder.ForPath(*path) : finder.ForFolder(".");
  if (const auto* error = std::get_if<config::ConfigError>(&found)) return error->Message();
  const config::ConfigFile& file = std::get<config::ConfigFile>(found);
  DocumentSettings settings;
  file.settings.ApplyTo(settings.options);
  // Without a path there is nothing to hold against the exclude patterns, so such a document is
  // never excluded.
  settings.excluded = path && file.Excludes(config::AbsoluteNormal(*path));
  settings.dialectSet = file.settings.dialect.has_value();
  return settings;
}

}  // namespace declank::lsp
