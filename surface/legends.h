// The frame of a surface display at the left edge of the screen: the fixed
// "Proper:" axes of the grid, the "View:" axes that turn with the azimuth,
// and the height legend (a colour scale on EGA, figures on CGA).
#pragma once

namespace bw {

// The character cell (ICOL, IROW) that holds pixel (IX, IY), by the cell
// size of the plot state.
void CONVPT(int IX, int IY, int& ICOL, int& IROW);

// Draws the frame and legends for azimuth AZIM (degrees), the range ZMIN to
// ZMAX and the band thresholds ZA (upper) and ZB (lower). ISCR 9 is the EGA
// screen, anything else the CGA screen.
void DRWCRD(float AZIM, float ZMAX, float ZMIN, float ZA, float ZB, int ISCR);

}  // namespace bw
