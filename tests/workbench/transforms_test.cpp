// The transforms of potential fields against closed forms: reduction to the
// pole of dipoles, first horizontal derivatives and the magnitudes made
// from them for point masses, the Gaussian pair's response, and damped
// downward continuation of noisy data.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <random>

#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Direction;
using brackwen::Grid;
using brackwen::Operation;
using brackwen::OpKind;

constexpr double kPi = std::numbers::pi;

// Dipoles of either sign at several depths on a 128 x 112 grid of spacing 1.
const std::vector<Dipole> kDipoles = {{50, 60, 7, 4000}, {80, 45, 9, -2500}, {66, 80, 6, 1500}};
constexpr int kRows = 112, kCols = 128;

TEST(Transforms, ReductionToThePoleGivesTheDipolesAtThePole) {
  struct Row {
    Dip field, magnetization;
    double worst;  // RMS inside, as a fraction of the range
  };
  const Row rows[] = {
      {{60, 20}, {60, 20}, 0.02},
      {{60, 20}, {30, -50}, 0.03},     // remanent
      {{-45, 170}, {-45, 170}, 0.02},  // southern hemisphere
  };
  const Grid pole = sample(dipoles(kDipoles, {90, 0}, {90, 0}), kRows, kCols, 1, 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "field " << r.field.inc << "," << r.field.dec << " magnetization "
                                    << r.magnetization.inc << "," << r.magnetization.dec);
    const Grid data = sample(dipoles(kDipoles, r.field, r.magnetization), kRows, kCols, 1, 1);
    const Grid got =
        filtered(data, {reductionToPole({r.field.inc, r.field.dec}, {r.magnetization.inc, r.magnetization.dec})});
    const double e = errors(got, pole, 16).inside;
    std::printf("reduction to the pole %g,%g magnetization %g,%g: error %.3g\n", r.field.inc, r.field.dec,
                r.magnetization.inc, r.magnetization.dec, e);
    EXPECT_LE(e, r.worst);
  }
}

TEST(Transforms, ReductionToThePoleAtLowInclinationStaysBounded) {
  const Grid pole = sample(dipoles(kDipoles, {90, 0}, {90, 0}), kRows, kCols, 1, 1);
  float top = 0;
  for (const float v : pole.z) top = std::max(top, std::fabs(v));
  for (const double inc : {0.0, 3.0, -12.0}) {
    SCOPED_TRACE(inc);
    const Grid data = sample(dipoles(kDipoles, {inc, 25}, {inc, 25}), kRows, kCols, 1, 1);
    const Grid got = filtered(data, {reductionToPole({inc, 25}, {inc, 25})});
    for (const float v : got.z) {
      ASSERT_TRUE(std::isfinite(v));
      // The amplitude held at 20 degrees gains at most 1 / sin^2 20 over the data.
      ASSERT_LE(std::fabs(v), 10 * top);
    }
  }
}

// Point masses, one with a regional plane, whose slope is part of the
// horizontal derivatives.
std::vector<Body> masses() { return {sphere(60, 50, 8, 5000), withGradient(sphere(40, 70, 10, 8000), 0.3, -0.2)}; }

Grid grid(const Field& f) { return sample(f, kRows, kCols, 1, 1); }

TEST(Transforms, HorizontalDerivativesAndMagnitudesOfPointMasses) {
  auto both = [](const Field& a, const Field& b) {
    return [=](double x, double y, double up) { return std::hypot(a(x, y, up), b(x, y, up)); };
  };
  struct Row {
    OpKind kind;
    double worst;  // RMS inside, as a fraction of the range
  };
  const Row rows[] = {{OpKind::DerivativeX, 0.005},
                      {OpKind::DerivativeY, 0.005},
                      {OpKind::HorizontalGradient, 0.01},
                      {OpKind::AnalyticSignal, 0.02}};
  for (const Body& body : masses()) {
    const Field exact[] = {body.east, body.north, both(body.east, body.north), [=](double x, double y, double up) {
                             return std::hypot(body.east(x, y, up), body.north(x, y, up), body.derivative(x, y, up));
                           }};
    const Grid data = grid(body.field);
    for (std::size_t k = 0; k < std::size(rows); ++k) {
      const Operation op = operation(rows[k].kind);
      SCOPED_TRACE(body.name + ", " + brackwen::describe(op));
      const double e = errors(filtered(data, {op}), grid(exact[k]), 12).inside;
      std::printf("%s, %s: error %.3g\n", body.name.c_str(), brackwen::describe(op).c_str(), e);
      EXPECT_LE(e, rows[k].worst);
    }
  }
}

TEST(Transforms, TiltWhereTheSignalIsStrong) {
  for (const Body& body : masses()) {
    SCOPED_TRACE(body.name);
    const Grid got = filtered(grid(body.field), {operation(OpKind::Tilt)});
    const Grid signal = filtered(grid(body.field), {operation(OpKind::AnalyticSignal)});
    float strongest = 0;
    for (const float v : signal.z) strongest = std::max(strongest, v);
    double worst = 0;
    for (int r = 12; r < kRows - 12; ++r)
      for (int c = 12; c < kCols - 12; ++c) {
        if (signal.at(r, c) < 0.1 * strongest) continue;
        const double x = c, y = r;
        const double exact =
            std::atan2(body.derivative(x, y, 0), std::hypot(body.east(x, y, 0), body.north(x, y, 0))) * 180 / kPi;
        worst = std::max(worst, std::fabs(got.at(r, c) - exact));
      }
    std::printf("%s, tilt: worst %.3g degrees\n", body.name.c_str(), worst);
    EXPECT_LE(worst, 2.0);
  }
}

// The response of a filtered spike at `cycles` across the grid along X:
// the output's transform there, the spike's phase taken out.
double responseAlongX(const Grid& out, int spikeColumn, int cycles) {
  std::complex<double> sum = 0;
  for (int r = 0; r < out.rows; ++r)
    for (int c = 0; c < out.cols; ++c)
      sum += static_cast<double>(out.at(r, c)) * std::polar(1.0, -2 * kPi * cycles * (c - spikeColumn) / out.cols);
  return sum.real();
}

TEST(Transforms, GaussianPairHalfAtItsWavelengthAndSumsToTheInput) {
  constexpr int kSize = 64;
  constexpr double kWave = 8;  // 8 cycles across the grid; twice as long is 4
  Grid spike = sample([](double, double, double) { return 0.0; }, kSize, kSize, 1, 1);
  spike.at(30, 33) = 1;
  const double atDouble = std::exp(-std::log(2.0) / 4);
  struct Row {
    OpKind kind;
    double atWave, atTwice;
  };
  for (const Row& r : {Row{OpKind::GaussianLowPass, 0.5, atDouble}, Row{OpKind::GaussianHighPass, 0.5, 1 - atDouble}}) {
    const Grid got = filtered(spike, {operation(r.kind, kWave)}, true, false);
    SCOPED_TRACE(brackwen::describe(operation(r.kind, kWave)));
    EXPECT_NEAR(responseAlongX(got, 33, 8), r.atWave, 0.01);
    EXPECT_NEAR(responseAlongX(got, 33, 4), r.atTwice, 0.01);
  }
  // With the edge treatment too, the two parts of a field add up to it.
  const Grid field = grid(withGradient(sphere(60, 50, 8, 5000), 0.3, -0.2).field);
  const Grid low = filtered(field, {operation(OpKind::GaussianLowPass, 12)});
  const Grid high = filtered(field, {operation(OpKind::GaussianHighPass, 12)});
  for (std::size_t k = 0; k < field.size(); ++k) ASSERT_NEAR(low.z[k] + high.z[k], field.z[k], 1e-4) << k;
}

TEST(Transforms, DampedDownwardContinuationOfNoisyData) {
  // In km: masses 2 to 3 km below the reference level, observed 1 km above
  // it on a 250 m grid, with noise of 0.5 % of the field's range.
  const Field f = [a = sphere(14, 12, 2.5, 50).field, b = sphere(20, 17, 2, -30).field](double x, double y, double up) {
    return a(x, y, up) + b(x, y, up);
  };
  Grid observed = sample(f, kRows, kCols, 0.25, 0.25, 1);
  const Grid truth = sample(f, kRows, kCols, 0.25, 0.25, 0);
  const auto [lo, hi] = std::minmax_element(observed.z.begin(), observed.z.end());
  std::mt19937 random(22);
  std::normal_distribution<double> noise(0, 0.005 * (*hi - *lo));
  for (float& v : observed.z) v += static_cast<float>(noise(random));
  const double damped = errors(filtered(observed, {operation(OpKind::Continue, -1, 1e-3)}), truth, 12).inside;
  const double plain = errors(filtered(observed, {operation(OpKind::Continue, -1)}), truth, 12).inside;
  std::printf("damped downward continuation: error %.3g, plain %.3g\n", damped, plain);
  EXPECT_LE(damped, 0.10);
  EXPECT_LE(5 * damped, plain);
}

TEST(Transforms, MagnitudesEndTheChain) {
  Grid g = grid(sphere(60, 50, 8, 5000).field);
  EXPECT_THROW(brackwen::filterGrid(g, {operation(OpKind::Tilt), operation(OpKind::LowPass, 4)}, {}), brackwen::Error);
}

}  // namespace
}  // namespace bw::wbtest
