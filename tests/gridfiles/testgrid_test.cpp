
/*
 * Checks the demonstration grid that TESTFUNC puts into WKRE and the sizes and limits it hands
 * back. The tests compare samples with sin(r2) / r2, look for writes outside the 32 by 32 block,
 * and pass the result to WRITESRF to see the limits as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/gridfiles/consoletap.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using testing::ConsoleTap;

struct Demo {
  int nrow = 0, ncol = 0;
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
};

Demo makeDemo(Gridfiles& files) {
  Demo d;
  files.TESTFUNC(d.nrow, d.ncol, d.xlo, d.xhi, d.ylo, d.yhi);
  return d;
}

class TestFunc : public testing::GridfilesTest {};

TEST_F(TestFunc, SetsTheSizesAndLimitsWhateverWasThere) {
  ConsoleTap console(pc);
  // None of these starting values is an expected result, so a value left unset shows.
  Demo d{64, 4, 1, 2, 3, 4};
  TESTFUNC(d.nrow, d.ncol, d.xlo, d.xhi, d.ylo, d.yhi);
  EXPECT_EQ(d.nrow, 32);
  EXPECT_EQ(d.ncol, 32);
  EXPECT_EQ(d.xlo, -3.14159f);
  EXPECT_EQ(d.xhi, 3.14159f);
  EXPECT_EQ(d.ylo, -3.14159f);
  EXPECT_EQ(d.yhi, 3.14159f);
  const std::string t = console.transcript();
  EXPECT_NE(t.find("The function is: SIN (X^2+Y^2) / (X^2+Y^2)."), std::string::npos);
  EXPECT_NE(t.find("Wait a bit while I generate the data."), std::string::npos);
}

TEST_F(TestFunc, SamplesTheRingsAtTheRunningSumsOfTheStep) {
  // The function never exceeds 1, so 7 and 8 mark cells that were not written.
  for (float& v : WKRE.v) v = 7;
  for (float& v : WKIM.v) v = 8;
  ConsoleTap console(pc);
  makeDemo(*this);
  // Rows and columns use one sequence of coordinates: exactly symmetric.
  for (int i = 1; i <= 32; ++i)
    for (int j = 1; j <= 32; ++j) ASSERT_EQ(WKRE(i, j), WKRE(j, i)) << i << "," << j;
  float lo = WKRE(1, 1), hi = WKRE(1, 1);
  for (int i = 1; i <= 32; ++i)
    for (int j = 1; j <= 32; ++j) lo = std::min(lo, WKRE(i, j)), hi = std::max(hi, WKRE(i, j));
  EXPECT_EQ(hi, WKRE(16, 16));  // the nodes nearest the centre: x = -0.0916398
  // With x = y = -0.0916398 the sum of squares is about 0.0168, and sin(0.0168) / 0.0168 is about
  // 0.99995.
  EXPECT_NEAR(hi, 0.99995f, 1e-5f);
  EXPECT_NEAR(lo, -0.21720f, 1e-5f);
  // At x = y = -3.14159 the sum of squares is about 19.739, which gives about 0.03935.
  EXPECT_NEAR(WKRE(1, 1), 0.03935f, 1e-5f);
  // The last node lies at about 3.16164, beyond the limit 3.14159.
  const float r2 = 2 * 3.16164f * 3.16164f;
  EXPECT_NEAR(WKRE(32, 32), std::sin(r2) / r2, 1e-5f);
  // Outside the 32 by 32 block, and the imaginary part, nothing changes.
  EXPECT_EQ(WKRE(33, 1), 7.0f);
  EXPECT_EQ(WKRE(1, 33), 7.0f);
  EXPECT_EQ(WKRE(64, 64), 7.0f);
  EXPECT_EQ(WKIM(1, 1), 8.0f);
}

TEST_F(TestFunc, WritesItsLimitsInSixteenCharacterFields) {
  ConsoleTap console(pc);
  const Demo d = makeDemo(*this);
  testing::TempDir dir;
  const std::string name = dir.file("demo.grd");
  ASSERT_TRUE(WRITESRF(64, 64, d.nrow, d.ncol, d.xlo, d.xhi, d.ylo, d.yhi, name));
  const std::string text = testing::readFile(name);
  // 3.14159 is not exact in a float; the nearest one prints as 3.14159012 with eight decimals.
  EXPECT_TRUE(
      text.starts_with("DSAA\r\n 32 32\r\n"
                       "      -3.14159012      3.14159012\r\n"
                       "      -3.14159012      3.14159012\r\n"))
      << text.substr(0, 120);
}

}  // namespace
}  // namespace bw
