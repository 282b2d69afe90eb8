/*
 * Picks round tick values for a range, writes them with just enough decimals, and strokes tick
 * marks with their labels along one side of a frame. The three functions call none of each other:
 * a caller turns values into pixel positions and labels, then passes them to drawTicks as Ticks.
 */
#include "workbench/axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "workbench/canvas.h"

namespace brackwen::cli {

namespace {
constexpr double kTickLength = 5, kGap = 3;
}

std::vector<double> niceTicks(double lo, double hi, int count) {
  // The negated test also catches a NaN bound, so a range without width gives the single tick lo.
  if (!(hi > lo)) return {lo};
  const double raw = (hi - lo) / count;
  const double mag = std::pow(10, std::floor(std::log10(raw)));
  double step = 10 * mag;
  // For 0 to 100 with count 6, raw is 16.7 and mag 10; 10 is too small and 20 is enough, so the
  // ticks run 0, 20, ... 100.
  for (const double m : {1.0, 2.0, 5.0})
    if (m * mag >= raw) {
      step = m * mag;
      break;
    }
  std::vector<double> ticks;
  // The margin of 1e-9 of a step keeps a tick that rounding has put just outside either end.
  for (double t = std::ceil(lo / step - 1e-9) * step; t <= hi + step * 1e-9; t += step)
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
  return ticks;
}

std::string tickText(double value, double spacing) {
  // A spacing of 0.05 has the logarithm -1.3, floored to -2, hence 2 decimals; a spacing of 20
  // gives -1, raised to 0. The 1e-9 keeps an exact power of ten such as 0.001 from slipping to one
  // decimal more.
  const int decimals = spacing > 0 ? std::clamp(static_cast<int>(-std::floor(std::log10(spacing) + 1e-9)), 0, 9) : 3;
  char s[64];
  std::snprintf(s, sizeof s, "%.*f", decimals, value);
  return s;
}

void drawTicks(cairo_t* cr, Side side, double edge, const std::vector<Tick>& ticks, double fontSize) {
  const bool across = side == Side::Bottom || side == Side::Top;
  const double out = side == Side::Bottom || side == Side::Right ? 1 : -1;
  setColour(cr, 0x000000);
  cairo_set_line_width(cr, 1);
  TextStyle style{fontSize};
  if (across) {
    style.across = Align::Middle;
    style.down = side == Side::Bottom ? Align::Start : Align::End;
  } else {
    style.across = side == Side::Right ? Align::Start : Align::End;
    style.down = Align::Middle;
  }
  for (const Tick& t : ticks) {
    // The half pixel centres the line of width 1 on one row or column of pixels, so that it is not
    // smeared over two.
    const double a = std::round(t.at) + 0.5, e = std::round(edge) + 0.5;
    if (across) {
      cairo_move_to(cr, a, e);
      cairo_line_to(cr, a, e + out * kTickLength);
    } else {
      cairo_move_to(cr, e, a);
      cairo_line_to(cr, e + out * kTickLength, a);
    }
    cairo_stroke(cr);
    const double beyond = edge + out * (kTickLength + kGap);
    if (across)
      drawText(cr, t.at, beyond, t.label, style);
    else
      drawText(cr, beyond, t.at, t.label, style);
  }
}

}  // namespace brackwen::cli
