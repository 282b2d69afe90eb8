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
constexpr Zone kPlain[] = {{2, 4, 2}, {5, 11, 5}, {12, 13, 1}};     // letters, digits
constexpr Zone kDescending[] = {{2, 4, 2}, {5, 13, 6}};             // g, p, y, cedillas
constexpr Zone kAccented[] = {{0, 1, 1}, {2, 11, 6}, {12, 13, 1}};  // accented capitals, tall symbols

bool inked(std::span<const std::uint8_t, 14> rows, int first, int last) {
  for (int y = first; y <= last; ++y)
    if (rows[static_cast<std::size_t>(y)]) return true;
  return false;
}

// A band of rows with, for each, whether it lies between the glyph's first
// and last inked rows: a blank row there is a gap, one outside is margin.
struct Band {
  std::vector<std::uint8_t> rows;
  std::vector<bool> inside;
};

// Merging pixels into a row of the glyph costs this much per pixel; merging
// them into a margin row costs one per row, so margin goes first.
constexpr int kInsideWeight = 8;

// How good a split of the band into groups of consecutive rows is, each group
// becoming one target row (the union of its rows): what the union adds to its
// rows first (merging equal rows is free, merging a gap away is dear), then
// evenness of the split, then the split with the larger groups first.
struct Score {
  int added, unevenness;
  std::vector<int> sizes;
  bool betterThan(const Score& o) const {
    if (added != o.added) return added < o.added;
    if (unevenness != o.unevenness) return unevenness < o.unevenness;
    return sizes > o.sizes;
  }
};

Score score(const Band& band, const std::vector<int>& sizes) {
  Score s{0, 0, sizes};
  std::size_t at = 0;
  for (int n : sizes) {
    std::uint8_t merged = 0;
    for (int k = 0; k < n; ++k) merged |= band.rows[at + k];
    for (std::size_t k = at; k < at + n; ++k) {
      const int added = std::popcount(static_cast<std::uint8_t>(merged ^ band.rows[k]));
      s.added += band.inside[k] ? kInsideWeight * added : (added > 0);
    }
    s.unevenness += n * n;
    at += static_cast<std::size_t>(n);
  }
  return s;
}

// Tries every split of `left` rows into `groups` groups after the sizes so far.
void search(const Band& band, int left, int groups, std::vector<int>& sizes, Score& best, bool& found) {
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

void squeeze(std::span<const std::uint8_t, 14> rows, const Zone& z, int top, int bottom, std::uint8_t*& out) {
  Band band;
  for (int y = z.first; y <= z.last; ++y) {
    band.rows.push_back(rows[static_cast<std::size_t>(y)]);
    band.inside.push_back(y >= top && y <= bottom);
  }
  std::vector<int> sizes;
  Score best{};
  bool found = false;
  search(band, static_cast<int>(band.rows.size()), z.rows, sizes, best, found);
  std::size_t at = 0;
  for (int n : best.sizes) {
    std::uint8_t merged = 0;
    for (int k = 0; k < n; ++k) merged |= band.rows[at + k];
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
  int top = 0, bottom = 13;
  while (top < 13 && !rows[static_cast<std::size_t>(top)]) ++top;
  while (bottom > 0 && !rows[static_cast<std::size_t>(bottom)]) --bottom;
  std::array<std::uint8_t, 8> out{};
  std::uint8_t* next = out.data();
  for (const Zone& z : zones) squeeze(rows, z, top, bottom, next);
  return out;
}

}  // namespace bw::font::tools
