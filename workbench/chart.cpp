/*
 * Draws a line chart into a Picture: grid lines with their labels, then the axes, the series and
 * the titles. The first series alone sets the ranges, and px and py carry both ticks and data to
 * pixels, so the two stay aligned. There must be at least one series, the first must hold values,
 * and each needs a y for every x.
 */
#include "workbench/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brackwen::cli {

namespace {
constexpr std::uint32_t kBackground = 0xFFFFFF, kInk = 0x000000, kGrid = 0xDDDDDD;
constexpr int kLeft = 80, kRight = 20, kTop = 30, kBottom = 50;

std::string label(double v) {
  char s[32];
  // Writes a value within 1e-12 of zero as 0, so that a rounding remainder at the zero tick does
  // not show up as something like 1e-17.
  std::snprintf(s, sizeof s, "%.4g", std::fabs(v) < 1e-12 ? 0.0 : v);
  return s;
}
}  // namespace

std::vector<double> niceTicks(double lo, double hi, int count) {
  if (!(hi > lo)) return {lo};
  const double raw = (hi - lo) / count;
  const double mag = std::pow(10, std::floor(std::log10(raw)));
  double step = mag;
  // For 0 to 4.2 with count 6, raw is 0.7 and mag 0.1; 0.5 is too small, so the step is 1 and the
  // ticks are 0 to 4.
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * mag >= raw) {
      step = m * mag;
      break;
    }
  std::vector<double> ticks;
  for (double t = std::ceil(lo / step) * step; t <= hi + step * 1e-9; t += step) ticks.push_back(t);
  return ticks;
}

Picture drawChart(const std::vector<Series>& series, const ChartText& text, int width, int height) {
  Picture p(width, height, kBackground);
  const Series& first = series.front();
  // X starts at 0 whatever the data, while Y starts at the smallest value.
  double x0 = 0, x1 = *std::max_element(first.x.begin(), first.x.end());
  double y0 = *std::min_element(first.y.begin(), first.y.end());
  double y1 = *std::max_element(first.y.begin(), first.y.end());
  // Widens a range without extent, which px or py would divide by: a series flat at 5 gets the Y
  // range 4 to 6.
  if (!(x1 > x0)) x1 = x0 + 1;
  if (!(y1 > y0)) y0 -= 1, y1 += 1;
  const int pw = width - kLeft - kRight, ph = height - kTop - kBottom;
  auto px = [&](double x) { return kLeft + static_cast<int>(std::lround((x - x0) / (x1 - x0) * pw)); };
  // Pixel rows count downward, so the height is taken off the bottom edge. In a picture 400 high
  // ph is 320: y0 falls on row 350 and y1 on row 30.
  auto py = [&](double y) { return kTop + ph - static_cast<int>(std::lround((y - y0) / (y1 - y0) * ph)); };

  for (const double t : niceTicks(x0, x1, 6)) {
    p.line(px(t), kTop, px(t), kTop + ph, kGrid);
    const std::string s = label(t);
    // Characters have a fixed width, so half the length times kCharWidth centres the label under
    // its tick.
    p.text(px(t) - static_cast<int>(s.size()) * kCharWidth / 2, kTop + ph + 6, s, kInk);
  }
  for (const double t : niceTicks(y0, y1, 6)) {
    p.line(kLeft, py(t), kLeft + pw, py(t), kGrid);
    const std::string s = label(t);
    p.text(kLeft - 6 - static_cast<int>(s.size()) * kCharWidth, py(t) - kCharHeight / 2, s, kInk);
  }
  p.line(kLeft, kTop, kLeft, kTop + ph, kInk);
  p.line(kLeft, kTop + ph, kLeft + pw, kTop + ph, kInk);
  for (const Series& s : series)
    for (std::size_t k = 1; k < s.x.size(); ++k)
      p.line(px(s.x[k - 1]), py(s.y[k - 1]), px(s.x[k]), py(s.y[k]), s.colour);
  p.text((width - static_cast<int>(text.title.size()) * kCharWidth) / 2, 8, text.title, kInk);
  p.text(kLeft + (pw - static_cast<int>(text.xLabel.size()) * kCharWidth) / 2, height - kCharHeight - 8, text.xLabel,
         kInk);
  p.text(4, 8, text.yLabel, kInk);
  return p;
}

}  // namespace brackwen::cli
