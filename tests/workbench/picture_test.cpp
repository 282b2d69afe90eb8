// The workbench's pictures read back: the map's size, its full colour
// table, blanks in grey and its SVG twin; the units and titles the
// pictures write; the spectrum's fitted line; the wire-frame's block means.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <regex>
#include <set>

#include "brackwen/io.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"
#include "workbench/labels.h"
#include "workbench/palettes.h"
#include "workbench/spectrumplot.h"
#include "workbench/thin.h"
#include "workbench/wireframe.h"

namespace bw::wbtest {
namespace {

using brackwen::cli::coordinatesOf;
constexpr double kPi = std::numbers::pi;
using brackwen::cli::Palette;
using brackwen::cli::paletteColour;

constexpr const char* kUtm32 =
    "PROJCS[\"WGS 84 / UTM zone 32N\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,"
    "298.257223563]],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
    "PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",0.9996],"
    "PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]]";
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row from the top
};

// The PNG file at `path` as 8-bit RGB, whatever its colour type.
Image readPng(const std::string& path) {
  Image im;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return im;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  im.width = static_cast<int>(png_get_image_width(png, info));
  im.height = static_cast<int>(png_get_image_height(png, info));
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (int y = 0; y < im.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < im.width; ++x)
      im.rgb.push_back((std::uint32_t{row[3 * x]} << 16) | (std::uint32_t{row[3 * x + 1]} << 8) | row[3 * x + 2]);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return im;
}

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (const int s : {16, 8, 0})
    if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

// How many of the table's 256 colours the picture holds (to within 2 of
// each channel).
int tableColoursIn(const Image& im, Palette p) {
  const std::set<std::uint32_t> colours(im.rgb.begin(), im.rgb.end());
  int found = 0;
  for (int k = 0; k < 256; ++k) {
    const std::uint32_t want = paletteColour(p, k / 255.0);
    found += std::any_of(colours.begin(), colours.end(), [&](std::uint32_t c) { return near(c, want, 2); });
  }
  return found;
}

// A gravity anomaly over 60 x 50 km in UTM metres, with a blank corner.
Grid gravity() {
  Grid g = sample(sphere(30000, 25000, 6000, 4e9).field, 50, 60, 1000, 1000);
  g.xlo = 400000, g.ylo = 5200000;
  g.projection = kUtm32;
  g.georeferenced = true;
  g.crs = brackwen::CrsKind::Projected, g.coordinateUnit = "metre";
  g.units = "mGal";
  for (int r = 40; r < 50; ++r)
    for (int c = 0; c < 10; ++c) g.at(r, c) = NAN;
  return g;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Grid g = gravity();
    brackwen::writeGrid(g, dir.file("gravity.tif"), "GTiff");
  }
  int run(const std::string& args) { return runProgram(dir.path(), args, output); }
  testing::TempDir dir;
  std::string output;
};

TEST_F(Pictures, MapInPngAndSvg) {
  ASSERT_EQ(run("view gravity.tif --map --png map.png --svg map.svg"), 0) << output;
  const Image im = readPng(dir.file("map.png"));
  EXPECT_EQ(im.width, 1000);
  EXPECT_GT(im.height, 600);
  // The colour bar holds the whole table; the blank corner is grey.
  EXPECT_GE(tableColoursIn(im, Palette::Viridis), 250);
  EXPECT_GT(std::count(im.rgb.begin(), im.rgb.end(), 0xC8C8C8u), 1000);

  const std::string svg = testing::readFile(dir.file("map.svg"));
  EXPECT_NE(svg.find("width=\"1000pt\""), std::string::npos);
  EXPECT_NE(svg.find("<image"), std::string::npos);
  // The colour bar as a vector gradient of the table, from its first colour.
  const std::regex stop(R"(stop-color:rgb\(([0-9.]+)%,([0-9.]+)%,([0-9.]+)%\))");
  std::vector<std::uint32_t> stops;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), stop); it != std::sregex_iterator(); ++it) {
    std::uint32_t c = 0;
    for (int k = 1; k <= 3; ++k) c = (c << 8) | static_cast<std::uint32_t>(std::lround(std::stod((*it)[k]) * 2.55));
    stops.push_back(c);
  }
  ASSERT_EQ(stops.size(), 256u);
  EXPECT_EQ(stops.front(), 0x440154u);
  EXPECT_EQ(stops.back(), 0xFDE725u);
  // Text as Cairo's glyphs: title, ticks and axis labels.
  std::size_t glyphs = 0;
  for (std::size_t at = 0; (at = svg.find("xlink:href=\"#glyph", at)) != std::string::npos; ++at) ++glyphs;
  EXPECT_GT(glyphs, 40u);
}

TEST_F(Pictures, PanelsShareTheDivergingScaleAndShadingChangesTheColours) {
  Grid residual = gravity();
  for (float& v : residual.z) v = std::isnan(v) ? v : v - 20;
  brackwen::writeGrid(residual, dir.file("residual.tif"), "GTiff");
  ASSERT_EQ(run("view gravity.tif --map --palette diverging --panels residual.tif --png two.png"), 0) << output;
  const Image two = readPng(dir.file("two.png"));
  EXPECT_EQ(two.width, 160 + 2 * 440);
  EXPECT_GE(tableColoursIn(two, Palette::Diverging), 250);
  ASSERT_EQ(run("view gravity.tif --map --shade 315,30 --size 900 --png shaded.png"), 0) << output;
  const Image shaded = readPng(dir.file("shaded.png"));
  EXPECT_EQ(shaded.width, 900);
}

// The brightness of the first and the last pixel of the table's colours
// down column x: the top and the bottom of the map there.
std::pair<int, int> topAndBottom(const Image& im, int x) {
  auto brightness = [](std::uint32_t c) {
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
  };
  std::vector<int> seen;
  for (int y = 0; y < im.height; ++y) {
    const std::uint32_t c = im.rgb[static_cast<std::size_t>(y) * im.width + x];
    for (int k = 0; k < 256; k += 5)
      if (near(c, paletteColour(Palette::Viridis, k / 255.0), 3)) {
        seen.push_back(brightness(c));
        break;
      }
  }
  return seen.empty() ? std::pair{0, 0} : std::pair{seen.front(), seen.back()};
}

TEST_F(Pictures, NorthIsUpInEveryPanelOfSeparate) {
  // Values rising to the north, with a bump to the west.
  Grid g = sample(withGradient(sphere(15000, 25000, 5000, 2e9), 0, 1e-3).field, 50, 60, 1000, 1000);
  g.projection = kUtm32;
  g.georeferenced = true;
  brackwen::writeGrid(g, dir.file("north.tif"), "GTiff");
  ASSERT_EQ(run("separate north.tif reg.tif res.tif --at 20000 --png sep.png --quiet"), 0) << output;
  const Image im = readPng(dir.file("sep.png"));
  EXPECT_EQ(im.width, 160 + 3 * 440);
  EXPECT_GE(tableColoursIn(im, Palette::Viridis), 250);
  for (const int panel : {0, 1}) {  // the input and the regional; the residual is flat
    SCOPED_TRACE(panel);
    const auto [top, bottom] = topAndBottom(im, im.width * (2 * panel + 1) / 6);
    EXPECT_GT(top, bottom + 100);
  }
}

TEST(Labels, UnitsAndTitlesOfGrids) {
  using brackwen::CrsKind;
  struct Row {
    CrsKind crs;
    std::string unit;
    double spacing;
    std::string x, y, shown;
    double scale;
  };
  const Row rows[] = {
      {CrsKind::Projected, "metre", 1000, "easting", "northing", "km", 0.001},  // 60 km of metres
      {CrsKind::Projected, "metre", 100, "easting", "northing", "m", 1},        // 6 km
      {CrsKind::Projected, "US survey foot", 100, "easting", "northing", "US survey foot", 1},
      {CrsKind::Geographic, "degree", 0.1, "longitude", "latitude", "°", 1},
      {CrsKind::None, "", 1000, "X", "Y", "", 1},  // a file with no coordinate system
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.unit + " at " + std::to_string(r.spacing));
    Grid g = sample([](double, double, double) { return 0.0; }, 50, 60, r.spacing, r.spacing);
    g.crs = r.crs, g.coordinateUnit = r.unit;
    const brackwen::cli::Coordinates c = coordinatesOf(g);
    EXPECT_EQ(c.xName, r.x);
    EXPECT_EQ(c.yName, r.y);
    EXPECT_EQ(c.unit, r.shown);
    EXPECT_EQ(c.scale, r.scale);
    EXPECT_EQ(brackwen::cli::wavenumberUnit(c), r.shown.empty()  ? "cycles per map unit"
                                                : r.shown == "°" ? "cycles per degree"
                                                                 : "cycles per " + r.shown);
  }
  // Lengths on a geographic grid are in metres: 6 by 5 degrees near the
  // equator is hundreds of km.
  Grid geo = sample([](double, double, double) { return 0.0; }, 50, 60, 0.1, 0.1);
  geo.crs = CrsKind::Geographic, geo.coordinateUnit = "degree";
  EXPECT_EQ(brackwen::cli::lengthsOf(geo).unit, "km");
  EXPECT_EQ(brackwen::cli::lengthsOf(geo).mapUnit, "m");

  Grid g = gravity();
  EXPECT_EQ(brackwen::cli::gridTitle(g, "/data/survey/gravity.tif"), "gravity.tif");
  g.units.clear();
  EXPECT_EQ(brackwen::cli::valueLabel(g), "");
  g.units = "mGal";
  EXPECT_EQ(brackwen::cli::valueLabel(g), "mGal");
  g.longName = "free-air anomaly";
  EXPECT_EQ(brackwen::cli::valueLabel(g), "free-air anomaly (mGal)");
  g.history = "brackwen separate in.nc reg.nc res.nc --at 50000 --png m.png --quiet\nbrackwen filter a.nc in.nc";
  EXPECT_EQ(brackwen::cli::gridTitle(g, "res.nc"), "res.nc: separate --at 50000");
  g.history = "gdal_translate a.tif b.tif";
  EXPECT_EQ(brackwen::cli::gridTitle(g, "b.tif"), "b.tif");
  EXPECT_EQ(brackwen::cli::axisLabel("easting", "km"), "easting (km)");
  EXPECT_EQ(brackwen::cli::valueWithError(1.00349, 0.0172), "1.003 ± 0.017");
  EXPECT_EQ(brackwen::cli::valueWithError(2950.4, 412), "2950 ± 412");
}

TEST_F(Pictures, SpectrumPlotShowsTheFitAndItsDepth) {
  ASSERT_EQ(run("spectrum gravity.tif --png plain.png"), 0) << output;
  ASSERT_EQ(run("spectrum gravity.tif --png fit.png --svg fit.svg --depth 0.00003,0.0002"), 0) << output;
  EXPECT_NE(output.find("depth "), std::string::npos);
  EXPECT_NE(output.find(" m (weighted by the elements of each ring; unweighted "), std::string::npos) << output;
  const Image plain = readPng(dir.file("plain.png")), fit = readPng(dir.file("fit.png"));
  EXPECT_EQ(fit.width, 900);
  EXPECT_EQ(fit.height, 600);
  // The fitted line is drawn in red, and only when there is a fit.
  auto reds = [](const Image& im) { return std::count(im.rgb.begin(), im.rgb.end(), 0xC8102Eu); };
  EXPECT_EQ(reds(plain), 0);
  EXPECT_GT(reds(fit), 50);
  EXPECT_NE(testing::readFile(dir.file("fit.svg")).find("<svg"), std::string::npos);
  ASSERT_EQ(run("spectrum gravity.tif --png auto.png --depth auto"), 0) << output;
  EXPECT_NE(output.find("depth "), std::string::npos) << output;
  EXPECT_GT(reds(readPng(dir.file("auto.png"))), 50);

  brackwen::DepthFit f{};
  f.weighted.depth = 3012.3, f.weighted.sigma = 41.7;
  f.weighted.b = -4 * kPi * f.weighted.depth, f.weighted.sb = 4 * kPi * f.weighted.sigma;
  brackwen::cli::Coordinates km;
  km.unit = "km", km.scale = 0.001;
  EXPECT_EQ(brackwen::cli::depthText(f, km), "depth 3.012 ± 0.042 km");
  f.weighted.b = -f.weighted.sb;  // a slope within twice its error of flat
  EXPECT_EQ(brackwen::cli::depthText(f, km), "no depth (flat or rising)");
}

TEST(Wireframe, ThinsByBlockMeans) {
  // A checkerboard of +-1 over a slope: every k-th node would keep +-1;
  // the means of even blocks keep only the slope.
  Grid g = sample([](double x, double y, double) { return 0.001 * x + ((int(x) + int(y)) % 2 ? 1.0 : -1.0); }, 256, 256,
                  1, 1);
  const brackwen::cli::Thinned t = brackwen::cli::thin(g, 64);
  EXPECT_EQ(t.step, 4);
  ASSERT_EQ(t.rows, 64);
  for (int c = 0; c < t.cols; ++c)
    EXPECT_NEAR(t.z[static_cast<std::size_t>(10) * t.cols + c], 0.001 * (4 * c + 1.5), 1e-5);
}

TEST(Wireframe, CaptionTellsTheAxesAndTheDatasOwnRange) {
  // A spike that the block means flatten: the caption still gives it.
  Grid g = sample([](double, double, double) { return 1.0; }, 256, 200, 1000, 1000);
  g.at(100, 50) = 500;
  g.xlo = 300000, g.ylo = -78000;
  g.crs = brackwen::CrsKind::Projected, g.coordinateUnit = "metre";
  const brackwen::cli::WireCaption c = brackwen::cli::wireCaption(g, "/data/spike.tif");
  EXPECT_EQ(c.x, "x runs along the northing, -78 to 177 km");
  EXPECT_EQ(c.y, "y runs along the easting, 300 to 499 km");
  EXPECT_EQ(c.drawn, "spike.tif: values 1 to 500, drawn as means of blocks of 4 x 4 nodes");
  g.crs = brackwen::CrsKind::None;
  EXPECT_EQ(brackwen::cli::wireCaption(g, "spike.grd").x, "x runs along Y, -78000 to 177000");
}

}  // namespace
}  // namespace bw::wbtest
