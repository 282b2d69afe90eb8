/*
 * Checks the text that numbers are turned into and where labels, numbers and blanked areas land on
 * the text screen. The number tests compare whole strings built from the characters NUMSUB counts.
 * The screen tests inherit Drawing, call its methods directly, then read cells, attributes and
 * cursor back from the same pc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "screen/draw/drawing.h"

namespace bw {
namespace {

std::string numsub(float x, int ndec) {
  char str[kNumberChars];
  // If NUMSUB left this unset, the cast below would make a huge length and the string constructor
  // would throw.
  std::int16_t nch = -1;
  NUMSUB(x, ndec, str, nch);
  return std::string(str, static_cast<std::size_t>(nch));
}

// 123456 with three decimals must give 1.234E5; rounding would give 1.235E5. 10000 still prints
// plainly while 10000.01 takes an exponent.
TEST(Numsub, ConvertsByTruncationWithExponentOutsideTheMiddleRange) {
  struct Case {
    float x;
    int ndec;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {1.25f, 1, "1.2"},          {-3.7f, 1, "-3.7"},          {12.0f, 0, "12."},
      {0.05f, 2, "0.05"},         {0.0f, 2, "0.00"},           {-0.5f, 3, "-0.500"},
      {10000.0f, 1, "10000.0"},   {123456.0f, 2, "1.23E5"},    {100000.0f, 1, "10.0E4"},
      {0.00005f, 2, "5.00E-5"},   {1.5e-7f, 1, "1.5E-7"},      {2.5e12f, 3, "2.500E12"},
      {9999.99f, 2, "9999.99"},   {10000.01f, 2, "1.00E4"},    {0.0001f, 4, "0.0001"},
      {12.5f, 3, "12.500"},       {-0.0f, 3, "0.000"},         {-2.5e-12f, 2, "-2.50E-12"},
      {3.0e38f, 1, "3.0E38"},     {-123456.0f, 3, "-1.234E5"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(numsub(c.x, c.ndec), c.text) << c.x << " with " << c.ndec;
}

// The exponent form runs first, so digits or an exponent left over from it would show in the zero.
TEST(Numsub, EachConversionStartsAfresh) {
  EXPECT_EQ(numsub(123456.0f, 2), "1.23E5");
  EXPECT_EQ(numsub(0.0f, 2), "0.00");
}

// The number fills three characters; the two marks after it show that no terminator or padding
// follows.
TEST(Numsub, LeavesTheRestOfTheStringAlone) {
  char str[kNumberChars];
  std::fill(std::begin(str), std::end(str), '#');
  std::int16_t nch = 0;
  NUMSUB(1.5f, 1, str, nch);
  EXPECT_EQ(std::string(str, 5), "1.5##");
}

// Infinity divided by ten stays infinity and NaN fails every ordered comparison, so scaling until
// a value is in range could loop forever.
TEST(Numsub, ValuesAtTheEdgesOfTheRealsEndWithoutHanging) {
  struct Case {
    float x;
    const char* text;
  };
  const Case cases[] = {
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NAN"},
      {std::numeric_limits<float>::max(), "3.402E38"},
      {1e-40f, "9.999E-41"},  // below the normal reals: 9.99995e-41
      {-std::numeric_limits<float>::denorm_min(), "-1.401E-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(numsub(c.x, 3), c.text) << c.x;
  // At most nine decimals, however many are asked for.
  EXPECT_EQ(numsub(-12.5f, 40).size(), 13u);
  EXPECT_LE(numsub(-1.0e38f, 9).size(), static_cast<std::size_t>(kNumberChars));
}

// The labels are checked on the text screen, where cells can be read back.
class Labels : public ::testing::Test, public Drawing {
 protected:
  std::string row(int r, int from, int n) const {
    std::string s;
    for (int c = from; c < from + n; ++c) s += static_cast<char>(pc.cell(r, c).ch);
    return s;
  }
};

// Eight label characters fill columns 1 to 8 and six digits columns 9 to 14, leaving the cursor at
// 15.
TEST_F(Labels, OutputWritesTheLabelWithoutItsBarAndThenTheNumber) {
  OUTPUT(1, 20, "Max Z = |", 12.5f, 3, 1);
  EXPECT_EQ(row(20, 0, 16), " Max Z = 12.500 ");
  EXPECT_EQ(pc.cell(20, 1).attr, 1);
  EXPECT_EQ(pc.cursorCol(), 15);
}

TEST_F(Labels, RoutWritesAtTheCursor) {
  // Column comes first here, but row comes first in row() and pc.cell().
  CURSET(30, 4);
  EXPECT_EQ(pc.cursorRow(), 4);
  EXPECT_EQ(pc.cursorCol(), 30);
  ROUT(-0.5f, 3, 14);
  EXPECT_EQ(row(4, 30, 6), "-0.500");
  EXPECT_EQ(pc.cell(4, 30).attr, 14);
}

// Both column limits are inclusive: 15 and 78 are cleared, 14 and 79 keep their x.
TEST_F(Labels, BlankClearsTheAreaAndLeavesTheCursorAtItsCorner) {
  CURSET(0, 23);
  TEXT("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|", 7, 0);
  BLANK(15, 23, 78, 23);
  EXPECT_EQ(row(23, 13, 4), "xx  ");
  EXPECT_EQ(row(23, 78, 2), " x");
  EXPECT_EQ(pc.cursorCol(), 15);
  EXPECT_EQ(pc.cursorRow(), 23);
}

}  // namespace
}  // namespace bw
