#include "screen/font/tools/shrink.h"

#include <bit>
#include <vector>

namespace bw::font::tools {

namespace {

// A band of source rows squeezed into a fixed number of target rows.
struct Zone {
  int first, last;  // source rows, inclusive
  int rows;         // target rows
};

// The bands for each kind of glyph. Keeping the band edges fixed keeps the
// cap line, the small-letter line and the baseline level across the font.
constexpr Zone kPlain[] = {{2, 4, 2}, {5, 11, 5}, {12, 13, 1}};      // letters, digits
constexpr Zone kDescending[] = {{2, 4, 2}, {5, 13, 6}};              // g, p, y, cedillas
constexpr Zone kAccented[] = {{0, 1, 1}, {2, 11, 6}, {12, 13, 1}};   // accented capitals, tall symbols

bool inked(std::span<const std::uint8_t, 14> rows, int first, int last) {
  for (int y = first; y <= last; ++y)
    if (rows[static_cast<std::size_t>(y)]) return true;
  return false;
}

// How good a split of the band into groups of consecutive rows is, each group
// becoming one target row (the union of its rows): pixels the union adds to
// its rows first (merging equal rows is free, merging a gap away is not),
// then evenness of the split, then the split with the larger groups first.
struct Score {
  int added, unevenness;
  std::vector<int> sizes;
  bool betterThan(const Score& o) const {
    if (added != o.added) return added < o.added;
    if (unevenness != o.unevenness) return unevenness < o.unevenness;
    return sizes > o.sizes;
  }
};

Score score(const std::vector<std::uint8_t>& band, const std::vector<int>& sizes) {
  Score s{0, 0, sizes};
  std::size_t at = 0;
  for (int n : sizes) {
    std::uint8_t merged = 0;
    for (int k = 0; k < n; ++k) merged |= band[at + k];
    for (int k = 0; k < n; ++k) s.added += std::popcount(static_cast<std::uint8_t>(merged ^ band[at + k]));
    s.unevenness += n * n;
    at += static_cast<std::size_t>(n);
  }
  return s;
}

// Tries every split of `left` rows into `groups` groups after the sizes so far.
void search(const std::vector<std::uint8_t>& band, int left, int groups, std::vector<int>& sizes,
            Score& best, bool& found) {
  if (groups == 0) {
    if (left != 0) return;
    Score s = score(band, sizes);
    if (!found || s.betterThan(best)) best = std::move(s), found = true;
    return;
  }
  for (int n = 1; n <= left - (groups - 1); ++n) {
    sizes.push_back(n);
    search(band, left - n, groups - 1, sizes, best, found);
    sizes.pop_back();
  }
}

void squeeze(std::span<const std::uint8_t, 14> rows, const Zone& z, std::uint8_t*& out) {
  const std::vector<std::uint8_t> band(rows.begin() + z.first, rows.begin() + z.last + 1);
  std::vector<int> sizes;
  Score best{};
  bool found = false;
  search(band, static_cast<int>(band.size()), z.rows, sizes, best, found);
  std::size_t at = 0;
  for (int n : best.sizes) {
    std::uint8_t merged = 0;
    for (int k = 0; k < n; ++k) merged |= band[at + k];
    *out++ = merged;
    at += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::array<std::uint8_t, 8> shrinkGlyph(std::span<const std::uint8_t, 14> rows) {
  std::span<const Zone> zones = kPlain;
  if (inked(rows, 0, 1))
    zones = kAccented;
  else if (inked(rows, 12, 13))
    zones = kDescending;
  std::array<std::uint8_t, 8> out{};
  std::uint8_t* next = out.data();
  for (const Zone& z : zones) squeeze(rows, z, next);
  return out;
}

}  // namespace bw::font::tools
