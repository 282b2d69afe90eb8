/*
 * Draws the power spectrum with cairo: ln power against wavenumber, with wavelengths along the
 * top, fitted lines and a key. drawSpectrum() finds the data range, builds a Scale that turns data
 * into pixels, and passes it to the helpers. Spectrum and fits arrive in map units but are shown
 * in the units of the coordinates: wavenumbers are divided by their scale and depths multiplied by
 * it. What is drawn later covers what came before, so the order of the steps matters.
 */
#include "workbench/spectrumplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "brackwen/error.h"
#include "workbench/axes.h"
#include "workbench/canvas.h"

namespace brackwen::cli {

namespace {

// Margins around the plot and the font size, in pixels. The top margin is the widest because it
// holds the title and the wavelength axis.
constexpr double kLeft = 84, kRight = 28, kTop = 92, kBottom = 64, kFont = 13;
constexpr double kLeastTickGap = 56;  // pixels between wavelength ticks
constexpr unsigned kData = 0x1F4FBF, kFit = 0xC8102E, kBand = 0xF6E3E3, kGridLine = 0xE4E4E4;

// Maps data ranges to the plot's rectangle. Pixel rows count downwards, so py() turns the axis
// over: y0 lands on the bottom edge and y1 on the top. Neither range may be empty, as both are
// divisors.
struct Scale {
  double x0, x1, y0, y1, left, top, w, h;
  double px(double x) const { return left + (x - x0) / (x1 - x0) * w; }
  double py(double y) const { return top + h - (y - y0) / (y1 - y0) * h; }
};

std::string wavelengthUnit(const Coordinates& c) { return c.unit.empty() ? "map units" : c.unit; }

// Round wavelengths (1, 2 or 5 times a power of ten) along the top, from
// the longest that fits, no two closer than kLeastTickGap.
std::vector<Tick> wavelengthTicks(const Scale& s) {
  std::vector<Tick> ticks;
  // Infinity lets the first tick pass the test of the gap.
  double last = INFINITY;
  // Starts in the decade of the shortest wavelength, 1 / x1. With x1 = 0.03 and a plot 788 pixels
  // wide from 84, 10 and 20 lie off the right edge, 50, 100, 200 and 500 get ticks, 1000 is too
  // close to 500, and 2000 ends the search.
  for (int e = static_cast<int>(std::floor(std::log10(1 / s.x1))); e < 12; ++e)
    for (const double m : {1.0, 2.0, 5.0}) {  // shortest first: from the right
      const double wave = m * std::pow(10, e), at = s.px(1 / wave);
      // The small tolerance keeps a tick that falls on the right edge from being lost to rounding.
      if (1 / wave > s.x1 * (1 + 1e-9)) continue;
      // Positions only move left as the wavelength grows, so nothing after this one can fit
      // either.
      if (at < s.left + 14) return ticks;
      if (last - at < kLeastTickGap) continue;
      // These ticks have no constant step, so the wavelength itself, but at most 1, is passed in
      // its place.
      ticks.push_back({at, tickText(wave, std::min(wave, 1.0))});
      last = at;
    }
  return ticks;
}

void drawCurve(cairo_t* cr, const Scale& s, const std::vector<SpectrumBin>& bins) {
  setColour(cr, kData);
  cairo_set_line_width(cr, 1.2);
  bool first = true;
  for (const SpectrumBin& b : bins) {
    // A ring without power has no finite logarithm. It is left out, and the line joins its
    // neighbours directly.
    if (!(b.power > 0)) continue;
    const double x = s.px(b.k), y = s.py(std::log(b.power));
    first ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_stroke(cr);
  // The dots need a pass of their own: filling them in the first loop would use up the path of the
  // curve.
  for (const SpectrumBin& b : bins) {
    if (!(b.power > 0)) continue;
    cairo_arc(cr, s.px(b.k), s.py(std::log(b.power)), 2.2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
  }
}

// The key in the plot's upper right corner, where the falling spectrum
// leaves room: the curve, the fitted line with its band, the depth.
void drawLegend(cairo_t* cr, const Scale& s, const SpectrumPlot& plot, double scale) {
  // Since 0 stands for no swatch, a black swatch is not possible.
  struct Entry {
    unsigned swatch;  // 0: none
    std::string text;
    TextStyle style;
  };
  std::vector<Entry> entries{{kData, "ln P, the mean power of each ring", {kFont}}};
  auto band = [&](const DepthFit& f, const char* lead) {
    char text[96];
    std::snprintf(text, sizeof text, "%s%.3g to %.3g ", lead, f.k1 / scale, f.k2 / scale);
    return text + wavenumberUnit(plot.coordinates);
  };
  // A single fit gets three lines: its band, the depth in larger type and the unweighted depth.
  // Several fits get one line each, and with no fits the loop adds nothing.
  if (plot.fits.size() == 1) {
    const DepthFit& f = plot.fits.front();
    entries.push_back({kFit, band(f, "fit over "), {kFont}});
    entries.push_back({0, depthText(f, plot.coordinates), {kFont + 3, true}});
    entries.push_back(
        {0,
         "weighted by each ring's elements; unweighted " +
             valueWithError(f.plain.depth * plot.coordinates.scale, f.plain.sigma * plot.coordinates.scale),
         {kFont - 1}});
  } else {
    for (const DepthFit& f : plot.fits)
      entries.push_back({kFit, depthText(f, plot.coordinates) + ", " + band(f, "k "), {kFont, true}});
  }
  constexpr double kSwatch = 26, kPad = 10, kLine = 24;
  double widest = 0;
  // The box is sized from the measured texts before anything is drawn. With one fit there are four
  // entries, so its height is 10 + 24 * 4 + 5 = 111 pixels.
  for (const Entry& e : entries) widest = std::max(widest, textWidth(cr, e.text, e.style));
  const double w = kPad + kSwatch + 8 + widest + kPad, h = kPad + kLine * entries.size() + kPad / 2;
  const double x = s.left + s.w - w - 8, y = s.top + 8;
  cairo_rectangle(cr, x, y, w, h);
  // Slightly transparent, so that a curve running under the key still shows faintly.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const double mid = y + kPad + kLine * (k + 0.5);
    if (e.swatch) {
      setColour(cr, e.swatch);
      cairo_move_to(cr, x + kPad, mid);
      cairo_line_to(cr, x + kPad + kSwatch, mid);
      cairo_stroke(cr);
    }
    TextStyle style = e.style;
    style.down = Align::Middle;
    setColour(cr, 0x000000);
    drawText(cr, x + kPad + kSwatch + 8, mid, e.text, style);
  }
}

}  // namespace

std::string wavenumberUnit(const Coordinates& c) {
  if (c.unit.empty()) return "cycles per map unit";
  return "cycles per " + (c.unit == "°" ? std::string("degree") : c.unit);
}

// The slope must lie clearly below zero, not just be negative: b = -10 passes with sb = 4 (-10 <
// -8) but not with sb = 6. NaN fails the comparison and so counts as not falling.
bool falls(const DepthFit& fit) { return fit.weighted.b < -2 * fit.weighted.sb; }

// Lengths are multiplied by the scale where wavenumbers are divided by it: with a scale of 0.001,
// a depth of 1500 is shown as 1.5.
std::string depthText(const DepthFit& fit, const Coordinates& c) {
  if (!falls(fit)) return "no depth (flat or rising)";
  return "depth " + valueWithError(fit.weighted.depth * c.scale, fit.weighted.sigma * c.scale) + " " +
         wavelengthUnit(c);
}

void drawSpectrum(cairo_t* cr, const SpectrumPlot& plot, int width, int height) {
  // Wavenumbers are shown per shown unit: k / scale.
  const double scale = plot.coordinates.scale;
  double kmax = 0, lo = INFINITY, hi = -INFINITY;
  int points = 0;
  for (const SpectrumBin& b : plot.bins)
    if (b.power > 0) {
      kmax = std::max(kmax, b.k / scale);
      lo = std::min(lo, std::log(b.power)), hi = std::max(hi, std::log(b.power));
      ++points;
    }
  // Rings without power are not counted, and a line needs at least two points.
  if (points < 2) throw Error(ErrorCode::ComputeFailed, "too few wavenumbers with power to plot");
  // The floor of 1 keeps the range from being empty when the spectrum is flat: with lo = hi = 2
  // the axis runs from 1.95 to 2.05.
  const double pad = 0.05 * std::max(hi - lo, 1.0);
  Scale s{0, kmax, lo - pad, hi + pad, kLeft, kTop, width - kLeft - kRight, height - kTop - kBottom};
  // A copy, because plot is const. The fits are not converted, so their k1 and k2 are divided by
  // the scale wherever they are drawn.
  std::vector<SpectrumBin> shown = plot.bins;
  for (SpectrumBin& b : shown) b.k /= scale;

  // Drawn first, so that the grid lines and the curve lie over the shading.
  if (plot.fits.size() == 1) {  // the band of a single fit
    const DepthFit& f = plot.fits.front();
    setColour(cr, kBand);
    cairo_rectangle(cr, s.px(f.k1 / scale), s.top, s.px(f.k2 / scale) - s.px(f.k1 / scale), s.h);
    cairo_fill(cr);
  }
  const std::vector<double> xs = niceTicks(s.x0, s.x1, 8), ys = niceTicks(s.y0, s.y1, 7);
  setColour(cr, kGridLine);
  cairo_set_line_width(cr, 1);
  // The half pixel centres a line of width 1 on a row or column of pixels, which keeps it sharp.
  for (const double x : xs)
    cairo_move_to(cr, std::round(s.px(x)) + 0.5, s.top), cairo_line_to(cr, std::round(s.px(x)) + 0.5, s.top + s.h);
  for (const double y : ys)
    cairo_move_to(cr, s.left, std::round(s.py(y)) + 0.5), cairo_line_to(cr, s.left + s.w, std::round(s.py(y)) + 0.5);
  cairo_stroke(cr);

  // The clip keeps the curve and the fitted lines inside the frame. It is lifted before the ticks
  // and labels, which lie outside.
  cairo_save(cr);
  cairo_rectangle(cr, s.left, s.top, s.w, s.h);
  cairo_clip(cr);
  drawCurve(cr, s, shown);
  setColour(cr, kFit);
  cairo_set_line_width(cr, 2.2);
  for (const DepthFit& fit : plot.fits) {
    const LineFit& f = fit.weighted;  // ln P = a + b k, k per map unit
    // The height comes from k in map units, as the line was fitted; only the position across uses
    // the scaled wavenumber.
    cairo_move_to(cr, s.px(fit.k1 / scale), s.py(f.a + f.b * fit.k1));
    cairo_line_to(cr, s.px(fit.k2 / scale), s.py(f.a + f.b * fit.k2));
    cairo_stroke(cr);
  }
  cairo_restore(cr);

  setColour(cr, 0x000000);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, std::round(s.left) + 0.5, std::round(s.top) + 0.5, std::round(s.w), std::round(s.h));
  cairo_stroke(cr);
  std::vector<Tick> bottom, left;
  // The step between ticks is passed along with each value; 1 stands in when there are fewer than
  // two ticks.
  for (const double x : xs) bottom.push_back({s.px(x), tickText(x, xs.size() > 1 ? xs[1] - xs[0] : 1)});
  for (const double y : ys) left.push_back({s.py(y), tickText(y, ys.size() > 1 ? ys[1] - ys[0] : 1)});
  drawTicks(cr, Side::Bottom, s.top + s.h, bottom, kFont);
  drawTicks(cr, Side::Left, s.left, left, kFont);
  drawTicks(cr, Side::Top, s.top, wavelengthTicks(s), kFont);
  drawText(cr, s.left + s.w / 2, s.top + s.h + 30, "wavenumber (" + wavenumberUnit(plot.coordinates) + ")",
           {kFont, false, Align::Middle});
  drawText(cr, s.left + s.w / 2, s.top - 26, "wavelength (" + wavelengthUnit(plot.coordinates) + ")",
           {kFont, false, Align::Middle, Align::End});
  drawText(cr, 14, s.top + s.h / 2, "ln power", {kFont, false, Align::Middle, Align::Start, true});
  drawText(cr, width / 2.0, 12, "Radially averaged power spectrum of " + plot.title, {kFont + 3, true, Align::Middle});
  // Last, so that the key lies over the curve and the fitted lines.
  drawLegend(cr, s, plot, scale);
}

}  // namespace brackwen::cli
