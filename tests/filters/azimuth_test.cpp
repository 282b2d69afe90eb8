// The azimuth filter: the pie-slice weighting of one quadrant, and the whole
// filter on the typed azimuths.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "tests/filters/fixture.h"

namespace bw {
namespace {

constexpr float kDeg = 0.0174533f;

// The quadrant routines with the loop bounds of an nrow by ncol grid.
void azflt1(filtertest::FilterTest& t, int nrow, int ncol, float marglo, float edgelo, float edgehi, float marghi) {
  t.AZFLT1(nrow / 2 + 1, ncol / 2 + 1, nrow / 2, ncol / 2, nrow + 2, ncol + 2, marglo, edgelo, edgehi, marghi);
}
void azflt2(filtertest::FilterTest& t, int nrow, int ncol, float marglo, float edgelo, float edgehi, float marghi) {
  t.AZFLT2(nrow / 2 + 1, ncol / 2 + 1, nrow / 2, ncol / 2, nrow + 2, ncol + 2, marglo, edgelo, edgehi, marghi);
}

// The elements of the negative-azimuth quadrant and their mirrors.
bool inNegativeQuadrant(int i, int j) { return i >= 2 && i <= 33 && j >= 2 && j <= 33; }
bool inNegativeMirror(int i, int j) { return i >= 34 && j >= 34; }

class PieSlice : public filtertest::FilterTest {};

TEST_F(PieSlice, WholeQuadrantsAreZeroedAndNothingElse) {
  fillOnes(64, 64);
  azflt1(*this, 64, 64, -1.708f, -1.5708f, 0.0f, 0.3f);
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j)
      ASSERT_EQ(WKRE(i, j), inNegativeQuadrant(i, j) || inNegativeMirror(i, j) ? 0.0f : 1.0f) << i << ", " << j;

  fillOnes(64, 64);
  azflt2(*this, 64, 64, -0.5f, 0.0f, 1.5708f, 2.0f);
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j) {
      const bool quadrant = i >= 2 && i <= 33 && j >= 34;
      const bool mirror = i >= 34 && j >= 2 && j <= 32;
      ASSERT_EQ(WKRE(i, j), quadrant || mirror ? 0.0f : 1.0f) << i << ", " << j;
    }
}

// Elements inside the slice are cleared to +0 in both parts, whatever their
// sign was.
TEST_F(PieSlice, ClearedElementsArePositiveZero) {
  fillJunk();
  azflt1(*this, 64, 64, -1.708f, -1.5708f, 0.0f, 0.3f);
  for (int i = 2; i <= 33; ++i)
    for (int j = 2; j <= 33; ++j) {
      ASSERT_FALSE(std::signbit(WKRE(i, j))) << i << ", " << j;
      ASSERT_FALSE(std::signbit(WKIM(i, j))) << i << ", " << j;
    }
}

TEST_F(PieSlice, AzimuthsComeFromTheElementsOwnIndices) {
  // (2, 3) has -atan(2/3) = -33.69 degrees in the negative quadrant; (3, 63)
  // is (i, NCOL+2-j) with i = j = 3, +45 degrees, in the positive one.
  fillOnes(64, 64);
  azflt1(*this, 64, 64, -46 * kDeg, -34 * kDeg, -33 * kDeg, -25 * kDeg);
  EXPECT_EQ(WKRE(2, 3), 0.0f);
  EXPECT_EQ(WKRE(64, 63), 0.0f);  // its mirror
  EXPECT_EQ(WKRE(3, 3), 0.5f);    // -45: in the lower margin
  EXPECT_EQ(WKRE(2, 4), 0.5f);    // -26.57: in the upper margin
  EXPECT_EQ(WKRE(2, 5), 1.0f);    // -21.8: beyond it
  EXPECT_EQ(WKRE(2, 2), 0.5f);    // -45 as well
  fillOnes(64, 64);
  azflt2(*this, 64, 64, 40 * kDeg, 44.9f * kDeg, 45.1f * kDeg, 50 * kDeg);
  EXPECT_EQ(WKRE(3, 63), 0.0f);
  EXPECT_EQ(WKRE(63, 3), 0.0f);  // its mirror
  EXPECT_EQ(WKRE(3, 3), 1.0f);   // -45 lies in the other quadrant
  EXPECT_EQ(WKRE(2, 63), 1.0f);  // +33.69
}

TEST_F(PieSlice, MarginsOfTwoCallsOnOneQuadrantMultiply) {
  fillOnes(64, 64);
  WKIM(2, 3) = 0.5f;
  azflt1(*this, 64, 64, -40 * kDeg, -35 * kDeg, -30 * kDeg, -20 * kDeg);  // -33.69 zeroed
  fillOnes(64, 64);
  WKIM(2, 3) = 0.5f;
  azflt1(*this, 64, 64, -90 * kDeg, -89 * kDeg, -60 * kDeg, -30 * kDeg);  // upper margin: halved
  azflt1(*this, 64, 64, -40 * kDeg, -30 * kDeg, -10 * kDeg, 0.0f);        // lower margin: halved again
  EXPECT_EQ(WKRE(2, 3), 0.25f);
  EXPECT_EQ(WKIM(2, 3), 0.125f);
  EXPECT_EQ(WKRE(64, 63), 0.25f);
  EXPECT_EQ(WKIM(64, 63), -0.125f);  // the mirror is the conjugate
}

TEST_F(PieSlice, SmallestGridWeightsAndMirrorsItsFewElements) {
  fillJunk();
  const filtertest::Complex before22 = element(2, 2);
  azflt1(*this, 4, 4, -1.708f, -1.5708f, 0.0f, 0.0f);
  for (auto [i, j] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) EXPECT_EQ(element(i, j), 0.0) << i << j;
  EXPECT_EQ(element(4, 4), 0.0);  // the only mirror copy
  EXPECT_EQ(element(4, 3), filtertest::junk(4, 3));
  EXPECT_EQ(element(3, 4), filtertest::junk(3, 4));
  EXPECT_NE(before22, 0.0);

  fillJunk();
  azflt2(*this, 4, 4, 0.0f, 0.0f, 1.5708f, 1.6f);
  EXPECT_EQ(element(2, 4), 0.0);
  EXPECT_EQ(element(3, 4), 0.0);
  EXPECT_EQ(element(4, 2), 0.0);  // mirror of (2, 4)
  for (auto [i, j] : {std::pair{2, 2}, {3, 3}, {4, 4}, {4, 3}, {2, 3}})
    EXPECT_EQ(element(i, j), filtertest::junk(i, j)) << i << j;
}

// Probe elements of a 64 by 64 spectrum and their azimuths in degrees.
struct Probe {
  int i, j;
  const char* what;
};
// clang-format off
constexpr Probe kProbes[] = {
    {1, 2, "azimuth-0 line"},  {1, 64, "its mirror"},     {2, 1, "azimuth-90 line"}, {64, 1, "its mirror"},
    {2, 33, "-3.47"},          {2, 3, "-33.69"},          {3, 3, "-45"},             {5, 4, "-51.34"},
    {8, 2, "-75.96"},          {20, 2, "-84.29"},         {2, 34, "+3.58"},          {2, 63, "+33.69"},
    {3, 62, "+36.87"},         {7, 57, "+37.87"},         {3, 63, "+45"},            {5, 62, "+51.34"},
    {8, 64, "+75.96"},         {20, 64, "+84.29"},        {64, 64, "mirror of -45"}, {63, 3, "mirror of +45"},
    {40, 33, "never weighted"}, {1, 1, "the mean"},
};
// clang-format on
constexpr int kProbeCount = static_cast<int>(std::size(kProbes));

struct AzimuthCase {
  const char* typed;
  float factors[kProbeCount];  // in the order of kProbes
};

// 0 zeroed, .5 halved, .25 quartered, 1 untouched.
// clang-format off
const AzimuthCase kAzimuthCases[] = {
    //       lines 0 and 90 | -3.5 -33.7 -45 -51.3 -76 -84.3 | +3.6 +33.7 +36.9 +37.9 +45 +51.3 +76 +84.3 | mirrors, never, mean
    {"0\n90\n", {0, 0, 0, 0, /**/ 1, 1, 1, 1, 1, 1, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 1, 0, 1, 1}},
    {"-45\n45\n", {0, 0, 1, 1, /**/ 0, 0, 0, .5, 1, 1, /**/ 0, 0, 0, 0, 0, .5, 1, 1, /**/ 0, 0, 1, 1}},
    {"80\n100\n", {1, 1, 0, 0, /**/ 1, 1, 1, 1, .5, 0, /**/ 1, 1, 1, 1, 1, 1, .5, 0, /**/ 1, 1, 1, 1}},
    {"270\n360\n", {0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, /**/ 1, 1, 1, 1, 1, 1, 1, 1, /**/ 0, 1, 1, 1}},
    {"0\n0\n", {0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 1, 1}},
    {"180\n180\n", {0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, 0, 0, /**/ 0, 0, 1, 1}},
    {"30\n30\n", {1, 1, 1, 1, /**/ 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1}},
    {"90\n90\n", {1, 1, 0, 0, /**/ 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1}},
    {"90\n300\n", {1, 1, 1, 1, /**/ 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1, 1, 1, 1, 1, /**/ 1, 1, 1, 1}},
    // 40 and 210 fold to 40 and 30: all but the gap from 30 to 40, whose
    // margins overlap from 33 to 37.
    {"40\n210\n", {0, 0, 0, 0, /**/ 0, 0, 0, 0, 0, 0, /**/ 0, .25, .25, .5, 0, 0, 0, 0, /**/ 0, 0, 1, 1}},
    // 270 and 0 are refused (compared as typed), then 361 and 400; then -45 and 45.
    {"270\n0\n361\n400\n-45\n45\n",
     {0, 0, 1, 1, /**/ 0, 0, 0, .5, 1, 1, /**/ 0, 0, 0, 0, 0, .5, 1, 1, /**/ 0, 0, 1, 1}},
};
// clang-format on

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class AzimuthFilter : public filtertest::FilterTest {};

TEST_F(AzimuthFilter, TypedRangesZeroHalveAndQuarterTheirElements) {
  for (const AzimuthCase& c : kAzimuthCases) {
    SCOPED_TRACE(c.typed);
    int NBORD = 4;
    float FLO = 0.125f, FHI = 0.25f;
    weighThroughDialogue(64, 64, c.typed, [&](const filtertest::Sizes& e) {
      AZFILT(e.MDROW, e.MDCOL, e.NROW, e.NCOL, e.MDF, e.NBIG, -1, 1, -1, 1, NBORD, FLO, FHI, "OUTPUT.GRD");
    });
    for (int k = 0; k < kProbeCount; ++k) {
      const Probe& p = kProbes[k];
      EXPECT_NEAR(WKRE(p.i, p.j), c.factors[k], 1e-5) << "(" << p.i << ", " << p.j << ") " << p.what;
      EXPECT_NEAR(WKIM(p.i, p.j), 0.0, 1e-5) << "(" << p.i << ", " << p.j << ") " << p.what;
    }
    EXPECT_EQ(NBORD, 4);
    EXPECT_EQ(FLO, 0.125f);
    EXPECT_EQ(FHI, 0.25f);
  }
}

TEST_F(AzimuthFilter, RefusalsShowTheirMessageAndAskForBothAzimuthsAgain) {
  const std::string transcript =
      weighThroughDialogue(64, 64, "270\n0\n361\n10\n-400\n0\n0\n90\n", [&](const filtertest::Sizes& e) {
        int NBORD = 0;
        float FLO = 0, FHI = 0;
        AZFILT(e.MDROW, e.MDCOL, e.NROW, e.NCOL, e.MDF, e.NBIG, 0, 0, 0, 0, NBORD, FLO, FHI, "");
      });
  const std::string order = "Whoops, the first angle must be less than the second.";
  const std::string mistake = "Whoops, you must have made a mistake.";
  const std::size_t first = transcript.find(order);
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = transcript.find(mistake, first);
  ASSERT_NE(second, std::string::npos);
  EXPECT_TRUE(has(transcript.substr(second), "First, enter the lower azimuth of the strike filter:"));
  EXPECT_TRUE(has(transcript, "I do the inverse transform, you wait."));
  EXPECT_NEAR(WKRE(3, 63), 0.0, 1e-5);  // 0 to 90 was applied in the end
  EXPECT_NEAR(WKRE(3, 3), 1.0, 1e-5);
}

// 10 and 5 are refused; then 0 and a slash, which keeps the 5 typed before:
// the slice 0 to 5 clears +3.58 degrees and leaves +45.
TEST_F(AzimuthFilter, SlashKeepsTheEarlierAzimuth) {
  weighThroughDialogue(64, 64, "10\n5\n0\n/\n", [&](const filtertest::Sizes& e) {
    int NBORD = 0;
    float FLO = 0, FHI = 0;
    AZFILT(e.MDROW, e.MDCOL, e.NROW, e.NCOL, e.MDF, e.NBIG, 0, 0, 0, 0, NBORD, FLO, FHI, "");
  });
  EXPECT_NEAR(WKRE(2, 34), 0.0, 1e-5);
  EXPECT_NEAR(WKRE(3, 63), 1.0, 1e-5);
}

}  // namespace
}  // namespace bw
