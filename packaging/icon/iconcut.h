// The program's icon, cut from a picture of its own demonstration surface:
// the lit part of the drawing area, centred on a black square and scaled
// down by averaging, so that thin lines stay visible as fainter lines.
#pragma once
#include "presenters/frame.h"

namespace bw::icon {

struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// The smallest area within `within` that holds every pixel that is not black;
// empty (right <= left) when there is none.
Area litArea(const present::Frame& picture, Area within);

// `area` of the picture (which lies within it), centred on a black square
// with a margin of `marginPercent` of its longer side on each side, scaled
// to size by size pixels.
present::Frame squareIcon(const present::Frame& picture, Area area, int size, int marginPercent);

}  // namespace bw::icon
