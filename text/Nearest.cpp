/*
 * Compares an unknown name with each known one by edit distance, keeping one row of the table in
 * memory.
 */
#include "text/Nearest.h"

#include <algorithm>
#include <vector>

namespace declank::text {

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite: the old row[j] is the diagonal for the next column.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::optional<std::string_view> NearestName(std::string_view unknown, std::span<const std::string_view> names) {
  std::optional<std::string_view> nearest;
  // Starting at 3 with a strict comparison leaves farther names out and gives ties to the earlier
  // name.
  std::size_t best = kMaxSuggestionEdits + 1;
  for (const std::string_view name : names) {
    const std::size_t distance = EditDistance(unknown, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

}  // namespace declank::text
