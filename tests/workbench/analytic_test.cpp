// The operations against exact answers: band filters on waves that the grid
// holds whole, units, the plane kept or removed, blanks, and the depth of a
// buried mass from its spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "brackwen/spectrum.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;
using brackwen::Operation;

constexpr double kPi = std::numbers::pi;

// Two waves on a non-square grid of a size that is no power of two, each a
// whole number of cycles across it: along X of wavelength 20/3, along Y 12/5.
constexpr int kRows = 48, kCols = 40;
constexpr double kDx = 0.5, kDy = 0.25;
constexpr double kWaveX = kCols * kDx / 3, kWaveY = kRows * kDy / 5;

Grid twoWaves(double ax, double ay) {
  return sample([=](double x, double y,
                    double) { return ax * std::cos(2 * kPi * x / kWaveX) + ay * std::sin(2 * kPi * y / kWaveY); },
                kRows, kCols, kDx, kDy);
}

double lowFactor(double k, double wl) { return std::sqrt(1 / (1 + std::pow(k * wl, 16))); }
double highFactor(double k, double wl) { return std::sqrt(1 - 1 / (1 + std::pow(k * wl, 16))); }

double worstDifference(const Grid& a, const Grid& b) {
  double worst = 0;
  for (std::size_t k = 0; k < a.z.size(); ++k) worst = std::max(worst, std::fabs(double(a.z[k]) - b.z[k]));
  return worst;
}

TEST(Analytic, EachOperationScalesEachWaveByItsFactor) {
  const double kx = 1 / kWaveX, ky = 1 / kWaveY;
  struct Row {
    Operation op;
    double fx, fy;  // the factors of the two waves
  };
  const Row rows[] = {
      {lowPass(4), lowFactor(kx, 4), lowFactor(ky, 4)},
      {lowPass(2.4), lowFactor(kx, 2.4), lowFactor(ky, 2.4)},
      {highPass(4), highFactor(kx, 4), highFactor(ky, 4)},
      {bandPass(8, 5), lowFactor(kx, 5) * highFactor(kx, 8), lowFactor(ky, 5) * highFactor(ky, 8)},
      {bandReject(5, 3), lowFactor(kx, 5) + highFactor(kx, 3), lowFactor(ky, 5) + highFactor(ky, 3)},
      {continuation(0.7), std::exp(-2 * kPi * 0.7 * kx), std::exp(-2 * kPi * 0.7 * ky)},
      {continuation(-0.3), std::exp(2 * kPi * 0.3 * kx), std::exp(2 * kPi * 0.3 * ky)},
      {derivative(2), std::pow(2 * kPi * kx, 2), std::pow(2 * kPi * ky, 2)},
      // Trends along Y (azimuth 0) are the wave along X; those along X (90) the wave along Y.
      {azimuth(-10, 10), 0, 1},
      {azimuth(80, 100), 1, 0},
  };
  const Grid input = twoWaves(1, 2);
  for (const Row& r : rows) {
    SCOPED_TRACE(brackwen::describe(r.op));
    const Grid got = filtered(input, {r.op}, true, false);
    EXPECT_LE(worstDifference(got, twoWaves(r.fx, 2 * r.fy)), 2e-5 * (1 + r.fx + 2 * r.fy));
  }
}

TEST(Analytic, GridUnitsAreIntervalsAndMapUnitsTheFilesSpacing) {
  // At 0.5 map units a node, 1 map unit up is 2 intervals up; a 4-unit
  // wavelength is 8 intervals.
  Grid g = sample(sphere(10, 12, 3, 100).field, 30, 26, 0.5, 0.5);
  EXPECT_LE(worstDifference(filtered(g, {continuation(1)}), filtered(g, {continuation(2)}, false)), 1e-6);
  EXPECT_LE(worstDifference(filtered(g, {lowPass(4)}), filtered(g, {lowPass(8)}, false)), 1e-6);
  EXPECT_LE(worstDifference(filtered(g, {derivative(1)}),
                            [&] {
                              Grid d = filtered(g, {derivative(1)}, false);
                              for (float& v : d.z) v *= 2;  // per map unit: twice per interval
                              return d;
                            }()),
            1e-5);
}

TEST(Analytic, ThePlaneComesBackOnlyAfterOperationsThatKeepTheMean) {
  const Grid plane = sample([](double x, double y, double) { return 50000 + 3 * x - 2 * y; }, 40, 52, 1, 1);
  struct Row {
    Operation op;
    bool kept;
  };
  const Row rows[] = {{lowPass(8), true},        {continuation(2), true}, {azimuth(20, 60), true},
                      {bandReject(12, 4), true}, {highPass(8), false},    {bandPass(12, 4), false},
                      {derivative(1), false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(brackwen::describe(r.op));
    const Grid got = filtered(plane, {r.op});
    Grid expected = plane;
    if (!r.kept) std::fill(expected.z.begin(), expected.z.end(), 0.0f);
    EXPECT_LE(worstDifference(got, expected), 0.02);  // 4-byte steps of 50000 are 0.004
  }
}

TEST(Analytic, BlanksAreFilledForTheTransformAndBlankAgainAfterIt) {
  const Body body = withGradient(sphere(20, 18, 4, 500), 0.1, 0.05);
  Grid g = sample(body.field, 36, 40, 1, 1);
  const Grid exact = sample(body.field, 36, 40, 1, 1, 1);
  // A hole near the anomaly and a blanked corner.
  for (int r = 14; r < 19; ++r)
    for (int c = 24; c < 28; ++c) g.at(r, c) = NAN;
  for (int r = 30; r < 36; ++r)
    for (int c = 0; c < 5; ++c) g.at(r, c) = NAN;
  const Grid got = filtered(g, {continuation(1)});
  float lo = exact.z[0], hi = lo;
  for (const float v : exact.z) lo = std::min(lo, v), hi = std::max(hi, v);
  for (std::size_t k = 0; k < g.size(); ++k) {
    ASSERT_EQ(std::isnan(got.z[k]), std::isnan(g.z[k])) << "node " << k;
    if (!std::isnan(got.z[k])) {
      EXPECT_NEAR(got.z[k], exact.z[k], 0.03 * (hi - lo)) << "node " << k;
    }
  }
  Grid blank = g;
  std::fill(blank.z.begin(), blank.z.end(), NAN);
  EXPECT_THROW(filtered(blank, {lowPass(4)}), brackwen::Error);
}

TEST(Analytic, DepthOfABuriedMassFromTheSlopeOfItsSpectrum) {
  // The power of a point mass at depth z falls as exp(-4 pi z k).
  constexpr double kDepth = 5;
  const Grid g = sample(sphere(64, 64, kDepth, 1e4).field, 128, 128, 1, 1);
  const brackwen::DepthFit fit = brackwen::fitDepth(brackwen::radialSpectrum(g), 0.03, 0.2);
  EXPECT_NEAR(fit.weighted.depth, kDepth, 0.05 * kDepth);
  EXPECT_LT(fit.weighted.sigma, 0.05 * kDepth);
  EXPECT_GT(fit.points, 10);
}

}  // namespace
}  // namespace bw::wbtest
