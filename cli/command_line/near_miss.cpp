/*
 * Suggests a known name for a mistyped one. EditDistance fills a full (a+1)×(b+1) table of optimal
 * string alignment distances. DidYouMean keeps the first name that is strictly nearer than any
 * before it.
 */
#include "cli/command_line/near_miss.h"

#include <algorithm>
#include <vector>

size_t EditDistance(const std::string& a, const std::string& b) {
  // The distances between the starts of a and b, a row for each start of a.
  const size_t width = b.size() + 1;
  std::vector<size_t> distances((a.size() + 1) * width);
  const auto d = [&](size_t i, size_t j) -> size_t& { return distances[i * width + j]; };
  for (size_t i = 0; i <= a.size(); ++i) d(i, 0) = i;
  for (size_t j = 0; j <= b.size(); ++j) d(0, j) = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d(i, j) = std::min(
          {d(i - 1, j) + 1, d(i, j - 1) + 1, d(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // A swap of neighbours costs one edit: "hlep" to "help" is 1 here, not two substitutions.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d(i, j) = std::min(d(i, j), d(i - 2, j - 2) + 1);
    }
  return d(a.size(), b.size());
}

std::string DidYouMean(const std::string& text, size_t count, const char* (*nameAt)(size_t)) {
  const char* nearest = nullptr;
  // Starting at 3 admits only names within two edits; an exact match ends the scan with no
  // suggestion.
  size_t best = 3;
  for (size_t i = 0; i < count; ++i) {
    const char* name = nameAt(i);
    if (text == name) return {};
    const size_t distance = EditDistance(text, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest ? ": did you mean '" + (nearest + std::string("'?")) : "";
}
