/*
 * Works out 4:3 sizes in whole numbers, rounding down; windowSize() starts from windowScale(), and
 * nothing is kept between calls.
 */
#include "presenters/placement.h"

#include <algorithm>

namespace bw::present {

Placement placePicture(int outWidth, int outHeight, int srcWidth, int srcHeight) {
  Placement p;
  // An empty window or source gives a zero-sized rectangle, and the divisions by the source size
  // below never meet zero.
  if (outWidth <= 0 || outHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return p;
  p.width = std::min(outWidth, outHeight * 4 / 3);
  p.height = std::min(outHeight, p.width * 3 / 4);
  p.x = (outWidth - p.width) / 2;
  p.y = (outHeight - p.height) / 2;
  p.factorX = std::max(1, p.width / srcWidth);
  p.factorY = std::max(1, p.height / srcHeight);
  // A rectangle smaller than the source still has factors of 1, so this comparison is false there.
  p.exact = p.width == p.factorX * srcWidth && p.height == p.factorY * srcHeight;
  return p;
}

int windowScale(int displayWidth, int displayHeight) {
  const int k = std::min(displayWidth * 9 / (640 * 10), displayHeight * 9 / (480 * 10));
  return std::max(1, k);
}

WindowSize windowSize(int displayWidth, int displayHeight) {
  const int k = windowScale(displayWidth, displayHeight);
  // On 1366 x 768, k is 1 and 1920 < 2304, so the code below gives 972 x 729.
  if (480 * k * 4 >= displayHeight * 3) return {640 * k, 480 * k};
  int width = std::min(displayWidth * 19 / 20, displayHeight * 19 / 20 * 4 / 3);
  width -= width % 4;  // so that the height is whole
  if (width < 640) return {640, 480};
  return {width, width * 3 / 4};
}

}  // namespace bw::present
