// GDAL, the most used reader and writer of DSAA grids, reads what BRACKWEN
// writes, and BRACKWEN reads what GDAL writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/gridfiles/consoletap.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using testing::ConsoleTap;
using testing::TempDir;

// The shell's "command -v" exits with 0 when the program is found on the search path.
bool haveGdal() { return std::system("command -v gdal_translate >/dev/null 2>&1") == 0; }

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Distinct for each node and of alternating sign by row, so swapped indices or a flipped grid show
// up. The values are exact in a float: the largest here, 32064.25 in size, needs 17 bits.
float value(int i, int j) {
  return (i % 2 ? 1.0f : -1.0f) * (static_cast<float>(i) * 1000.0f + static_cast<float>(j) + 0.25f);
}

class Gdal : public testing::GridfilesTest {};

TEST_F(Gdal, ReadsTheFilesWeWrite) {
  // The skip leaves the test body at once, so a machine without the tool reports a skipped test
  // and not a failed one.
  if (!haveGdal()) GTEST_SKIP() << "gdal_translate is not installed (package gdal-bin)";
  constexpr int nrow = 32, ncol = 64;
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) WKRE(i, j) = value(i, j);
  TempDir dir;
  const std::string grid = dir.file("ours.grd"), xyz = dir.file("ours.xyz");
  ConsoleTap console(pc);
  // X from 100 to 163 in steps of 1, Y from -50 to 12 in steps of 2.
  ASSERT_TRUE(WRITESRF(64, 64, nrow, ncol, 100, 163, -50, 12, grid));
  ASSERT_EQ(run("gdal_translate -of XYZ " + grid + " " + xyz), 0);
  std::istringstream in(testing::readFile(xyz));
  int points = 0;
  for (double x, y, z; in >> x >> y >> z; ++points) {
    // The indices are recovered from the coordinates, so the order in which the points are listed
    // does not matter. For example x = 163 gives column 64, and y = 12 gives row 62 / 2 + 1 = 32.
    const int j = static_cast<int>(std::lround(x - 100)) + 1;
    const int i = static_cast<int>(std::lround((y + 50) / 2)) + 1;
    ASSERT_TRUE(i >= 1 && i <= nrow && j >= 1 && j <= ncol) << x << " " << y;
    EXPECT_NEAR(x, 100.0 + (j - 1), 1e-6);
    EXPECT_NEAR(y, -50.0 + 2.0 * (i - 1), 1e-6);
    // Exact on purpose: the decimal text written to the file must carry enough digits to give the
    // same float back.
    EXPECT_EQ(static_cast<float>(z), WKRE(i, j)) << "row " << i << ", column " << j;
  }
  // Without this count an empty or shortened listing would pass, as the loop would simply end
  // early.
  EXPECT_EQ(points, nrow * ncol);
}

TEST_F(Gdal, WeReadTheFilesGdalWrites) {
  if (!haveGdal()) GTEST_SKIP() << "gdal_translate is not installed (package gdal-bin)";
  TempDir dir;
  // An Arc/Info ASCII grid lists the northern row first; a DSAA file the southern.
  constexpr int nrow = 4, ncol = 8;
  // The corner is that of the outer cell, whereas the grid limits expected below are cell centres:
  // x runs from 9.5 + 0.5 = 10 to 17, y from 19.5 to 22.5.
  std::string asc = "ncols 8\nnrows 4\nxllcorner 9.5\nyllcorner 19\ncellsize 1\n";
  for (int i = nrow; i >= 1; --i) {
    for (int j = 1; j <= ncol; ++j) asc.append(" ").append(std::to_string(value(i, j) * 100.0f));
    asc += "\n";
  }
  testing::writeFile(dir.file("theirs.asc"), asc);
  const std::string grid = dir.file("theirs.grd");
  ASSERT_EQ(run("gdal_translate -ot Float32 -of GSAG " + dir.file("theirs.asc") + " " + grid), 0);
  ConsoleTap console(pc);
  std::string infil = grid, gridid;
  int NROW = 0, NCOL = 0;
  float XLO, XHI, YLO, YHI, ZLO, ZHI;
  ASSERT_TRUE(READFILE(infil, gridid, NROW, NCOL, XLO, XHI, YLO, YHI, ZLO, ZHI, WKRE)) << console.transcript();
  EXPECT_EQ(NROW, nrow);
  EXPECT_EQ(NCOL, ncol);
  EXPECT_FLOAT_EQ(XLO, 10.0f);
  EXPECT_FLOAT_EQ(XHI, 17.0f);
  EXPECT_FLOAT_EQ(YLO, 19.5f);
  EXPECT_FLOAT_EQ(YHI, 22.5f);
  // Even rows are negative, so the minimum lies in row 4 (-400825) and the maximum in row 3
  // (300825), both in column 8.
  EXPECT_FLOAT_EQ(ZLO, value(4, 8) * 100.0f);
  EXPECT_FLOAT_EQ(ZHI, value(3, 8) * 100.0f);
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) EXPECT_FLOAT_EQ(WKRE(i, j), value(i, j) * 100.0f) << i << "," << j;
}

}  // namespace
}  // namespace bw
