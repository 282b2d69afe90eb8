/*
 * Fits a centred 4:3 rectangle into an output area and picks a window's opening scale, in integer
 * arithmetic that rounds down.
 */
#include "presenters/placement.h"

#include <algorithm>

namespace bw::present {

Placement placePicture(int outWidth, int outHeight, int srcWidth, int srcHeight) {
  Placement p;
  if (outWidth <= 0 || outHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return p;
  // An output of 1000 x 600 gives 800 x 600 at x = 100; a 640 x 480 source then gets factors of 1
  // and is not exact.
  p.width = std::min(outWidth, outHeight * 4 / 3);
  p.height = std::min(outHeight, p.width * 3 / 4);
  p.x = (outWidth - p.width) / 2;
  p.y = (outHeight - p.height) / 2;
  p.factorX = std::max(1, p.width / srcWidth);
  p.factorY = std::max(1, p.height / srcHeight);
  p.exact = p.width == p.factorX * srcWidth && p.height == p.factorY * srcHeight;
  return p;
}

int windowScale(int displayWidth, int displayHeight) {
  const int k = std::min(displayWidth * 9 / (640 * 10), displayHeight * 9 / (480 * 10));
  return std::max(1, k);
}

}  // namespace bw::present
