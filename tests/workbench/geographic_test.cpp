// Geographic grids: point masses under a longitude/latitude grid, their
// field sampled at each node's own place on the earth, continued up by the
// library on its flat earth and compared with the exact field above; the
// same field continued by GMT's grdfft -fg; the flat earth's figures; and
// the refusal of wavelengths that a grid cannot resolve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "brackwen/facts.h"
#include "brackwen/geo.h"
#include "brackwen/io.h"
#include "brackwen/spectrum.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::CrsKind;

double radians(double d) { return d * std::numbers::pi / 180; }

struct Mass {
  double lon, lat, depth, m;  // degrees, degrees, metres
};

struct GeoCase {
  const char* name;
  double lon0, lat0, dlon, dlat;  // south-west node and spacing, degrees
  int rows, cols;
  std::vector<Mass> masses;
};

std::vector<GeoCase> geoCases() {
  return {
      {"one mass at 55 N", 5, 54.5, 0.02, 0.01, 128, 96, {{5.95, 55.14, 6000, 1e9}}},
      {"two masses at 55 N", 5, 54.5, 0.02, 0.01, 128, 96, {{5.7, 54.9, 5000, 1e9}, {6.3, 55.4, 8000, -2e9}}},
      {"one mass at 30 S", -70, -30.6, 0.01, 0.01, 120, 120, {{-69.4, -30.0, 5000, 1e9}}},
  };
}

// The vertical attraction of the masses at (lon, lat), `up` metres above
// the surface, with distances measured on the earth at the node's own
// latitude (not the grid's middle one).
double field(const GeoCase& c, double lon, double lat, double up) {
  double s = 0;
  for (const Mass& m : c.masses) {
    const double x = brackwen::kEarthRadius * std::cos(radians(0.5 * (lat + m.lat))) * radians(lon - m.lon);
    const double y = brackwen::kEarthRadius * radians(lat - m.lat), z = m.depth + up;
    s += m.m * z / std::pow(x * x + y * y + z * z, 1.5);
  }
  return s;
}

Grid sampleGeographic(const GeoCase& c, double up) {
  Grid g;
  g.rows = c.rows;
  g.cols = c.cols;
  g.xlo = c.lon0;
  g.ylo = c.lat0;
  g.dx = c.dlon;
  g.dy = c.dlat;
  g.crs = CrsKind::Geographic;
  g.coordinateUnit = "degree";
  g.z.resize(g.size());
  for (int r = 0; r < g.rows; ++r)
    for (int col = 0; col < g.cols; ++col)
      g.at(r, col) = static_cast<float>(field(c, c.lon0 + col * c.dlon, c.lat0 + r * c.dlat, up));
  return g;
}

// RMS over the interior of (got - exact), as a fraction of the RMS of the
// continuation's effect (exact - original) there.
double relativeError(const Grid& got, const Grid& exact, const Grid& original, int border) {
  double err = 0, effect = 0;
  for (int r = border; r < exact.rows - border; ++r)
    for (int c = border; c < exact.cols - border; ++c) {
      const double e = got.at(r, c) - exact.at(r, c), d = exact.at(r, c) - original.at(r, c);
      err += e * e;
      effect += d * d;
    }
  return std::sqrt(err / effect);
}

constexpr double kUp = 2000;
constexpr int kBorder = 12;

TEST(Geographic, ContinuationOfMassesUnderALonLatGrid) {
  for (const GeoCase& c : geoCases()) {
    SCOPED_TRACE(c.name);
    const Grid data = sampleGeographic(c, 0), up = sampleGeographic(c, kUp);
    const double ours = relativeError(filtered(data, {continuation(kUp)}), up, data, kBorder);
    std::printf("%-22s continued 2 km: interior error %.2f %% of the effect\n", c.name, 100 * ours);
    EXPECT_LE(ours, 0.03);
    // The same grid taken in degrees, as before, would be continued by 2000
    // degrees, which leaves nothing of it: refused.
    Grid degrees = data;
    degrees.crs = CrsKind::None;
    EXPECT_THROW(filtered(degrees, {continuation(kUp)}), brackwen::Error);
  }
}

TEST(Geographic, AgreesWithGmtGrdfft) {
  if (std::system("command -v gmt >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmt is not installed (Debian package gmt)";
  testing::TempDir dir;
  for (const GeoCase& c : geoCases()) {
    SCOPED_TRACE(c.name);
    Grid data = sampleGeographic(c, 0);
    const Grid up = sampleGeographic(c, kUp);
    brackwen::writeGrid(data, dir.file("g.nc"), "netCDF");
    std::string out;
    ASSERT_EQ(runProgram(dir.path(), "filter g.nc ours.nc --continue 2000 --quiet", out), 0) << out;
    const std::string gmt = "cd " + dir.path() + " && gmt grdfft g.nc -fg -C2000 -Ggmt.nc 2>&1";
    ASSERT_EQ(std::system(gmt.c_str()), 0) << gmt;
    const Grid original = sampleGeographic(c, 0);
    const Grid ours = brackwen::readGrid(dir.file("ours.nc"));
    Grid theirs = brackwen::readGrid(dir.file("gmt.nc"));
    // GMT leaves out the mean it removes; continuation keeps the mean.
    double mean = 0, theirsMean = 0;
    for (std::size_t k = 0; k < original.size(); ++k) mean += original.z[k], theirsMean += theirs.z[k];
    for (float& v : theirs.z) v += static_cast<float>((mean - theirsMean) / static_cast<double>(original.size()));
    const double apart = relativeError(ours, theirs, original, kBorder);
    std::printf("%-22s ours against gmt grdfft -fg: %.2f %% of the effect (exact: ours %.2f %%, gmt %.2f %%)\n", c.name,
                100 * apart, 100 * relativeError(ours, up, original, kBorder),
                100 * relativeError(theirs, up, original, kBorder));
    EXPECT_LE(apart, 0.10);
  }
}

TEST(Geographic, SpectrumInCyclesPerMetreAndDepthInMetres) {
  const GeoCase c = geoCases().front();
  const Grid data = sampleGeographic(c, 0);
  const std::vector<brackwen::SpectrumBin> bins = brackwen::radialSpectrum(data);
  const brackwen::FlatEarth e = brackwen::flatEarth(data);
  ASSERT_FALSE(bins.empty());
  EXPECT_LE(bins.back().k, 0.5 / e.dy);
  EXPECT_GT(bins.back().k, 0.4 / e.dy);
  // A point mass 6 km down: ln P falls as -4 pi 6000 k.
  const brackwen::DepthFit fit = brackwen::fitDepth(bins, 2e-5, 1e-4);
  std::printf("a mass 6000 m down: depth from the spectrum %.0f +- %.0f m\n", fit.plain.depth, fit.plain.sigma);
  EXPECT_NEAR(fit.plain.depth, 6000, 300);
  EXPECT_NEAR(fit.weighted.depth, 6000, 300);
}

TEST(Geographic, FlatEarthAndItsStretch) {
  struct Row {
    double south, north, step;
    double dx, dy, spread;  // metres, metres, fraction
  };
  // 2 minutes at 55.25 N; 10 degrees of latitude each side of the equator
  // and from 50 to 60.5 N.
  const Row rows[] = {
      {55.0, 55.5, 2.0 / 60, 2113, 3706, 0.0125},
      {-10, 10, 0.5, 55597, 55597, 0.0152},
      {50, 60.5, 2.0 / 60, 2113, 3706, 0.234},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.south);
    Grid g;
    g.ylo = r.south;
    g.dx = g.dy = r.step;
    g.rows = static_cast<int>(std::lround((r.north - r.south) / r.step)) + 1;
    g.cols = 10;
    g.ylo = r.south + 0.5 * ((r.north - r.south) - (g.rows - 1) * r.step);
    const brackwen::FlatEarth e = brackwen::flatEarth(g);
    EXPECT_NEAR(e.dx, r.dx, 1);
    EXPECT_NEAR(e.dy, r.dy, 1);
    EXPECT_NEAR(e.spread, r.spread, 0.002);
  }
  Grid polar;
  polar.rows = polar.cols = 10;
  polar.ylo = 85;
  polar.dy = 1;
  EXPECT_THROW(brackwen::flatEarth(polar), brackwen::Error);
}

TEST(Geographic, WavelengthsBelowTwoCellsAreRefused) {
  struct Row {
    const char* name;
    brackwen::Operation op;
    bool geographic;
    bool refused;
  };
  // Cells of 1 by 2 map units; at 60 N, 0.01 degree cells are 556 by 1112 m.
  const Row rows[] = {
      {"low-pass 1.9", lowPass(1.9), false, true},         {"low-pass 2", lowPass(2), false, false},
      {"high-pass 1", highPass(1), false, true},           {"band-pass 8,1", bandPass(8, 1), false, true},
      {"band-reject 8,3", bandReject(8, 3), false, false}, {"continuation 0.1", continuation(0.1), false, false},
      {"low-pass 1000 m", lowPass(1000), true, true},      {"low-pass 1200 m", lowPass(1200), true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Grid g = sample(sphere(8, 16, 3, 10).field, 32, 16, 1, 2);
    if (r.geographic) {
      g.crs = CrsKind::Geographic;
      g.xlo = 10, g.ylo = 59.84, g.dx = 0.01, g.dy = 0.01;
    }
    try {
      filtered(g, {r.op});
      EXPECT_FALSE(r.refused);
    } catch (const brackwen::Error& e) {
      EXPECT_TRUE(r.refused) << e.what();
      EXPECT_EQ(e.code(), brackwen::ErrorCode::InvalidArgument);
      EXPECT_NE(std::string(e.what()).find(r.geographic ? "resolves is 1112" : "resolves is 2"), std::string::npos)
          << e.what();
    }
  }
}

TEST(Geographic, DownwardContinuationTellsItsGainAtTheShortestWavelengthInMetres) {
  // At 60 N, 0.01 degree cells are 556 by 1112 m: the shortest wavelength is 1112 m.
  Grid g = sample(sphere(8, 16, 3, 10).field, 32, 16, 1, 2);
  g.crs = CrsKind::Geographic;
  g.xlo = 10, g.ylo = 59.84, g.dx = 0.01, g.dy = 0.01;
  testing::TempDir dir;
  brackwen::writeGrid(g, dir.file("g.nc"), "netCDF");
  std::string out;
  ASSERT_EQ(runProgram(dir.path(), "filter g.nc down.nc --continue -100", out), 0) << out;
  EXPECT_NE(out.find("shortest wavelength of the grid (1112"), std::string::npos) << out;
}

}  // namespace
}  // namespace bw::wbtest
