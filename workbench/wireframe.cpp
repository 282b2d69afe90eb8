/*
 * Draws a grid as a surface on an emulated EGA screen and writes that screen, with a strip of
 * captions below, as a PNG. writeWireframe refuses a grid of blanks, thins the rest, and passes
 * the thinned grid and the full grid's range to drawEga and captionOf. drawEga returns plain
 * pixels, which cairo then scales to the size asked for. wireCaption gives the same captions
 * without drawing.
 */
#include "workbench/wireframe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <tuple>

#include "brackwen/error.h"
#include "screen/adapters.h"
#include "screen/vpc/host.h"
#include "screen/vpc/stop.h"
#include "surface/surface.h"
#include "workbench/canvas.h"
#include "workbench/labels.h"
#include "workbench/thin.h"

namespace brackwen::cli {

namespace {

constexpr int kMostNodes = 64;  // the workspace of the surface display
constexpr int kEga = 9;
constexpr float kEgaWidth = 425, kEgaHeight = 232, kEgaRelief = 0.8f;
// Screen and strip together are 640 x 392 units, the space in which the picture is laid out before
// scaling.
constexpr int kScreenW = 640, kScreenH = 350, kStrip = 42;
// The character rows of the colour scale's top and bottom figures.
constexpr int kTopFigureRow = 18, kBottomFigureRow = 24, kFigureColumn = 2, kFigureCells = 12;

// The 16 colours of the EGA screen as 0xRRGGBB.
constexpr std::uint32_t kEgaColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The virtual PC's host while a picture is drawn: nothing is typed, nothing shown.
class QuietHost : public bw::vpc::Host {
 public:
  // There is no key to return, so a wait for one ends in an exception instead of hanging.
  bw::vpc::KeyPress waitKey() override { throw bw::EndOfInput{}; }
  std::string readLine() override { throw bw::EndOfInput{}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}
};

bw::View viewFrom(double azimuth, double elevation) {
  bw::View v{};
  v.AZIM = static_cast<float>(azimuth);
  // An elevation of exactly 0 is replaced by a tiny angle, so aimEye is not handed a zero; it is
  // called once both angles are set.
  v.ELEV = elevation == 0 ? 0.00001f : static_cast<float>(elevation);
  bw::aimEye(v);
  return v;
}

std::string number(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6g", v);
  return s;
}

struct Range {
  float lo, hi;
};

// Starts from reversed infinities, so the first value sets both ends. A grid of blanks would keep
// them, which is why writeWireframe turns it away first.
Range rangeOf(const Grid& g) {
  Range r{INFINITY, -INFINITY};
  for (const float v : g.z)
    if (!std::isnan(v)) r.lo = std::min(r.lo, v), r.hi = std::max(r.hi, v);
  return r;
}

// The EGA screen of the surface drawn from the thinned grid, as 0xRRGGBB.
// The colour scale's top and bottom figures are the data's own extremes
// (the block means lie within them; the bands between are the drawing's).
std::vector<std::uint32_t> drawEga(const Thinned& t, const Range& data, const WireView& view) {
  const auto display = std::make_unique<bw::Surface>();
  // WKRE counts from 1 and t.z from 0. Heights are stored above the minimum, so the lowest is 0,
  // and drawSurface gets the minimum separately.
  for (int i = 1; i <= t.rows; ++i)
    for (int j = 1; j <= t.cols; ++j)
      display->WKRE(i, j) = t.z[static_cast<std::size_t>(i - 1) * t.cols + (j - 1)] - t.minimum;
  QuietHost host;
  display->pc.attach(&host);
  int LINCOL = 0;
  display->drawSurface(viewFrom(view.azimuth, view.elevation), t.rows, t.cols, kEga, kEgaWidth, kEgaHeight, LINCOL,
                       kEgaRelief, t.minimum);
  // Runs after drawSurface, to replace the figures it left: columns 2 to 13 of each row are
  // blanked, then the value is written from column 2.
  for (const auto& [row, value, colour] : {std::tuple{kTopFigureRow, data.hi, bw::ega::kYellow},
                                           std::tuple{kBottomFigureRow, data.lo, bw::ega::kLightBlue}}) {
    display->BLANK(kFigureColumn, row, kFigureColumn + kFigureCells - 1, row);
    display->CURSET(kFigureColumn, row);
    display->ROUT(value, 3, colour);
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kScreenW) * kScreenH);
  // The mask keeps the colour number within the 16 entries of kEgaColours.
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      pixels[static_cast<std::size_t>(y) * kScreenW + x] = kEgaColours[display->pc.pixel(x, y) & 15];
  // host is declared after display and so is destroyed before it; detaching keeps display from
  // holding a pointer to a dead host.
  display->pc.attach(nullptr);
  return pixels;
}

WireCaption captionOf(const Grid& g, const Thinned& t, const Range& data, const std::string& path) {
  const Coordinates c = coordinatesOf(g);
  const std::string unit = c.unit.empty() ? "" : " " + c.unit;
  WireCaption k;
  // The diagram's x is the first index of the grid (its rows, along Y),
  // its y the second (the columns, along X).
  const std::string article = c.unit.empty() ? "" : "the ";
  // Both ends are multiplied by the scale of the coordinates, so that they agree with the unit
  // printed after them.
  k.x =
      "x runs along " + article + c.yName + ", " + number(g.ylo * c.scale) + " to " + number(g.yhi() * c.scale) + unit;
  k.y =
      "y runs along " + article + c.xName + ", " + number(g.xlo * c.scale) + " to " + number(g.xhi() * c.scale) + unit;
  k.drawn = gridTitle(g, path) + ": values " + number(data.lo) + " to " + number(data.hi);
  const std::string v = valueLabel(g);
  if (!v.empty()) k.drawn += " " + v;
  k.drawn += t.step > 1
                 ? ", drawn as means of blocks of " + std::to_string(t.step) + " x " + std::to_string(t.step) + " nodes"
                 : ", every node drawn";
  return k;
}

}  // namespace

// Thins the grid with the same limit as the drawing, so that the block size in the caption is the
// one drawn.
WireCaption wireCaption(const Grid& g, const std::string& path) {
  return captionOf(g, thin(g, kMostNodes), rangeOf(g), path);
}

void writeWireframe(const Grid& g, const std::string& path, const WireView& view, const std::string& target) {
  // Has to come first: without a single value, the range and the fill would have nothing to work
  // from.
  if (countBlanks(g) == g.size()) throw Error(ErrorCode::ComputeFailed, path + ": every node of the grid is blank");
  const Thinned t = thin(g, kMostNodes);
  const Range data = rangeOf(g);
  std::vector<std::uint32_t> pixels = drawEga(t, data, view);
  const WireCaption caption = captionOf(g, t, data, path);
  // Cairo uses the pixels in place and does not copy them, so the vector has to outlive this
  // surface and keep its size. RGB24 takes one 32-bit word a pixel, 0xRRGGBB in the low bits,
  // hence the stride of 640 * 4 bytes.
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> ega(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, kScreenW,
                                          kScreenH, kScreenW * 4),
      cairo_surface_destroy);
  // The two axes are scaled separately: 640 x 392 gives 1 and 1, 1280 x 392 stretches the width
  // alone.
  writePicture(target, PictureFormat::Png, view.width, view.height, [&](cairo_t* cr) {
    // Drawn at the screen's own size, scaled to the picture's.
    cairo_scale(cr, static_cast<double>(view.width) / kScreenW, static_cast<double>(view.height) / (kScreenH + kStrip));
    // Black goes down first because the screen's image does not reach the caption strip.
    setColour(cr, 0x000000);
    cairo_paint(cr);
    cairo_set_source_surface(cr, ega.get(), 0, 0);
    // Acts on the current source, so it stands between setting the source and painting. Nearest
    // keeps the EGA colours unmixed when the picture is scaled.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    setColour(cr, 0xAAAAAA);
    cairo_set_line_width(cr, 1);
    // The half unit centres the line on one row of pixels, so at scale 1 it is not smeared over
    // two.
    cairo_move_to(cr, 0, kScreenH + 0.5);
    cairo_line_to(cr, kScreenW, kScreenH + 0.5);
    cairo_stroke(cr);
    const TextStyle style{12};
    setColour(cr, kEgaColours[bw::ega::kLightCyan]);
    drawText(cr, 8, kScreenH + 5, caption.x, style);
    setColour(cr, kEgaColours[bw::ega::kLightGreen]);
    drawText(cr, kScreenW / 2.0, kScreenH + 5, caption.y, style);
    setColour(cr, 0xAAAAAA);
    drawText(cr, 8, kScreenH + 23, caption.drawn, style);
  });
}

}  // namespace brackwen::cli
