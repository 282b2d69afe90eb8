// The radial power spectrum against fields whose spectra are known: white
// noise is flat, and ensembles of point masses at one depth fall as
// exp(-4 pi z k), so that the fitted depth and its error can be checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "brackwen/spectrum.h"
#include "tests/workbench/fields.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;

Grid whiteNoise(int rows, int cols, double dx, double dy, unsigned seed) {
  Grid g;
  g.rows = rows, g.cols = cols, g.dx = dx, g.dy = dy;
  std::mt19937 rng(seed);
  std::normal_distribution<float> noise(100.0f, 2.0f);
  g.z.resize(g.size());
  for (float& v : g.z) v = noise(rng);
  return g;
}

// `count` point masses at `depth` below random places of a rows x rows grid
// of unit spacing, of random masses, over a regional slope.
Grid ensemble(int rows, int count, double depth, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> place(0, rows - 1), mass(0.5, 1.5);
  struct Source {
    double x, y, m;
  };
  std::vector<Source> sources;
  sources.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) sources.push_back({place(rng), place(rng), mass(rng)});
  return sample(
      [&](double x, double y, double) {
        double s = 0.01 * x - 0.02 * y;
        for (const Source& p : sources) {
          const double r2 = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + depth * depth;
          s += p.m * depth / (r2 * std::sqrt(r2));
        }
        return s;
      },
      rows, rows, 1, 1);
}

TEST(Spectrum, WhiteNoiseIsFlatAtItsVarianceOnTheGridsOwnRings) {
  struct Row {
    int rows, cols;
    double dx, dy;
  };
  for (const Row& r : {Row{256, 256, 1, 1}, Row{200, 300, 0.5, 2}}) {
    SCOPED_TRACE(testing::Message() << r.rows << " x " << r.cols << " at " << r.dx << ", " << r.dy);
    const auto bins = brackwen::radialSpectrum(whiteNoise(r.rows, r.cols, r.dx, r.dy, 7));
    const double step = std::max(1 / (r.rows * r.dy), 1 / (r.cols * r.dx));
    EXPECT_NEAR(bins.front().k, step, 0.5 * step);
    EXPECT_NEAR(bins[1].k - bins[0].k, step, 0.2 * step);
    EXPECT_NEAR(bins.back().k, std::min(0.5 / r.dx, 0.5 / r.dy), step);
    // The lowest and the highest fifth of the rings, and the level: the
    // variance (4) spread over the grid's nodes.
    const std::size_t fifth = bins.size() / 5;
    double low = 0, high = 0;
    for (std::size_t k = 0; k < fifth; ++k) low += bins[k].power, high += bins[bins.size() - 1 - k].power;
    EXPECT_GT(low / high, 0.67);
    EXPECT_LT(low / high, 1.5);
    EXPECT_NEAR(high / fifth, 4.0 / (r.rows * r.cols), 0.1 * 4.0 / (r.rows * r.cols));
  }
}

TEST(Spectrum, DepthsOfPointSourceEnsemblesWithAnHonestError) {
  struct Row {
    double depth, k1, k2;  // km, and the mid-band fitted in cycles per km
  };
  constexpr int kSeeds = 8;
  for (const Row& r : {Row{1, 0.05, 0.3}, Row{3, 0.02, 0.25}}) {
    SCOPED_TRACE(testing::Message() << "sources at " << r.depth << " km");
    double squares = 0, sigmas = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      const brackwen::DepthFit f =
          brackwen::fitDepth(brackwen::radialSpectrum(ensemble(256, 400, r.depth, seed)), r.k1, r.k2);
      EXPECT_NEAR(f.weighted.depth, r.depth, 0.04 * r.depth);
      EXPECT_NEAR(f.plain.depth, r.depth, 0.04 * r.depth);
      EXPECT_NEAR(f.weighted.depth, r.depth, 3 * f.weighted.sigma);
      squares += (f.weighted.depth - r.depth) * (f.weighted.depth - r.depth);
      sigmas += f.weighted.sigma;
    }
    // The quoted error is the size of the real one: neither smaller nor
    // much larger than the scatter of the estimates.
    const double rms = std::sqrt(squares / kSeeds), quoted = sigmas / kSeeds;
    EXPECT_GT(quoted, 0.8 * rms);
    EXPECT_LT(quoted, 3 * rms);
  }
}

TEST(Spectrum, StraightSegmentsFindEachEnsemblesDepth) {
  const Grid shallow = ensemble(256, 400, 1, 101), deep = ensemble(256, 400, 3, 1);
  Grid both = deep;  // the deep sources ten times as massive: they rule the long wavelengths
  for (std::size_t k = 0; k < both.z.size(); ++k) both.z[k] = 10 * deep.z[k] + shallow.z[k];
  struct Row {
    const char* name;
    const Grid& grid;
    double first, tolerance;  // the depth of the first segment (km) and how near
    bool shallowToo;          // a later segment at 1 km
  };
  for (const Row& r : {Row{"1 km", shallow, 1, 0.04, false}, Row{"3 km", deep, 3, 0.04, false},
                       Row{"3 km over 1 km", both, 3, 0.1, true}}) {
    SCOPED_TRACE(r.name);
    const std::vector<brackwen::DepthFit> segments = brackwen::depthSegments(brackwen::radialSpectrum(r.grid));
    ASSERT_GE(segments.size(), 1u);
    EXPECT_LE(segments.size(), 4u);
    EXPECT_NEAR(segments.front().weighted.depth, r.first, r.tolerance * r.first);
    EXPECT_GT(segments.front().points, 30);
    for (std::size_t k = 1; k < segments.size(); ++k) EXPECT_GT(segments[k].k1, segments[k - 1].k2);
    if (r.shallowToo) {
      EXPECT_TRUE(std::any_of(segments.begin() + 1, segments.end(),
                              [](const brackwen::DepthFit& f) { return std::fabs(f.weighted.depth - 1) < 0.04; }));
    }
  }
}

}  // namespace
}  // namespace bw::wbtest
