// Axes of the workbench's pictures: round tick values and the ticks with
// their labels along a side of a frame.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

namespace brackwen::cli {

// Up to about `count` round values (1, 2 or 5 times a power of ten apart)
// covering lo..hi.
std::vector<double> niceTicks(double lo, double hi, int count);

// A tick value written with as many decimals as the ticks' spacing needs.
std::string tickText(double value, double spacing);

enum class Side { Bottom, Left, Top, Right };

struct Tick {
  double at;  // pixel along the side
  std::string label;
};

// Draws the ticks outward from the frame's edge at `edge` (a y for Bottom
// and Top, an x for Left and Right) with their labels beyond, in black.
void drawTicks(cairo_t* cr, Side side, double edge, const std::vector<Tick>& ticks, double fontSize);

}  // namespace brackwen::cli
