// Real grid files through the verbs: packed values come out in their true
// units; units, names, the CRS and the command that made a file survive,
// read back by gdalinfo, ncdump and GMT; nothing names a temporary file; a
// stale side file of statistics is not left beside a new output; info
// tells what is assumed; separate's two outputs add back to the input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "brackwen/io.h"
#include "brackwen/separate.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

// Asks the shell through its exit status, with both output streams thrown away so the probe leaves
// no trace in the test log. Tests use it to skip, or to leave out checks, where an optional tool
// is absent.
bool have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a shell command run in `folder`.
std::string shell(const std::string& folder, const std::string& command) {
  // The folder stands in single quotes, so its path must hold none itself. The final redirection
  // belongs to the last command of a pipeline only: in "a | b" the error messages of b reach the
  // result, those of a do not. The exit status is dropped, so callers judge by the text or by the
  // files made.
  const std::string line = "cd '" + folder + "' && " + command + " 2>&1";
  // The deleter is pclose, not fclose: it also waits for the child, so whatever the command writes
  // is complete once this function has returned.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  // A read may fill only part of the buffer, so just the n bytes read are appended; a count of
  // zero ends the loop.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;) out.append(buffer.data(), n);
  return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A bathymetry-like field of -5021 to -2200 m on a 2 km Cartesian grid.
Grid bathymetry() {
  // 40 rows of 50 columns, 2000 nodes in all. The product of sine and cosine lies within 1, so the
  // values stay between -5000 and -2200. The tests below lean on these numbers, and on the 2000 m
  // spacing, for their expected texts.
  Grid g = sample([](double x, double y, double) { return -3600 + 1400 * std::sin(x / 9000) * std::cos(y / 7000); }, 40,
                  50, 2000, 2000);
  g.units = "m";
  g.longName = "depth of the sea floor";
  g.variable = "z";
  g.coordinateUnit = "m";
  return g;
}

// Each test gets a fresh fixture and so a folder of its own, which is why the tests can all reuse
// names such as in.tif and out.tif. run() leaves what the program printed in `output`, where the
// assertions add it to their failure messages.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test's body from running at all. The other tools, ncdump and gmt,
    // are asked for in the tests that use them.
    if (!have("gdal_translate") || !have("gdalinfo")) GTEST_SKIP() << "gdal-bin is not installed";
  }
  testing::TempDir dir;
  std::string output;
  int run(const std::string& args) { return runProgram(dir.path(), args, output); }
};

// Both packed copies come from the same truth.tif, so one reference serves for the two formats.
TEST_F(Files, PackedGridsComeOutInTrueUnits) {
  Grid truth = bathymetry();
  brackwen::writeGrid(truth, dir.file("truth.tif"), "GTiff");
  // The reference is read back from the file that gdal_translate starts from, so both sides of the
  // comparison have gone through it.
  truth = brackwen::readGrid(dir.file("truth.tif"));
  struct Row {
    const char* name;
    const char* translate;  // how the packed copy is made from truth.tif
    const char* file;
  };
  // The 3000 m from -5100 to -2100 are spread over 60000 counts, 0.05 m each, and the scale and
  // offset undo that: -5100 is stored as -30000, and -30000 * 0.05 - 3600 gives -5100 again. The
  // range given to -scale and the pair given to -a_scale and -a_offset must be changed together.
  const Row rows[] = {
      {"GeoTIFF Int16", "gdal_translate -q -ot Int16 -scale -5100 -2100 -30000 30000 -a_scale 0.05 -a_offset -3600",
       "packed.tif"},
      {"netCDF short",
       "gdal_translate -q -of netCDF -ot Int16 -scale -5100 -2100 -30000 30000 -a_scale 0.05 -a_offset "
       "-3600",
       "packed.nc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    shell(dir.path(), std::string(r.translate) + " truth.tif " + r.file);
    const Grid packed = brackwen::readGrid(dir.file(r.file));
    ASSERT_TRUE(packed.packing.packed);
    EXPECT_EQ(packed.packing.type, "Int16");
    // Rounding to whole counts moves a value by at most half a count, 0.025 m; the rest of the
    // 0.03 is room for 4-byte arithmetic.
    for (std::size_t k = 0; k < truth.size(); ++k) ASSERT_NEAR(packed.z[k], truth.z[k], 0.03) << k;
    // Through a verb: the summary says so, the output holds true units as reals.
    ASSERT_EQ(run(std::string("filter ") + r.file + " out.tif --lowpass 20000"), 0) << output;
    EXPECT_TRUE(contains(output, "packing: Int16, scale 0.05, offset -3600, read unpacked as 4-byte reals")) << output;
    const std::string info = shell(dir.path(), "gdalinfo -mm out.tif");
    EXPECT_TRUE(contains(info, "Type=Float32")) << info;
    // An offset kept in the output would make the next reader apply it again to values that are
    // already unpacked.
    EXPECT_FALSE(contains(info, "Offset:")) << info;
    const Grid out = brackwen::readGrid(dir.file("out.tif"));
    // The range tells metres from raw counts: a depth of -5000 m is stored as -28000 and one of
    // -2200 m as 28000, both far outside the limits checked here.
    float lo = out.z.front(), hi = lo;
    for (const float v : out.z) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_GT(lo, -5100);
    EXPECT_LT(hi, -2100);
  }
}

// The runs form a chain: in.nc to out.nc directly, and in.nc to out.tif to again.nc, so the
// attributes must also survive a format that stores them in another way. The order matters, as the
// third run reads what the second wrote.
TEST_F(Files, UnitsNamesAndProvenanceSurvive) {
  Grid g = bathymetry();
  brackwen::writeGrid(g, dir.file("in.nc"), "netCDF");
  ASSERT_EQ(run("filter in.nc out.nc --lowpass 50000 --quiet"), 0) << output;
  ASSERT_EQ(run("filter in.nc out.tif --lowpass 50000 --quiet"), 0) << output;
  ASSERT_EQ(run("filter out.tif again.nc --lowpass 50000 --quiet"), 0) << output;
  const std::string command = "brackwen filter in.nc out.nc --lowpass 50000 --quiet";
  if (have("ncdump")) {
    const std::string nc = shell(dir.path(), "ncdump -h out.nc");
    SCOPED_TRACE(nc);
    for (const std::string& part :
         std::vector<std::string>{"float z(y, x)", "z:units = \"m\"", "z:long_name = \"depth of the sea floor\"",
                                  "z:actual_range = ", "double x(x)", "x:units = \"m\"", command})
      EXPECT_TRUE(contains(nc, part)) << part;
    EXPECT_FALSE(contains(nc, "degrees_east")) << "a Cartesian grid with longitude axes";
    EXPECT_FALSE(contains(nc, ".brackwen-")) << "a temporary name";
    // Through a GeoTIFF and back: the name of the variable, the units, both commands.
    const std::string again = shell(dir.path(), "ncdump -h again.nc");
    EXPECT_TRUE(contains(again, "z:units = \"m\"")) << again;
    // The doubled backslash looks for the two characters that ncdump prints for a line break
    // inside an attribute. Finding them right after this command shows that its line is ended in
    // the history, not run together with an earlier one.
    EXPECT_TRUE(contains(again, "brackwen filter out.tif again.nc --lowpass 50000 --quiet\\n")) << again;
  }
  const std::string tif = shell(dir.path(), "gdalinfo out.tif");
  EXPECT_FALSE(contains(tif, ".brackwen-")) << "a temporary name";
  for (const std::string part : {"Unit Type: m", "Description = depth of the sea floor",
                                 "history=brackwen filter in.nc out.tif --lowpass 50000 --quiet"})
    EXPECT_TRUE(contains(tif, part)) << part << "\n" << tif;
  if (have("gmt")) {
    // GMT reads the range from actual_range, and the units.
    const std::string info = shell(dir.path(), "gmt grdinfo out.nc");
    const Grid out = brackwen::readGrid(dir.file("out.nc"));
    float lo = out.z.front();
    for (const float v : out.z) lo = std::min(lo, v);
    char range[64];
    // Truncation gives the whole digits as they stand before the decimal point, so the text
    // matches however many decimals GMT prints. A minimum of -4999.8 is sought as "v_min: -4999";
    // rounding would seek -5000 and miss it.
    std::snprintf(range, sizeof range, "v_min: %.0f", std::trunc(lo));
    EXPECT_FALSE(contains(info, "v_min: 0 v_max: 0")) << info;
    EXPECT_TRUE(contains(info, "name: depth of the sea floor [m]")) << info;
    EXPECT_TRUE(contains(info, range)) << info;
    EXPECT_TRUE(contains(info, "x_inc: 2000")) << info;
  }
}

// A netCDF file holds room in its header for the attributes added after
// GDAL has written it (so that the values need not move): the room is gone
// from the file, and the attributes are those of the grid.
TEST_F(Files, NetcdfHeadersHoldTheGridsAttributesOnly) {
  if (!have("ncdump")) GTEST_SKIP() << "ncdump is not installed";
  Grid cartesian = bathymetry();
  Grid lonlat = bathymetry();
  // Only the position and the spacing change; the values stay those of the Cartesian grid, so the
  // same actual_range is expected in each row of the table.
  lonlat.xlo = 10, lonlat.ylo = 50, lonlat.dx = lonlat.dy = 0.01;
  lonlat.crs = brackwen::CrsKind::Geographic;
  lonlat.coordinateUnit = "degree";
  Grid longUnit = bathymetry();
  // An attribute far longer than a usual unit, which has to come back whole from the header.
  longUnit.coordinateUnit = std::string(300, 'u');
  Grid longName = bathymetry();
  struct Row {
    std::string name;
    // The table points to the grids above rather than holding copies, and not to const, since
    // writing changes them.
    Grid* grid;
    std::vector<std::string> parts;
  };
  // The range must be that of the stored 4-byte values to the last digit: near 5000 these lie
  // 1/2048 apart, and 0.83642578125 is 1713/2048. The name in the last row has 253 characters, two
  // short of the 255 that common Linux file systems allow.
  const Row rows[] = {
      {"cartesian.nc",
       &cartesian,
       {"double x(x)", "x:standard_name = \"projection_x_coordinate\"", "x:long_name = \"x coordinate\"",
        "x:units = \"m\"", "y:long_name = \"y coordinate\"",
        "z:actual_range = -4999.83642578125, -2200.16259765625 ;"}},
      {"lonlat.nc", &lonlat, {"double lon(lon)", "lon:units = \"degrees_east\"", "z:actual_range = -4999.8364"}},
      {"long-unit.nc", &longUnit, {"x:units = \"" + std::string(300, 'u') + "\"", "z:actual_range = -4999.8364"}},
      // A name with no room for the longer names of files written beside it.
      {std::string(250, 'n') + ".nc", &longName, {"double x(x)", "z:actual_range = -4999.8364"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<float> values = r.grid->z;  // the writer changes the grid's own
    brackwen::writeGrid(*r.grid, dir.file(r.name), "netCDF");
    // The name goes to the shell without quotes, so the table's names must hold no blanks or shell
    // characters. sed takes off the tabs by which ncdump indents its lines.
    const std::string nc = shell(dir.path(), "ncdump -h -s " + r.name + " | sed 's/^\t*//'");
    SCOPED_TRACE(nc);
    for (const std::string& part : r.parts) EXPECT_TRUE(contains(nc, part)) << part;
    EXPECT_FALSE(contains(nc, "room")) << "the header's room is left in the file";
    // Compares every value exactly, in order. This works only for a field without blanks, as NaN
    // is not equal to itself.
    EXPECT_EQ(brackwen::readGrid(dir.file(r.name)).z, values);
  }
}

// The warning about a lost coordinate system has to appear in spite of --quiet.
TEST_F(Files, TheCrsIsKeptOrItsLossTold) {
  Grid g = bathymetry();
  g.projection =
      "PROJCS[\"WGS 84 / UTM zone 32N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
      "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_"
      "Mercator\"],PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_"
      "factor\",0.9996],PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";
  g.crs = brackwen::CrsKind::Projected;
  g.xlo = 500000, g.ylo = 6000000;
  brackwen::writeGrid(g, dir.file("utm.tif"), "GTiff");
  struct Row {
    const char* output;
    bool told;
  };
  const Row rows[] = {{"out.tif", false}, {"out.nc", false}, {"out.grd", true}, {"out.xyz", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.output);
    ASSERT_EQ(run(std::string("filter utm.tif ") + r.output + " --lowpass 8000 --quiet"), 0) << output;
    // Compared with the flag in both directions, so a needless warning on a GeoTIFF or netCDF
    // output fails as much as a missing one on the other two.
    EXPECT_EQ(contains(output, "cannot hold the coordinate system"), r.told) << output;
    if (!r.told) {
      EXPECT_TRUE(contains(shell(dir.path(), std::string("gdalinfo ") + r.output), "UTM zone 32N"));
      EXPECT_EQ(brackwen::readGrid(dir.file(r.output)).crs, brackwen::CrsKind::Projected);
    }
  }
}

TEST_F(Files, AnOverwriteLeavesNoStaleStatistics) {
  Grid g = bathymetry();
  brackwen::writeGrid(g, dir.file("in.tif"), "GTiff");
  ASSERT_EQ(run("filter in.tif out.tif --lowpass 8000 --quiet"), 0) << output;
  // With -stats, gdalinfo stores what it computes in out.tif.aux.xml. The assertion after it makes
  // sure that there is a side file for the second run to deal with.
  shell(dir.path(), "gdalinfo -stats out.tif");
  ASSERT_TRUE(std::filesystem::exists(dir.file("out.tif.aux.xml")));
  ASSERT_EQ(run("filter in.tif out.tif --highpass 8000 --quiet"), 0) << output;
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.tif.aux.xml")));
  const std::string stats = shell(dir.path(), "gdalinfo -stats out.tif");
  EXPECT_TRUE(contains(stats, "STATISTICS_MEAN=")) << stats;
  // The field's waves are much longer than 8000 m, so the low-pass keeps a maximum near -2200,
  // which would print as -2 and more digits. The high-pass has lost that level and varies about
  // zero.
  EXPECT_FALSE(contains(stats, "STATISTICS_MAXIMUM=-2")) << "the low-pass's maximum, not the high-pass's\n" << stats;
}

TEST_F(Files, InfoTellsWhatIsAssumed) {
  Grid g = bathymetry();
  g.z[7] = NAN;
  brackwen::writeGrid(g, dir.file("in.nc"), "netCDF");
  Grid geo = g;
  // The grid is written without a geographic CRS, so it is the --geographic option that has to
  // supply it.
  geo.crs = brackwen::CrsKind::None;
  // Steps of 2 arc minutes. The 40 rows span 39 steps, so the middle latitude is 55 + 39 / 60 =
  // 55.65 degrees; a cell is 3707 m high there, and its width is that times cos 55.65, about
  // 0.564, which gives 2091 m.
  geo.xlo = 10, geo.ylo = 55, geo.dx = geo.dy = 2.0 / 60;
  brackwen::writeGrid(geo, dir.file("plain.grd"), "dsaa");
  struct Row {
    const char* args;
    std::vector<std::string> lines;
  };
  // One blank in 40 * 50 nodes is 0.05 %. The longer side counts nodes, not the steps between
  // them: 50 * 2000 m = 100000 m.
  const Row rows[] = {
      {"info in.nc",
       {"size: 50 by 40 nodes (columns by rows)", "spacing: 2000 by 2000 m", "crs: none",
        "values: m (depth of the sea floor)", "packing: none", "blanks: 1 of 2000 nodes (0.05 %)", "range: -",
        "wavelengths: 4000 m (two cells) to 100000 m (the grid's longer side)"}},
      {"info plain.grd --geographic",
       {"spacing: 0.0333333 by 0.0333333 degree (", "crs: geographic",
        "geographic grid: lengths in metres, flat earth at 55.65\u00b0 N, cells 2091 m by 3707 m",
        "values: units not given"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    ASSERT_EQ(run(r.args), 0) << output;
    // The line break in front ties each text to the start of a line. The end is left open, so
    // "range: -" asks only for a negative minimum.
    for (const std::string& line : r.lines) EXPECT_TRUE(contains(output, "\n" + line)) << line << "\n" << output;
  }
  // The summary of filter says it in the same words.
  ASSERT_EQ(run("filter plain.grd out.grd --geographic --lowpass 20000"), 0) << output;
  EXPECT_TRUE(
      contains(output, "geographic grid: lengths in metres, flat earth at 55.65\u00b0 N, cells 2091 m by 3707 m"))
      << output;
  // The cut-off divided by the cell sizes above: 20000 / 2091 is 9.56 and 20000 / 3707 is 5.4.
  EXPECT_TRUE(contains(output, "low-pass 20000 m: 9.56 cells along X, 5.4 along Y")) << output;
}

TEST_F(Files, RefusalsTellTheShortestWavelength) {
  Grid g = bathymetry();
  brackwen::writeGrid(g, dir.file("in.tif"), "GTiff");
  // The limit is two cells, 4000 m at this spacing. In the band-pass 9000 m is resolved and 3000 m
  // is not, so one bad end is enough to refuse it.
  for (const std::string op : {"--lowpass 8", "--highpass 8", "--bandpass 9000,3000"}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(run("filter in.tif out.tif " + op), 2) << output;
    EXPECT_TRUE(contains(output, "the shortest this grid resolves is 4000")) << output;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.tif")));
  }
  EXPECT_EQ(run("separate in.tif r.tif s.tif --at 100"), 2) << output;
  Grid holes = g;
  // Blanks the first 1200 of the 2000 values, the 60 % that the warning names; it too is printed
  // in spite of --quiet.
  for (std::size_t k = 0; k < holes.size() * 6 / 10; ++k) holes.z[k] = NAN;
  brackwen::writeGrid(holes, dir.file("holes.tif"), "GTiff");
  ASSERT_EQ(run("filter holes.tif out.tif --lowpass 8000 --quiet"), 0) << output;
  EXPECT_TRUE(contains(output, "warning: 60 % of the grid is blank")) << output;
}

TEST_F(Files, SeparateAddsBackToTheInput) {
  Grid g =
      sample(withGradient(prism(30000, 60000, 20000, 50000, 3000, 9000, 5e-4), 1e-4, -2e-4).field, 64, 80, 1000, 1000);
  // One blank, to see below that it stays a blank in both outputs.
  g.z[100] = NAN;
  brackwen::writeGrid(g, dir.file("in.tif"), "GTiff");
  for (const std::string kind : {"", " --gaussian"}) {
    SCOPED_TRACE(kind);
    // The two outputs are in different formats on purpose of the check: the sum must hold between
    // values read from a GeoTIFF and from a netCDF file.
    ASSERT_EQ(run("separate in.tif regional.tif residual.nc --at 20000 --quiet" + kind), 0) << output;
    const Grid input = brackwen::readGrid(dir.file("in.tif"));
    const Grid regional = brackwen::readGrid(dir.file("regional.tif"));
    const Grid residual = brackwen::readGrid(dir.file("residual.nc"));
    std::size_t exact = 0, within = 0, missed = 0;
    for (std::size_t k = 0; k < input.size(); ++k) {
      if (std::isnan(input.z[k])) {
        EXPECT_TRUE(std::isnan(regional.z[k]) && std::isnan(residual.z[k]));
        continue;
      }
      // Kept as a 4-byte real, so the sum is rounded to the precision of the files before it is
      // compared.
      const float sum = regional.z[k] + residual.z[k];
      // Where the regional value is no larger in size than the input, the sum must give the input
      // to the last bit. Where it is larger, the sum may miss by up to the gap between the
      // regional's size and the next 4-byte real above it.
      if (std::fabs(regional.z[k]) <= std::fabs(input.z[k])) {
        EXPECT_EQ(sum, input.z[k]) << k;
        ++exact;
      } else {
        EXPECT_LE(std::fabs(sum - input.z[k]),
                  std::nextafter(std::fabs(regional.z[k]), INFINITY) - std::fabs(regional.z[k]))
            << k;
        ++within;
        missed += sum != input.z[k];
      }
    }
    // Printed for information only; no assertion depends on how the nodes divide between the two
    // cases.
    std::printf(
        "separate%s: %zu nodes exact by construction, %zu others, of which %zu not exact (within half an ulp)\n",
        kind.c_str(), exact, within, missed);
  }
  // Both outputs or neither: a second output that cannot be put in place
  // leaves no first.
  std::filesystem::remove(dir.file("regional.tif"));
  // A folder under the second output's name makes putting that file in place fail, whatever the
  // rights of the user running the test.
  std::filesystem::create_directory(dir.file("folder.tif"));
  EXPECT_EQ(run("separate in.tif regional.tif folder.tif --at 20000 --quiet"), 1) << output;
  EXPECT_TRUE(contains(output, "folder.tif: is a folder")) << output;
  // The file left by the loop was removed above, so one found here could only come from the
  // refused run.
  EXPECT_FALSE(std::filesystem::exists(dir.file("regional.tif")));
}

// Calls the library directly, without files or the program, and compares the regional part with
// the plain filter of the same kind and cut-off.
TEST(Separate, RegionalIsTheLowPassAndTheSumIsTheInput) {
  const Grid g = sample(sphere(40, 30, 8, 3000).field, 60, 80, 1, 1);
  for (const bool gaussian : {false, true}) {
    SCOPED_TRACE(gaussian);
    const brackwen::Separation s = brackwen::separate(g, 12, gaussian, {});
    const Grid low =
        filtered(g, {{gaussian ? brackwen::OpKind::GaussianLowPass : brackwen::OpKind::LowPass, 12, 0, 0, {}}});
    double worst = 0;
    for (std::size_t k = 0; k < g.size(); ++k) {
      worst = std::max(worst, std::fabs(static_cast<double>(s.regional.z[k]) - low.z[k]));
      if (std::fabs(s.regional.z[k]) <= std::fabs(g.z[k])) {
        EXPECT_EQ(s.regional.z[k] + s.residual.z[k], g.z[k]);
      }
    }
    EXPECT_LT(worst, 1e-5);
  }
  // With a spacing of 1 the shortest wavelength is 2, so 1.5 is refused; here that is an
  // exception, where the verb ends with status 2.
  EXPECT_THROW(brackwen::separate(g, 1.5, false, {}), brackwen::Error);
}

}  // namespace
}  // namespace bw::wbtest
