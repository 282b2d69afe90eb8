// Grids filtered in tiles through the program: the inside of the result as
// the whole grid's in every output format, blanks, georeferencing and
// description kept, and the refusals of --memory.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "brackwen/io.h"
#include "brackwen/tiles.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;

// Enough for the whole transform of the grids here; and so little that
// they are tiled.
constexpr const char* kWhole = "--memory 4G";
constexpr const char* kTiles = "--memory 74M";

class Tiled : public ::testing::Test {
 protected:
  void SetUp() override {
    Grid g = sample(withGradient(sphere(27000, 28000, 2500, 4e6), 0.002, -0.001).field, 600, 520, 100, 100);
    g.projection = "EPSG:32633";
    g.georeferenced = true;
    g.units = "nT";
    g.longName = "magnetic anomaly";
    g.history = "gridded";
    for (int r = 245; r < 270; ++r)  // across the corner of four tiles
      for (int c = 240; c < 275; ++c) g.at(r, c) = NAN;
    brackwen::writeGrid(g, dir.file("in.tif"), "GTiff");
  }

  int run(const std::string& args) { return runProgram(dir.path(), args, output); }

  testing::TempDir dir;
  std::string output;
};

// The RMS of the difference over the RMS of `whole`, `border` nodes inside,
// where both have values; and whether their blanks are the same.
double relativeRms(const Grid& got, const Grid& whole, int border) {
  double diff = 0, sum = 0;
  for (int r = border; r < whole.rows - border; ++r)
    for (int c = border; c < whole.cols - border; ++c) {
      if (std::isnan(whole.at(r, c)) || std::isnan(got.at(r, c))) continue;
      const double d = got.at(r, c) - whole.at(r, c);
      diff += d * d;
      sum += double(whole.at(r, c)) * whole.at(r, c);
    }
  return std::sqrt(diff / sum);
}

// The history before the command that wrote the file (whose output names differ).
std::string olderHistory(const Grid& g) {
  const std::size_t line = g.history.find('\n');
  return line == std::string::npos ? std::string() : g.history.substr(line + 1);
}

TEST_F(Tiled, GivesTheWholeGridsInsideInEveryFormat) {
  const char* outputs[] = {"out.tif", "out.nc", "out.grd", "out.ers"};
  for (const char* out : outputs) {
    const std::string ops = " --lowpass 1500 --quiet ";
    ASSERT_EQ(run(std::string("filter in.tif whole-") + out + ops + kWhole), 0) << output;
    ASSERT_EQ(run(std::string("filter in.tif ") + out + ops + kTiles), 0) << output;
    const Grid whole = brackwen::readGrid(dir.file(std::string("whole-") + out));
    const Grid tiled = brackwen::readGrid(dir.file(out));
    ASSERT_EQ(tiled.rows, whole.rows) << out;
    ASSERT_EQ(tiled.cols, whole.cols) << out;
    EXPECT_DOUBLE_EQ(tiled.xlo, whole.xlo) << out;
    EXPECT_DOUBLE_EQ(tiled.ylo, whole.ylo) << out;
    EXPECT_DOUBLE_EQ(tiled.dx, whole.dx) << out;
    EXPECT_EQ(tiled.projection, whole.projection) << out;
    EXPECT_EQ(tiled.units, whole.units) << out;
    EXPECT_EQ(tiled.longName, whole.longName) << out;
    EXPECT_EQ(olderHistory(tiled), olderHistory(whole)) << out;
    for (std::size_t k = 0; k < whole.z.size(); ++k)
      ASSERT_EQ(std::isnan(tiled.z[k]), std::isnan(whole.z[k])) << out << " node " << k;
    EXPECT_LT(relativeRms(tiled, whole, 60), 1e-3) << out;
  }
  // Unless --quiet, the program says how it tiles the grid.
  ASSERT_EQ(run(std::string("filter in.tif out.tif --lowpass 1500 ") + kTiles), 0) << output;
  EXPECT_NE(output.find("in.tif, 520 x 600 nodes: 9 tiles of 256 x 256, each read with 60 x 60 nodes of overlap"),
            std::string::npos)
      << output;
  // Nothing staged is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// The text of `ncdump ARGS FILE` in the test's folder without the history,
// which names each file, the name of the file, and the GeoTIFF's own item
// that the copy of the tiles carries.
std::string dumped(const std::string& folder, const std::string& args, const std::string& file) {
  const std::string line = "cd '" + folder + "' && ncdump " + args + " " + file +
                           " | grep -v -e history -e gridded -e '^netcdf ' -e GDAL_AREA_OR_POINT";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) out.append(buffer.data(), n);
  return out;
}

// A whole grid's netCDF file is written in one go from the header GDAL
// gives its first row and column; a tiled one is copied by GDAL from the
// tiles' GeoTIFF and then finished: both the same but for the values.
TEST_F(Tiled, NetcdfWrittenWholeOrFromTilesAlike) {
  if (std::system("command -v ncdump >/dev/null 2>&1") != 0) GTEST_SKIP() << "ncdump is not installed";
  ASSERT_EQ(run(std::string("filter in.tif whole.nc --lowpass 1500 --quiet ") + kWhole), 0) << output;
  ASSERT_EQ(run(std::string("filter in.tif tiled.nc --lowpass 1500 --quiet ") + kTiles), 0) << output;
  const std::string header = dumped(dir.path(), "-h", "whole.nc");
  EXPECT_NE(header.find("double x(x)"), std::string::npos) << header;
  EXPECT_NE(header.find("z:actual_range = "), std::string::npos) << header;
  EXPECT_EQ(dumped(dir.path(), "-h", "tiled.nc"), header);
  const std::string axes = dumped(dir.path(), "-v x,y", "whole.nc");
  EXPECT_NE(axes.find(" x = 0, 100, 200,"), std::string::npos) << axes;
  EXPECT_NE(axes.find(" y = 0, 100, 200,"), std::string::npos) << axes;
  EXPECT_EQ(dumped(dir.path(), "-v x,y", "tiled.nc"), axes);
}

TEST_F(Tiled, RefusesAMemoryThatHoldsNoTile) {
  struct Row {
    std::string args;
    int status;
    std::string message;
  };
  const Row rows[] = {
      {"filter in.tif out.tif --lowpass 20000 --memory 70M", 2,
       "of memory cannot hold one tile with its overlap of 800 rows and 800 columns"},
      {"filter in.tif out.tif --lowpass 1500 --memory lots", 2, "--memory: 'lots' is not an amount of memory"},
      {"filter in.tif out.tif --lowpass 1500 --memory 0", 2, "--memory: '0' is not an amount of memory"},
      {"filter in.tif out.tif --lowpass 1500 --memory -5G", 2, "--memory: '-5G' is not an amount of memory"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(run(r.args), r.status) << r.args << "\n" << output;
    EXPECT_NE(output.find(r.message), std::string::npos) << r.args << "\n" << output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.tif"))) << r.args;
  }
}

TEST_F(Tiled, AGeographicGridIsNotTiled) {
  Grid g = brackwen::readGrid(dir.file("in.tif"));
  g.projection.clear();
  g.xlo = 10, g.ylo = 50, g.dx = g.dy = 0.001;
  g.crs = brackwen::CrsKind::Geographic;
  g.coordinateUnit = "degree";
  brackwen::writeGrid(g, dir.file("lonlat.nc"), "netCDF");
  EXPECT_EQ(run("filter lonlat.nc out.nc --lowpass 1500 --memory 74M"), 2) << output;
  EXPECT_NE(output.find("geographic grid"), std::string::npos) << output;
  EXPECT_EQ(run("filter in.tif out.nc --lowpass 1500 --geographic --memory 74M"), 2) << output;
  EXPECT_NE(output.find("does not fit the memory in one transform"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.nc")));
}

TEST_F(Tiled, AWholeGridOfBlanksIsRefused) {
  Grid g = brackwen::readGrid(dir.file("in.tif"));
  for (float& v : g.z) v = NAN;
  brackwen::writeGrid(g, dir.file("blank.tif"), "GTiff");
  EXPECT_EQ(run("filter blank.tif out.tif --lowpass 1500 --memory 74M"), 1) << output;
  EXPECT_NE(output.find("every node of the grid is blank"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.tif")));
}

}  // namespace
}  // namespace bw::wbtest
