// Cutting the icon from a screen picture: only the lit drawing area is
// taken, nothing from beside it, and scaling keeps the light it holds.
#include "packaging/icon/iconcut.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace bw::icon {
namespace {

present::Frame blackFrame(int width, int height) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
}

void light(present::Frame& f, int x, int y, std::uint32_t rgb) {
  f.rgb[static_cast<std::size_t>(y) * f.width + x] = rgb;
}

double totalLight(const present::Frame& f) {
  double sum = 0;
  for (const std::uint32_t c : f.rgb) sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
  return sum;
}

// A screen with a legend at the left, a drawing in the middle and a prompt
// line at the bottom, as the demonstration picture has.
present::Frame screenWithLegendAndPrompt() {
  present::Frame f = blackFrame(64, 40);
  light(f, 2, 5, 0xFFFFFF);                                         // legend
  for (int x = 20; x < 50; ++x) light(f, x, 33, 0xFFFF55);          // prompt
  for (int x = 14; x < 54; ++x) light(f, x, 12 + x % 5, 0x5555FF);  // drawing
  return f;
}

TEST(IconCut, LitAreaIsTheDrawingOnly) {
  const present::Frame f = screenWithLegendAndPrompt();
  struct Case {
    Area within;
    Area expected;
  } cases[] = {
      {{10, 0, 64, 30}, {14, 12, 54, 17}},  // the drawing alone
      {{0, 0, 64, 30}, {2, 5, 54, 17}},     // with the legend
      {{10, 0, 64, 40}, {14, 12, 54, 34}},  // with the prompt
      {{-5, -5, 99, 99}, {2, 5, 54, 34}},   // an area beyond the picture is cut to it
      {{56, 0, 64, 30}, {0, 0, 0, 0}},      // nothing lit: empty
  };
  for (const Case& c : cases) {
    const Area a = litArea(f, c.within);
    SCOPED_TRACE(::testing::Message() << "within " << c.within.left << "," << c.within.top << "," << c.within.right
                                      << "," << c.within.bottom);
    EXPECT_EQ(a.left, c.expected.left);
    EXPECT_EQ(a.top, c.expected.top);
    EXPECT_EQ(a.right, c.expected.right);
    EXPECT_EQ(a.bottom, c.expected.bottom);
  }
}

TEST(IconCut, SquareTakesNothingFromOutsideTheArea) {
  const present::Frame f = screenWithLegendAndPrompt();
  const Area drawing = litArea(f, {10, 0, 64, 30});
  // The square around the wide drawing reaches down to the prompt line,
  // which may not show in the icon.
  const present::Frame icon = squareIcon(f, drawing, 20, 0);
  ASSERT_EQ(icon.width, 20);
  ASSERT_EQ(icon.height, 20);
  present::Frame onlyDrawing = blackFrame(64, 40);
  for (int y = drawing.top; y < drawing.bottom; ++y)
    for (int x = drawing.left; x < drawing.right; ++x) light(onlyDrawing, x, y, f.at(x, y));
  EXPECT_EQ(icon.rgb, squareIcon(onlyDrawing, drawing, 20, 0).rgb);
}

TEST(IconCut, ScalingKeepsTheLight) {
  present::Frame f = blackFrame(30, 30);
  for (int k = 0; k < 30; ++k) light(f, k, k, 0xFFFFFF);  // a thin diagonal line
  const Area all{0, 0, 30, 30};
  for (const int size : {10, 16, 30, 45}) {
    SCOPED_TRACE(size);
    const present::Frame icon = squareIcon(f, all, size, 0);
    const double scale = (30.0 * 30.0) / (size * size);  // source pixels per icon pixel
    EXPECT_NEAR(totalLight(icon) * scale, totalLight(f), totalLight(f) * 0.02);
  }
}

}  // namespace
}  // namespace bw::icon
