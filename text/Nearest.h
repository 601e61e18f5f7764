// The suggestion after an unknown name ("did you mean ...?"): the nearest of the known names, where one
// is near enough to be what was meant.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace declank::text {

// A suggestion farther off than this is more likely a different word than a slip.
inline constexpr std::size_t kMaxSuggestionEdits = 2;

// Insertions, deletions and substitutions of bytes that turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The first of `names` nearest to `unknown`, when it is at most kMaxSuggestionEdits away.
std::optional<std::string_view> NearestName(std::string_view unknown,
                                            std::span<const std::string_view> names);

}  // namespace declank::text
