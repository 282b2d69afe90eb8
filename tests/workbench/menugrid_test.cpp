// brackwen menugrid: block means that keep a plane exactly, blanks passed
// over, the refusals; and the whole verb on a grid larger than the menu's,
// whose output N then reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "tests/support/session.h"
#include "tests/workbench/support.h"
#include "workbench/blockmean.h"

namespace bw::wbtest {
namespace {

using brackwen::Error;
using brackwen::ErrorCode;
using brackwen::Grid;
using brackwen::cli::blockMean;
using brackwen::cli::BlockMean;
using brackwen::cli::Region;

// z = 3 + 0.02 x - 0.05 y on rows x cols nodes from (x0, y0), spacing dx, dy.
double plane(double x, double y) { return 3 + 0.02 * x - 0.05 * y; }

Grid planeGrid(int rows, int cols, double x0, double y0, double dx, double dy) {
  Grid g;
  g.rows = rows, g.cols = cols, g.xlo = x0, g.ylo = y0, g.dx = dx, g.dy = dy;
  g.z.resize(g.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g.at(r, c) = static_cast<float>(plane(x0 + c * dx, y0 + r * dy));
  return g;
}

// A block mean of a plane is the plane at the block's centre where the
// blocks are whole cells; where a block takes cells in part, their nodes
// stand off the part taken, by less than a quarter of a cell on the whole
// (a tenth of the plane's change across one cell here).
TEST(BlockMean, KeepsAPlaneAtTheBlocksCentres) {
  struct Case {
    const char* what;
    int rows, cols, size;
    std::optional<Region> region;
    int regionRows, regionCols;
    double dx, dy;     // of the output
    double tolerance;  // of the plane at the centres
  };
  // clang-format off
  const Case cases[] = {
      {"whole blocks",       128, 256, 64, std::nullopt,               128, 256, 8,      4,      1e-4},
      {"blocks in part",     250, 300, 64, std::nullopt,               250, 300, 9.375,  7.8125, 0.025},
      {"menu size already",   64,  64, 64, std::nullopt,                64,  64, 2,      2,      1e-4},
      {"smallest",             9,   5,  4, std::nullopt,                 9,   5, 2.5,    4.5,    0.025},
      {"a region",           100, 120, 16, Region{40, 140, 20, 120},    50,  51, 6.375,  6.25,   0.025},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Grid g = planeGrid(c.rows, c.cols, -10, 5, 2, 2);
    const BlockMean b = blockMean(g, c.size, c.region);
    EXPECT_EQ(b.regionRows, c.regionRows);
    EXPECT_EQ(b.regionCols, c.regionCols);
    ASSERT_EQ(b.grid.rows, c.size);
    ASSERT_EQ(b.grid.cols, c.size);
    EXPECT_DOUBLE_EQ(b.grid.dx, c.dx);
    EXPECT_DOUBLE_EQ(b.grid.dy, c.dy);
    EXPECT_EQ(b.blanksPassed, 0u);
    double worst = 0;
    for (int i = 0; i < c.size; ++i)
      for (int j = 0; j < c.size; ++j) {
        const double x = b.grid.xlo + j * b.grid.dx, y = b.grid.ylo + i * b.grid.dy;
        worst = std::max(worst, std::fabs(b.grid.at(i, j) - plane(x, y)));
      }
    EXPECT_LT(worst, c.tolerance);
  }
}

// The menu's sizes, 4 to 64, as the default: the largest both ways hold.
TEST(BlockMean, DefaultSizeIsTheLargestTheRegionHolds) {
  using brackwen::cli::defaultMenuSize;
  EXPECT_EQ(defaultMenuSize(1000, 900), 64);
  EXPECT_EQ(defaultMenuSize(63, 500), 32);
  EXPECT_EQ(defaultMenuSize(4, 4), 4);
  EXPECT_EQ(defaultMenuSize(3, 100), 0);
}

TEST(BlockMean, PassesOverBlanksAndRefusesABlockOfBlanksOnly) {
  Grid g = planeGrid(8, 8, 0, 0, 1, 1);
  for (float& v : g.z) v = 1;
  g.at(0, 0) = NAN;
  g.at(0, 1) = brackwen::kSurferBlank;
  g.at(1, 0) = 7;  // with (1, 1) the block's two values left
  BlockMean b = blockMean(g, 4, std::nullopt);
  EXPECT_EQ(b.blanksPassed, 2u);
  EXPECT_FLOAT_EQ(b.grid.at(0, 0), 4);
  EXPECT_FLOAT_EQ(b.grid.at(3, 3), 1);

  g.at(1, 0) = g.at(1, 1) = NAN;
  try {
    blockMean(g, 4, std::nullopt);
    FAIL() << "a block of blanks only was filled";
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::ComputeFailed);
    EXPECT_NE(std::string(e.what()).find("row 1, column 1 holds blanks only"), std::string::npos) << e.what();
  }
}

TEST(BlockMean, RefusesARegionOutsideOrTooSmall) {
  const Grid g = planeGrid(40, 50, 0, 0, 10, 10);
  struct Case {
    int size;
    std::optional<Region> region;
    const char* says;
  };
  const Case cases[] = {
      {8, Region{1000, 2000, 0, 100}, "--region holds no node of the grid, which spans X 0 to 490, Y 0 to 390"},
      {64, std::nullopt, "--size 64 needs at least 64 x 64 nodes; the grid has 50 x 40"},
      {16, Region{0, 100, 0, 400}, "--size 16 needs at least 16 x 16 nodes; the region has 11 x 40"},
  };
  for (const Case& c : cases) {
    try {
      blockMean(g, c.size, c.region);
      ADD_FAILURE() << c.says;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidArgument);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The verb on a 300 x 250 grid in a GDAL format, then N of what it wrote.
TEST(Menugrid, MakesAGridTheMenuReads) {
  testing::TempDir dir;
  Grid g = planeGrid(250, 300, 0, 0, 100, 100);
  brackwen::writeGrid(g, dir.file("survey.tif"), "GTiff");
  std::string out;
  ASSERT_EQ(runProgram(dir.path(), "menugrid survey.tif menu.grd", out), 0) << out;
  EXPECT_NE(out.find("survey.tif, 300 x 250 nodes -> menu.grd, 64 x 64 nodes"), std::string::npos) << out;
  const Grid m = brackwen::readGrid(dir.file("menu.grd"));
  EXPECT_EQ(m.rows, 64);
  EXPECT_EQ(m.cols, 64);

  ASSERT_EQ(runProgram(dir.path(), "--headless menu.grd < /dev/null", out), 255) << out;  // ends at the first wait
  EXPECT_NE(out.find("All done reading data from: menu.grd"), std::string::npos) << out;
  EXPECT_EQ(out.find("there was an error reading"), std::string::npos) << out;

  struct Refused {
    const char* args;
    int status;
    const char* says;
  };
  const Refused refused[] = {
      {"menugrid survey.tif small.grd --size 7", 2, "--size takes 4, 8, 16, 32 or 64, not 7"},
      {"menugrid survey.tif small.grd --region 1,2,3", 2, "--region takes four numbers"},
      {"menugrid survey.tif small.grd --region 5,1,0,9", 2, "XMIN must be below XMAX"},
      {"menugrid survey.tif small.grd --size 16 --region 0,1000,0,1000", 2, "the region has 11 x 11"},
      {"menugrid none.tif small.grd", 1, "none.tif"},
      {"menugrid survey.tif", 2, "give an input grid file and an output DSAA file"},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(runProgram(dir.path(), r.args, out), r.status) << r.args << ": " << out;
    EXPECT_NE(out.find(r.says), std::string::npos) << r.args << ": " << out;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("small.grd")));
}

}  // namespace
}  // namespace bw::wbtest
