// Which conversion options a document gets: those of the configuration file found from its path, as
// the command line would find it, else the defaults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "conversion/Conversion.h"

namespace declank::lsp {

struct DocumentSettings {
  ConversionOptions options;
  bool excluded = false;    // the configuration's exclude patterns name it: it is left alone
  bool dialectSet = false;  // else a document that looks like another assembler's source is left alone
};

// The local path a "file:" URI names, percent escapes decoded; nothing for any other URI.
std::optional<std::filesystem::path> PathOfUri(std::string_view uri);

// The settings of the document at `uri`, or the message that says why its configuration file is
// unusable. A document with no path of its own (an unsaved buffer) is governed from the working
// directory, as standard input is on the command line. The file is read anew each time, so an edit
// of it counts from the next formatting on.
std::variant<DocumentSettings, std::string> SettingsForDocument(std::string_view uri);

}  // namespace declank::lsp
