// Every format round trip: a grid written and read back keeps its values,
// its blanks, its node coordinates and, through GDAL, its projection and
// NoData value. GDAL itself reads the DSAA files we write.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "brackwen/io.h"
#include "core/dsaa.h"
#include "tests/support/session.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;

constexpr const char* kUtm33 =
    "PROJCS[\"WGS 84 / UTM zone 33N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
    "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
    "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",15],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";

// Rows and columns differ in number and in spacing, and the values change differently along each,
// so swapped axes or a flipped grid cannot pass unnoticed. One blank lies inside and the other on
// the very last node.
Grid sampleGrid() {
  Grid g;
  g.rows = 5;
  g.cols = 7;
  g.xlo = 431000.5;
  g.ylo = 6102000.25;
  g.dx = 250;
  g.dy = 125;
  g.z.resize(g.size());
  // Near 48000 a float moves in steps of 1/256, about 0.004, so a text format that writes too few
  // digits changes some of these values.
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) g.at(r, c) = static_cast<float>(48000 + 13.25 * r - 7.125 * c + 0.001 * r * c);
  g.at(1, 2) = NAN;
  g.at(4, 6) = NAN;
  return g;
}

// The sizes are asserted first because the loop indexes `got` by the size of `want`. A failed
// ASSERT leaves this helper only; the calling test goes on.
void expectSameGrid(const Grid& got, const Grid& want, bool coordinates) {
  ASSERT_EQ(got.rows, want.rows);
  ASSERT_EQ(got.cols, want.cols);
  if (coordinates) {
    EXPECT_NEAR(got.xlo, want.xlo, 1e-6);
    EXPECT_NEAR(got.ylo, want.ylo, 1e-6);
    EXPECT_NEAR(got.dx, want.dx, 1e-9);
    EXPECT_NEAR(got.dy, want.dy, 1e-9);
  }
  for (int r = 0; r < want.rows; ++r)
    for (int c = 0; c < want.cols; ++c) {
      // NaN is unequal even to itself, so blanks are compared apart. Other values must match
      // exactly, with no tolerance.
      if (std::isnan(want.at(r, c)))
        EXPECT_TRUE(std::isnan(got.at(r, c))) << "row " << r << ", column " << c;
      else
        EXPECT_EQ(got.at(r, c), want.at(r, c)) << "row " << r << ", column " << c;
    }
}

TEST(Formats, EveryFormatRoundTrips) {
  struct Row {
    std::string file, format;  // format empty: from the extension
    bool projection;           // GDAL reads the projection back
  };
  // Three formats share the .grd extension, and the reader is given the path alone, so it has to
  // tell them apart by content.
  const Row rows[] = {
      {"a.grd", "", false}, {"b.grd", "dsbb", false}, {"c.grd", "dsrb", false}, {"d.tif", "", true},
      {"e.nc", "", true},   {"f.ers", "", false},     {"g.xyz", "", false},     {"h.dat", "DSAA", false},
  };
  testing::TempDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file + " " + r.format);
    // ER Mapper keeps the projection by its own name, which GDAL reads back
    // only with ER Mapper's tables: the header and its data file are both there.
    const std::string path = dir.file(r.file);
    Grid g = sampleGrid();
    g.projection = kUtm33;
    brackwen::writeGrid(g, path, brackwen::outputFormat(path, r.format));
    const Grid back = brackwen::readGrid(path);
    expectSameGrid(back, sampleGrid(), true);
    if (r.projection) {
      EXPECT_NE(back.projection.find("UTM zone 33N"), std::string::npos) << back.projection;
    }
    if (r.file == "f.ers") {
      EXPECT_NE(testing::readFile(path).find("NUTM33"), std::string::npos);
      EXPECT_TRUE(std::filesystem::exists(dir.file("f")));
    }
  }
}

// The blanks are NaN in memory, so they must come back as NaN while -9999 survives as the grid's
// own marker.
TEST(Formats, NoDataOfTheInputIsKept) {
  testing::TempDir dir;
  Grid g = sampleGrid();
  g.nodata = -9999;
  brackwen::writeGrid(g, dir.file("n.tif"), "GTiff");
  const Grid back = brackwen::readGrid(dir.file("n.tif"));
  // Reading an empty optional is undefined, so the test stops here if the value was lost.
  ASSERT_TRUE(back.nodata.has_value());
  EXPECT_EQ(*back.nodata, -9999);
  expectSameGrid(back, sampleGrid(), true);
}

// The value 2e38 still fits a float, so it is blank by the threshold and not by overflow; the
// negative value counts as blank too. The spacing follows from the header: (2 - 0) / (3 - 1) = 1
// and (11 - 10) / (2 - 1) = 1.
TEST(Formats, SurferBlankValueInDsaaIsABlank) {
  testing::TempDir dir;
  testing::writeFile(dir.file("s.grd"), "DSAA\n3 2\n0 2\n10 11\n1 5\n1 1.70141e38 3\n4 2e38 -1.70141E+38\n");
  const Grid g = brackwen::readDsaa(dir.file("s.grd"));
  EXPECT_EQ(g.at(0, 0), 1);
  EXPECT_TRUE(std::isnan(g.at(0, 1)));
  EXPECT_TRUE(std::isnan(g.at(1, 1)));
  EXPECT_TRUE(std::isnan(g.at(1, 2)));
  EXPECT_EQ(g.dx, 1);
  EXPECT_EQ(g.dy, 1);
}

// An independent reader catches a mistake that our own writer and reader would share.
// gdal_translate must be on the path, or the test fails rather than skips.
TEST(Formats, GdalReadsTheDsaaFilesWeWrite) {
  testing::TempDir dir;
  Grid g = sampleGrid();
  brackwen::writeDsaa(g, dir.file("ours.grd"));
  ASSERT_EQ(std::system(("gdal_translate -q -of GTiff " + dir.file("ours.grd") + " " + dir.file("gdal.tif")).c_str()),
            0);
  Grid back = brackwen::readGrid(dir.file("gdal.tif"));
  expectSameGrid(back, sampleGrid(), true);
}

TEST(Formats, BadDsaaFilesNameTheLineAndTheField) {
  struct Row {
    std::string text, message;
  };
  const Row rows[] = {
      {"DSAB\n", "not a grid format that can be read"},
      {"DSAA\n3 x\n", "line 2: the number of rows (NY): 'x' is not a number"},
      {"DSAA\n1 4\n0 1\n0 1\n0 1\n", "line 2: a grid needs at least 2 columns and 2 rows, not 1 by 4"},
      {"DSAA\n2 2\n0 1\n0 1\n0 1\n1 2\n3 q\n", "line 7: row 2, column 2: 'q' is not a number"},
      {"DSAA\n2 2\n0 1\n0 1\n0 1\n1 2\n3\n", "row 2, column 2: the file ends here"},
      {"DSAA\n2 2\n0 inf\n0 1\n0 1\n1 2\n3 4\n", "the coordinate limits must be finite"},
  };
  testing::TempDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    testing::writeFile(dir.file("bad.grd"), r.text);
    try {
      brackwen::readGrid(dir.file("bad.grd"));
      // Reached only when nothing was thrown; without it a file accepted by mistake would pass.
      ADD_FAILURE() << "read without a complaint";
    } catch (const brackwen::Error& e) {
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace bw::wbtest
