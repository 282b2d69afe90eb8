// The floating horizon: per pixel column, the highest row reached so far
// by the lines of the surface. Profiles are drawn nearest first, so a later
// segment shows only where it rises above everything in front of it.
//
// Columns without a horizon entry (outside 1..640) count as hidden: nothing
// there is on or above the horizon, and nothing raises it.
#pragma once

namespace bw {

// Sets every column's horizon to the last row of the screen.
void resetHorizon(int lastRow);

// Draws the part of the segment from (IXP, IYP) to (IX, IY) that lies on or
// above the horizon, in colour ICOL. Both ends visible: the whole segment;
// otherwise, walking the columns from IXP to IX, only the first visible
// stretch. A segment that runs leftwards or stays in one column has no
// columns to walk and is drawn only when both of its ends are visible.
void drawVisible(int IXP, int IYP, int IX, int IY, int ICOL);

// Raises the horizon along the segment from (IXP, IYP) to (IX, IY), for the
// columns IXP to IX - 1; the end column belongs to the next segment.
void MASK(int IX, int IY, int IXP, int IYP);

}  // namespace bw
