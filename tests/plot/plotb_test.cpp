/*
 * Checks that PLOTB turns a mode number into the plot state and the machine's screen mode, with
 * unlisted numbers such as 10 and -1 treated as 2, and that repeating a mode still clears the
 * screen.
 */
#include <gtest/gtest.h>

#include "plot/plot.h"

namespace bw {
namespace {

// Deriving from Plot gives each test a fresh plotter whose state and machine it can reach
// directly.
class Plotb : public ::testing::Test, public Plot {};

TEST_F(Plotb, SetsThePlotStateAndTheScreenModeForEachModeNumber) {
  struct Case {
    std::int32_t mode;
    int imode, ixclp;
    float charw, charh;
    int bios;
  };
  // clang-format off
  const Case cases[] = {
      {9, 9, 639, 8, 14, 16},  {2, 2, 639, 8, 8, 6},    {1, 1, 319, 8, 8, 4},    {3, 3, 159, 8, 8, 8},
      {8, 8, 639, 8, 14, 14},  {32, 32, 719, 8, 14, 32}, {33, 33, 719, 9, 14, 33}, {64, 64, 639, 8, 16, 64},
      {10, 2, 639, 8, 8, 6},   {-1, 2, 639, 8, 8, 6},    {0x10009, 9, 639, 8, 14, 16},  // low 16 bits only
  };
  // clang-format on
  for (const Case& c : cases) {
    PLOTST = Plotst{};
    // A value other than 0, so that the 0 expected below must come from PLOTB.
    PLOTST.IYCLP = 7;
    PLOTB(c.mode);
    EXPECT_EQ(PLOTST.IMODE, c.imode) << c.mode;
    EXPECT_EQ(PLOTST.IXCLP, c.ixclp) << c.mode;
    EXPECT_EQ(PLOTST.IYCLP, 0) << c.mode;
    EXPECT_EQ(PLOTST.CHARW, c.charw) << c.mode;
    EXPECT_EQ(PLOTST.CHARH, c.charh) << c.mode;
    EXPECT_EQ(pc.mode(), c.bios) << c.mode;
  }
}

TEST_F(Plotb, EveryCallSwitchesAgainAndSoClearsTheScreen) {
  PLOTB(9);
  pc.writePixel(10, 10, 12);
  const Plotst before = PLOTST;
  PLOTB(9);
  EXPECT_EQ(pc.pixel(10, 10), 0);
  EXPECT_EQ(PLOTST.CHARH, before.CHARH);
  EXPECT_EQ(PLOTST.IXCLP, before.IXCLP);
}

}  // namespace
}  // namespace bw
