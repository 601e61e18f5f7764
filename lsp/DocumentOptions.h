// Which conversion options a document gets: those of the configuration file found from its path,
// else the defaults.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "conversion/Conversion.h"

namespace declank::lsp {

// The local path a "file:" URI names, percent escapes decoded; nothing for any other URI.
std::optional<std::filesystem::path> PathOfUri(std::string_view uri);

// The options for the document at `uri`, or the message that says why its configuration is unusable.
std::variant<ConversionOptions, std::string> OptionsForDocument(std::string_view uri);

}  // namespace declank::lsp
