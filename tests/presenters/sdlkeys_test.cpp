/*
 * Checks, from tables of cases, how SDL keys and typed text become PC key presses, and how a 4:3
 * picture and its window are sized. Keys are split between two functions: pcKeyForSdl gives a code
 * or nothing for a key symbol with its modifiers, and pcKeysForText takes the characters. The
 * placement tests work on plain numbers, so they open no window.
 */
#include "presenters/sdlkeys.h"

#include <gtest/gtest.h>

#include "presenters/pckeys.h"
#include "presenters/placement.h"

namespace bw::present {
namespace {

TEST(SdlKeys, KeysWithoutTextMapToPcCodes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    bool mapped;
    // Read only when `mapped` is true.
    vpc::KeyPress want;
  };
  // clang-format off
  const Case cases[] = {
      {SDLK_RETURN,    KMOD_NONE,  true,  pckey::kEnter},
      {SDLK_KP_ENTER,  KMOD_NONE,  true,  pckey::kEnter},
      {SDLK_BACKSPACE, KMOD_NONE,  true,  pckey::kBackspace},
      {SDLK_ESCAPE,    KMOD_NONE,  true,  pckey::kEscape},
      {SDLK_TAB,       KMOD_NONE,  true,  pckey::kTab},
      {SDLK_F1,        KMOD_NONE,  true,  {0, 0x3B}},
      {SDLK_F10,       KMOD_NONE,  true,  {0, 0x44}},
      {SDLK_F12,       KMOD_NONE,  true,  {0, 0x86}},
      {SDLK_LEFT,      KMOD_NONE,  true,  {0, 0x4B}},
      {SDLK_PAGEDOWN,  KMOD_NONE,  true,  {0, 0x51}},
      {SDLK_DELETE,    KMOD_NONE,  true,  {0, 0x53}},
      {SDLK_c,         KMOD_LCTRL, true,  pckey::kBreak},
      {SDLK_PAUSE,     KMOD_RCTRL, true,  pckey::kBreak},
      {SDLK_c,         KMOD_NONE,  false, {}},  // comes as text
      {SDLK_PAUSE,     KMOD_NONE,  false, {}},
      {SDLK_LSHIFT,    KMOD_NONE,  false, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    const auto k = pcKeyForSdl(c.sym, c.mod);
    // A mismatch ends the whole test here, so an empty `k` beyond this line is an expected one.
    ASSERT_EQ(k.has_value(), c.mapped);
    if (!k) continue;
    EXPECT_EQ(k->ch, c.want.ch);
    EXPECT_EQ(k->scan, c.want.scan);
  }
}

TEST(SdlKeys, TextBecomesPcCharacters) {
  std::deque<vpc::KeyPress> keys;
  pcKeysForText("a\xc3\xa9\xe2\x82\xac\xe2\x96\x91Z", keys);  // a, e acute, euro (none), light shade, Z
  // Five characters went in; the euro has no PC character and is dropped without a substitute.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].ch, 'a');
  EXPECT_EQ(keys[1].ch, 0x82);
  EXPECT_EQ(keys[2].ch, 0xB0);
  EXPECT_EQ(keys[3].ch, 'Z');
  for (const vpc::KeyPress& k : keys) EXPECT_EQ(k.scan, 0);
}

TEST(Placement, PictureTakesTheLargestCentredFourToThreeRectangle) {
  struct Case {
    int outW, outH, srcW, srcH;
    // At 1280 x 800, 800 rows allow 1066 columns, which give back 799 rows, rounding down; x is
    // (1280 - 1066) / 2 = 107.
    Placement want;
  };
  // clang-format off
  const Case cases[] = {
      {1280, 960, 640, 350, {0, 0, 1280, 960, 2, 2, false}},  {1920, 1080, 640, 350, {240, 0, 1440, 1080, 2, 3, false}},
      {640, 800, 640, 200, {0, 160, 640, 480, 1, 2, false}},  {1280, 800, 640, 200, {107, 0, 1066, 799, 1, 3, false}},
      {2560, 1920, 640, 480, {0, 0, 2560, 1920, 4, 4, true}},  // square pixels: exact
      {320, 240, 640, 350, {0, 0, 320, 240, 1, 1, false}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
    const Placement p = placePicture(c.outW, c.outH, c.srcW, c.srcH);
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
    // Whole multiples of the source, rounded down but at least 1: 1440 x 1080 from 640 x 350 gives
    // 2 and 3.
    EXPECT_EQ(p.factorX, c.want.factorX);
    EXPECT_EQ(p.factorY, c.want.factorY);
    EXPECT_EQ(p.exact, c.want.exact);
  }
}

TEST(Placement, WindowOpensAtTheLargestWholeMultipleThatFits) {
  const struct {
    // Filling a side does not count as fitting: twice 640 x 480 would take the full width of 1280
    // x 1024, so the scale is 1.
    int w, h, scale;
  } cases[] = {
      {1280, 1024, 1}, {1920, 1080, 2}, {2560, 1440, 2}, {3840, 2160, 4}, {5120, 2880, 5}, {800, 600, 1}, {320, 200, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(windowScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

// Where a whole multiple would leave more than a quarter of the height
// unused, the window takes the largest 4:3 size with a twentieth to spare.
TEST(Placement, WindowOpensAtAWholeMultipleOrTheLargestFourToThreeThatFits) {
  const struct {
    int w, h;
    // At 1366 x 768, 480 rows would leave 288 unused, over a quarter, so 95% of the height gives
    // 972 x 729. At 800 x 600 only 120 are left, and 640 x 480 stays. It is also the minimum, even
    // on 320 x 200.
    WindowSize want;
  } cases[] = {
      {1366, 768, {972, 729}},    {1366, 736, {932, 699}},    {1280, 1024, {1216, 912}}, {1920, 1080, {1280, 960}},
      {2560, 1440, {1824, 1368}}, {3840, 2160, {2560, 1920}}, {800, 600, {640, 480}},    {320, 200, {640, 480}},
  };
  for (const auto& c : cases) {
    const WindowSize got = windowSize(c.w, c.h);
    EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace bw::present
