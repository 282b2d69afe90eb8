#include "workbench/mapview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "brackwen/error.h"
#include "workbench/axes.h"
#include "workbench/canvas.h"
#include "workbench/labels.h"

namespace brackwen::cli {

namespace {

// The values the colour table spans: the data's own range over every
// panel, made symmetric about zero for the diverging table.
struct ColourScale {
  double lo, hi;
  Palette palette;
};

struct PageSize {
  int width, height;
};

// The page's margins around the maps, in pixels.
constexpr double kTop = 44, kBottom = 62, kLeft = 84, kRight = 12, kBarArea = 118;
constexpr double kBarGap = 22, kBarWidth = 20;
constexpr double kTallest = 1.4;  // a map at most this many times as high as the page is wide
constexpr std::uint32_t kNoData = 0xC8C8C8;
constexpr double kFont = 13, kTitleFont = 16, kSmallestTitle = 10;

double radians(double deg) { return deg * std::numbers::pi / 180; }

// Height over width of the grid's area as drawn; a degree of longitude
// shrinks by the cosine of the latitude.
double aspectOf(const Grid& g) {
  double a = (g.rows * g.dy) / (g.cols * g.dx);
  if (coordinatesOf(g).geographic) a /= std::max(0.1, std::cos(radians(0.5 * (g.ylo + g.yhi()))));
  return a;
}

struct Frame {
  double x, y, w, h;
};

struct Layout {
  double cellWidth, mapHeight;
};

Layout layoutOf(const std::vector<MapPanel>& panels, const MapStyle& style) {
  const auto n = static_cast<double>(panels.size());
  const double cell = std::max(40.0, (style.width - kBarArea - kRight) / n - kLeft);
  double aspect = 0;
  for (const MapPanel& p : panels) aspect = std::max(aspect, aspectOf(p.grid));
  const double most = style.height > 0 ? style.height - kTop - kBottom : kTallest * style.width;
  return {cell, std::max(40.0, std::min(cell * aspect, most))};
}

// Panel k's map: as wide as its cell allows at its own shape, at the top.
Frame frameOf(const Layout& l, std::size_t k, const Grid& g) {
  const double aspect = aspectOf(g);
  const double w = std::min(l.cellWidth, l.mapHeight / aspect);
  const double cellX = kLeft + static_cast<double>(k) * (l.cellWidth + kLeft);
  return {cellX + 0.5 * (l.cellWidth - w), kTop, w, w * aspect};
}

// How much lighter (up to +1) or darker (down to -1) than flat ground each
// node is under the light: Lambert's law on the surface whose slopes are
// scaled so that the steepest twentieth of the grid leans at 45 degrees or
// more, whatever the units of the values.
std::vector<float> shading(const Grid& g, double azimuth, double altitude) {
  std::vector<double> gx(g.size(), 0.0), gy(g.size(), 0.0), steep(g.size());
  // Slopes over the ground as drawn: a degree of longitude shrunk as in aspectOf.
  const double dx = g.dx * (coordinatesOf(g).geographic ? std::cos(radians(0.5 * (g.ylo + g.yhi()))) : 1.0);
  auto value = [&](int r, int c) {
    return static_cast<double>(g.at(std::clamp(r, 0, g.rows - 1), std::clamp(c, 0, g.cols - 1)));
  };
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const std::size_t k = static_cast<std::size_t>(r) * g.cols + c;
      const double sx = (value(r, c + 1) - value(r, c - 1)) / ((std::min(c + 1, g.cols - 1) - std::max(c - 1, 0)) * dx);
      const double sy =
          (value(r + 1, c) - value(r - 1, c)) / ((std::min(r + 1, g.rows - 1) - std::max(r - 1, 0)) * g.dy);
      gx[k] = std::isfinite(sx) ? sx : 0, gy[k] = std::isfinite(sy) ? sy : 0;
      steep[k] = std::hypot(gx[k], gy[k]);
    }
  const auto at = steep.begin() + static_cast<long>(0.95 * static_cast<double>(steep.size() - 1));
  std::nth_element(steep.begin(), at, steep.end());
  const double scale = *at > 0 ? 1 / *at : 0;
  const double lx = std::sin(radians(azimuth)) * std::cos(radians(altitude));
  const double ly = std::cos(radians(azimuth)) * std::cos(radians(altitude)), lz = std::sin(radians(altitude));
  std::vector<float> out(g.size());
  for (std::size_t k = 0; k < g.size(); ++k) {
    const double nx = -scale * gx[k], ny = -scale * gy[k];
    const double lit = std::max(0.0, (nx * lx + ny * ly + lz) / std::sqrt(nx * nx + ny * ny + 1));
    out[k] = static_cast<float>(std::clamp(lit - lz, -1.0, 1.0));
  }
  return out;
}

// A colour darkened towards black or lightened towards white.
std::uint32_t shaded(std::uint32_t rgb, double light) {
  std::uint32_t out = 0;
  for (const int shift : {16, 8, 0}) {
    const double c = (rgb >> shift) & 0xFF;
    const double v = light < 0 ? c * (1 + 0.55 * light) : c + (255 - c) * 0.4 * light;
    out |= static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
  }
  return out;
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The grid as an image of one pixel a node, north up, blanks transparent.
Surface imageOf(const Grid& g, const ColourScale& scale, const MapStyle& style) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.cols, g.rows), cairo_surface_destroy);
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
    throw Error(ErrorCode::NoMemory, "not enough memory for the picture of the grid");
  const std::vector<float> light = style.shade ? shading(g, style.azimuth, style.altitude) : std::vector<float>{};
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int r = 0; r < g.rows; ++r) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(g.rows - 1 - r) * stride);
    for (int c = 0; c < g.cols; ++c) {
      const float v = g.at(r, c);
      if (std::isnan(v)) {
        row[c] = 0;
        continue;
      }
      std::uint32_t rgb = paletteColour(scale.palette, (v - scale.lo) / (scale.hi - scale.lo));
      if (style.shade) rgb = shaded(rgb, light[static_cast<std::size_t>(r) * g.cols + c]);
      row[c] = 0xFF000000u | rgb;
    }
  }
  cairo_surface_mark_dirty(image.get());
  return image;
}

// The ticks of one axis from lo to hi (shown units) over `length` pixels.
std::vector<Tick> ticksAlong(double lo, double hi, double start, double length, bool upward) {
  const std::vector<double> values = niceTicks(lo, hi, std::max(4, static_cast<int>(length / 90)));
  const double spacing = values.size() > 1 ? values[1] - values[0] : 0;
  std::vector<Tick> ticks;
  for (const double v : values) {
    const double f = (v - lo) / (hi - lo);
    ticks.push_back({upward ? start + length * (1 - f) : start + length * f, tickText(v, spacing)});
  }
  return ticks;
}

void drawPanel(cairo_t* cr, const MapPanel& panel, const Frame& f, const ColourScale& scale, const MapStyle& style) {
  const Grid& g = panel.grid;
  setColour(cr, kNoData);
  cairo_rectangle(cr, f.x, f.y, f.w, f.h);
  cairo_fill(cr);

  const Surface image = imageOf(g, scale, style);
  cairo_save(cr);
  cairo_rectangle(cr, f.x, f.y, f.w, f.h);
  cairo_clip(cr);
  cairo_translate(cr, f.x, f.y);
  cairo_scale(cr, f.w / g.cols, f.h / g.rows);
  cairo_set_source_surface(cr, image.get(), 0, 0);
  // Enlarged, each node keeps its own square; reduced, nodes are averaged.
  cairo_pattern_set_filter(cairo_get_source(cr), f.w >= g.cols ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);

  setColour(cr, 0x000000);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, std::round(f.x) + 0.5, std::round(f.y) + 0.5, std::round(f.w), std::round(f.h));
  cairo_stroke(cr);

  // Each node stands for the cell around it.
  const Coordinates c = coordinatesOf(g);
  const double x0 = (g.xlo - 0.5 * g.dx) * c.scale, x1 = (g.xhi() + 0.5 * g.dx) * c.scale;
  const double y0 = (g.ylo - 0.5 * g.dy) * c.scale, y1 = (g.yhi() + 0.5 * g.dy) * c.scale;
  drawTicks(cr, Side::Bottom, f.y + f.h, ticksAlong(x0, x1, f.x, f.w, false), kFont);
  drawTicks(cr, Side::Left, f.x, ticksAlong(y0, y1, f.y, f.h, true), kFont);
  drawText(cr, f.x + f.w / 2, f.y + f.h + 28, axisLabel(c.xName, c.unit), {kFont, false, Align::Middle});
  drawText(cr, f.x - kLeft + 4, f.y + f.h / 2, axisLabel(c.yName, c.unit),
           {kFont, false, Align::Middle, Align::Start, true});
  // A long title (a file's name and its operations) shrinks to its panel.
  TextStyle title{kTitleFont, true, Align::Middle, Align::End};
  const double room = f.w + kLeft - 12, wide = textWidth(cr, panel.title, title);
  if (wide > room) title.size = std::max(kSmallestTitle, title.size * room / wide);
  drawText(cr, f.x + f.w / 2, f.y - 10, panel.title, title);
}

void drawColourBar(cairo_t* cr, const ColourScale& scale, double x, double y, double height, const std::string& label) {
  constexpr int kStops = 256;
  const std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> ramp(
      cairo_pattern_create_linear(0, y + height, 0, y), cairo_pattern_destroy);
  for (int k = 0; k < kStops; ++k) {
    const double t = k / (kStops - 1.0);
    const std::uint32_t rgb = paletteColour(scale.palette, t);
    cairo_pattern_add_color_stop_rgb(ramp.get(), t, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                     (rgb & 0xFF) / 255.0);
  }
  cairo_rectangle(cr, x, y, kBarWidth, height);
  cairo_set_source(cr, ramp.get());
  cairo_fill(cr);
  setColour(cr, 0x000000);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, std::round(x) + 0.5, std::round(y) + 0.5, kBarWidth, std::round(height));
  cairo_stroke(cr);
  const std::vector<Tick> ticks = ticksAlong(scale.lo, scale.hi, y, height, true);
  drawTicks(cr, Side::Right, x + kBarWidth, ticks, kFont);
  double widest = 0;
  for (const Tick& t : ticks) widest = std::max(widest, textWidth(cr, t.label, {kFont}));
  if (!label.empty())
    drawText(cr, x + kBarWidth + 12 + widest, y + height / 2, label, {kFont, false, Align::Middle, Align::Start, true});
}

// The scale of the panels; throws Error (ComputeFailed) when every node of
// every panel is blank.
ColourScale colourScale(const std::vector<MapPanel>& panels, Palette palette) {
  double lo = INFINITY, hi = -INFINITY;
  for (const MapPanel& p : panels)
    for (const float v : p.grid.z)
      if (!std::isnan(v)) lo = std::min<double>(lo, v), hi = std::max<double>(hi, v);
  if (!(lo <= hi)) throw Error(ErrorCode::ComputeFailed, "every node of the grid is blank");
  if (palette == Palette::Diverging) {
    const double m = std::max(std::fabs(lo), std::fabs(hi));
    lo = -m, hi = m;
  }
  if (!(hi > lo)) {  // one value: a scale of one unit about it
    lo -= 0.5;
    hi += 0.5;
  }
  return {lo, hi, palette};
}

// The page the panels take at the style's width (and height, when given).
PageSize mapPage(const std::vector<MapPanel>& panels, const MapStyle& style) {
  if (style.height > 0) return {style.width, style.height};
  const Layout l = layoutOf(panels, style);
  return {style.width, static_cast<int>(std::ceil(kTop + l.mapHeight + kBottom))};
}

// Draws the panels on a page of `page` size in the colours of `scale`.
void drawMap(cairo_t* cr, const std::vector<MapPanel>& panels, const MapStyle& style, const PageSize& page,
             const ColourScale& scale) {
  MapStyle fitted = style;
  fitted.width = page.width, fitted.height = page.height;
  const Layout l = layoutOf(panels, fitted);
  double tallest = 0;
  for (std::size_t k = 0; k < panels.size(); ++k) {
    const Frame f = frameOf(l, k, panels[k].grid);
    drawPanel(cr, panels[k], f, scale, style);
    tallest = std::max(tallest, f.h);
  }
  const double barX = kLeft + static_cast<double>(panels.size()) * (l.cellWidth + kLeft) - kLeft + kBarGap;
  drawColourBar(cr, scale, barX, kTop, tallest, valueLabel(panels.front().grid));
}

}  // namespace

void writeMap(const std::vector<MapPanel>& panels, const MapStyle& style, const std::string& png,
              const std::string& svg) {
  const ColourScale scale = colourScale(panels, style.palette);  // refuses all-blank grids before any file is begun
  const PageSize page = mapPage(panels, style);
  const auto draw = [&](cairo_t* cr) { drawMap(cr, panels, style, page, scale); };
  if (!png.empty()) writePicture(png, PictureFormat::Png, page.width, page.height, draw);
  if (!svg.empty()) writePicture(svg, PictureFormat::Svg, page.width, page.height, draw);
}

}  // namespace brackwen::cli
