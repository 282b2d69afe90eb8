// Reading a window of a grid file: the window's values are the grid's
// there, in every format and either order of rows in the file, and a window
// beyond the grid is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brackwen/io.h"
#include "tests/support/session.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;

// A 37 x 53 grid of distinct values with a blank, placed off the origin.
Grid sample() {
  Grid g;
  g.rows = 37, g.cols = 53;
  // Unequal spacings, like the unequal counts of rows and columns, make a swap of the axes show.
  g.xlo = 1000, g.ylo = -500, g.dx = 25, g.dy = 50;
  g.georeferenced = true;
  g.z.resize(g.size());
  // The largest value, 36052, is well within the integers a float holds exactly, so values can be
  // compared for equality after the round trip.
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) g.at(r, c) = static_cast<float>(r * 1000 + c);
  g.at(20, 30) = std::numeric_limits<float>::quiet_NaN();
  return g;
}

TEST(ReadGridWindow, GivesTheGridsValuesThere) {
  const Grid g = sample();
  testing::TempDir dir;
  struct Window {
    int row, col, rows, cols;
  };
  // The whole grid, the first corner, a window ending exactly at row 37 and column 53, one around
  // the blank (its node 2, 5), and the last node alone.
  const Window windows[] = {{0, 0, 37, 53}, {0, 0, 5, 7}, {30, 40, 7, 13}, {18, 25, 5, 9}, {36, 52, 1, 1}};
  for (const char* name : {"g.grd", "g.tif", "g.nc", "g.dsbb"}) {
    const std::string path = dir.file(name);
    Grid copy = g;
    const std::string format = std::string(name) == "g.dsbb" ? "dsbb" : "";
    brackwen::writeGrid(copy, path, brackwen::outputFormat(path, format));
    for (const Window& w : windows) {
      const Grid got = brackwen::readGridWindow(path, w.row, w.col, w.rows, w.cols);
      ASSERT_EQ(got.rows, w.rows) << name;
      ASSERT_EQ(got.cols, w.cols) << name;
      // The origin moves with the window: the one at row 18, column 25 starts at x = 1000 + 25 *
      // 25 = 1625 and y = -500 + 18 * 50 = 400.
      EXPECT_DOUBLE_EQ(got.xlo, g.xlo + w.col * g.dx) << name;
      EXPECT_DOUBLE_EQ(got.ylo, g.ylo + w.row * g.dy) << name;
      EXPECT_DOUBLE_EQ(got.dx, g.dx) << name;
      for (int r = 0; r < w.rows; ++r)
        for (int c = 0; c < w.cols; ++c) {
          const float want = g.at(w.row + r, w.col + c);
          // NaN is unequal even to itself, so the blank needs its own check.
          if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got.at(r, c))) << name << " node " << w.row + r << ", " << w.col + c;
          else
            EXPECT_EQ(got.at(r, c), want) << name << " node " << w.row + r << ", " << w.col + c;
        }
    }
  }
}

TEST(ReadGridWindow, RefusesAWindowBeyondTheGrid) {
  testing::TempDir dir;
  Grid g = sample();
  const std::string path = dir.file("g.tif");
  brackwen::writeGrid(g, path, "GTiff");
  struct Window {
    int row, col, rows, cols;
  };
  // A negative start on each axis, an end one past the grid (36 + 2 = 38 of 37 rows, 52 + 2 = 54
  // of 53 columns), no rows at all, and one row too many from a valid start.
  for (const Window w : {Window{-1, 0, 2, 2}, Window{0, -1, 2, 2}, Window{36, 0, 2, 2}, Window{0, 52, 2, 2},
                         Window{0, 0, 0, 2}, Window{0, 0, 38, 2}})
    try {
      brackwen::readGridWindow(path, w.row, w.col, w.rows, w.cols);
      // Reached only if nothing was thrown; the failure is recorded and the loop goes on to the
      // other windows.
      ADD_FAILURE() << "window " << w.row << ", " << w.col << " of " << w.rows << " by " << w.cols << " taken";
    } catch (const brackwen::Error& e) {
      EXPECT_EQ(e.code(), brackwen::ErrorCode::InvalidArgument);
      EXPECT_NE(std::string(e.what()).find("does not lie in the grid of 37 by 53"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace bw::wbtest
