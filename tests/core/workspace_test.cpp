// The transform filtered strip by strip gives the bits of the forward
// transform, the factors over the whole spectrum and the inverse, whatever
// the shape and the threads: blocks of rows of unequal counts, a last strip
// of columns narrower than the others, one thread or several.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>

#include "core/workspace.h"

namespace bw::coretest {
namespace {

using brackwen::Workspace;

void load(Workspace& ws) {
  for (long r = 0; r < ws.rows(); ++r)
    for (long c = 0; c < ws.cols(); ++c)
      ws.row(r)[c] = std::sin(0.31 * static_cast<double>(r)) * std::cos(0.17 * static_cast<double>(c)) +
                     0.01 * static_cast<double>((r * 7 + c * 13) % 23);
}

// A complex factor that differs at every element, FFTW's scale divided out.
std::complex<double> factorAt(const Workspace& ws, long a, long b) {
  const double scale = 1 / (static_cast<double>(ws.rows()) * static_cast<double>(ws.cols()));
  return scale * std::complex<double>(1 / (1 + 0.01 * static_cast<double>(a + b)), 0.001 * static_cast<double>(a - b));
}

void multiply(Workspace& ws, long a0, long a1, long c0, long c1) {
  for (long a = a0; a < a1; ++a)
    for (long b = c0; b < c1; ++b) ws.spectrumRow(a)[b] *= factorAt(ws, a, b);
}

TEST(Workspace, FilterGivesTheBitsOfForwardFactorsInverse) {
  struct Case {
    long rows, cols;
    int threads;
  };
  for (const Case c : {Case{48, 64, 1}, Case{37, 51, 1}, Case{601, 610, 7}, Case{512, 1030, 3}, Case{700, 333, 13}}) {
    Workspace passes(c.rows, c.cols, c.threads), fused(c.rows, c.cols, c.threads);
    load(passes);
    load(fused);
    passes.forward();
    multiply(passes, 0, passes.rows(), 0, passes.halfCols());
    passes.inverse();
    fused.filter([&](long c0, long c1) { multiply(fused, 0, fused.rows(), c0, c1); });
    long differ = 0;
    for (long r = 0; r < c.rows; ++r)
      differ += std::memcmp(passes.row(r), fused.row(r), static_cast<std::size_t>(c.cols) * sizeof(double)) != 0;
    EXPECT_EQ(differ, 0) << c.rows << " x " << c.cols << " on " << fused.threads() << " threads";
  }
}

// With the scale alone as the factor, the filter gives back the values.
TEST(Workspace, FilterByTheScaleGivesBackTheValues) {
  Workspace ws(601, 610, 7), original(601, 610, 1);
  load(ws);
  load(original);
  const double scale = 1 / (601.0 * 610.0);
  ws.filter([&](long c0, long c1) {
    for (long a = 0; a < ws.rows(); ++a)
      for (long b = c0; b < c1; ++b) ws.spectrumRow(a)[b] *= scale;
  });
  double worst = 0;
  for (long r = 0; r < ws.rows(); ++r)
    for (long c = 0; c < ws.cols(); ++c) worst = std::max(worst, std::fabs(ws.row(r)[c] - original.row(r)[c]));
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace bw::coretest
