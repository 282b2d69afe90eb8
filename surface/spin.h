// The rotation prompt of the surface display.
#pragma once

#include "surface/view.h"

namespace bw {

// Asks for one turn of the view at the bottom of the screen (R: 90 degrees
// counterclockwise, B: 30 clockwise, U: 30 up, D: 15 down, either case; any
// other answer asks again) and updates the whole view. Does not redraw.
void SPN(View& view, int ISCR);

// Forgets the last direction typed, as at program start.
void resetSpin();

}  // namespace bw
