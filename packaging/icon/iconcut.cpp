/*
 * Finds the bounding box of the pixels that are not black, then renders such a box as a square
 * icon by area averaging. An area from litArea must be checked for emptiness before it goes to
 * squareIcon, where zero width and height would make step zero and each mean 0/0.
 */
#include "packaging/icon/iconcut.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bw::icon {

Area litArea(const present::Frame& picture, Area within) {
  within.left = std::max(within.left, 0);
  within.top = std::max(within.top, 0);
  within.right = std::min(within.right, picture.width);
  within.bottom = std::min(within.bottom, picture.height);
  // Starts inside out, so that the first lit pixel sets all four edges.
  Area lit{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y)
    for (int x = within.left; x < within.right; ++x)
      if (picture.at(x, y) != 0) {
        lit.left = std::min(lit.left, x);
        lit.top = std::min(lit.top, y);
        lit.right = std::max(lit.right, x + 1);
        lit.bottom = std::max(lit.bottom, y + 1);
      }
  return lit.right > lit.left ? lit : Area{};
}

namespace {

// The picture's pixel inside the area (which lies within the picture), black
// outside it.
std::uint32_t pixelOrBlack(const present::Frame& picture, const Area& area, int x, int y) {
  if (x < area.left || y < area.top || x >= area.right || y >= area.bottom) return 0;
  return picture.at(x, y);
}

// How much of the source cell [cell, cell + 1) the span [from, to) covers.
double overlap(int cell, double from, double to) {
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell)));
}

}  // namespace

present::Frame squareIcon(const present::Frame& picture, Area area, int size, int marginPercent) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int content = std::max(width, height);
  // A 200 by 100 area with margin 4 gives a side of 216, and at size 64 a step of 3.375. Its
  // originY is then 58 above area.top, and those extra rows count as black.
  const double side = content * (1.0 + 2.0 * marginPercent / 100.0);
  const double originX = area.left + width / 2.0 - side / 2.0;
  const double originY = area.top + height / 2.0 - side / 2.0;
  const double step = side / size;  // source pixels per icon pixel

  present::Frame icon{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int v = 0; v < size; ++v) {
    const double y0 = originY + v * step, y1 = y0 + step;
    for (int u = 0; u < size; ++u) {
      const double x0 = originX + u * step, x1 = x0 + step;
      std::array<double, 3> sum{};
      for (int y = static_cast<int>(std::floor(y0)); y < y1; ++y) {
        const double wy = overlap(y, y0, y1);
        for (int x = static_cast<int>(std::floor(x0)); x < x1; ++x) {
          // A cell weighs as much as the icon pixel covers of it: the span 3.375 to 6.75 gives
          // cells 3 to 6 the weights 0.625, 1, 1 and 0.75, which add up to step.
          const double w = wy * overlap(x, x0, x1);
          const std::uint32_t c = pixelOrBlack(picture, area, x, y);
          for (int k = 0; k < 3; ++k) sum[k] += w * ((c >> (16 - 8 * k)) & 0xFF);
        }
      }
      std::uint32_t c = 0;
      for (int k = 0; k < 3; ++k) {
        // The weights over both axes add up to step squared, black surroundings included, so icon
        // pixels across the area's edge come out darker.
        const double mean = sum[k] / (step * step);
        c = (c << 8) | static_cast<std::uint32_t>(std::clamp(std::lround(mean), 0L, 255L));
      }
      icon.rgb[static_cast<std::size_t>(v) * size + u] = c;
    }
  }
  return icon;
}

}  // namespace bw::icon
