// The perspective surface display of a run: the view matrices and the
// projection, the floating horizon that hides the lines behind, the frame
// and legends, the turning of the view, and the drawing as a whole. The pure
// geometry (the eye, the order of the nodes, the fit into the screen) is in
// surface/view.h.
#pragma once
#include "fourier/blocks.h"
#include "plot/plot.h"
#include "screen/adapters.h"
#include "surface/horizn.h"
#include "surface/view.h"

namespace bw {

class Surface : public virtual Blocks, public virtual Plot {
 public:
  Horizn HORIZN{};

  // The answers typed last at the display's prompts; Enter alone repeats them.
  struct Answers {
    char rotate = 0;     // at the "R" to rotate prompt
    char direction = 0;  // at the prompt for the direction of a turn
  } viewAnswers;

  // Draws WKRE(1..NROW, 1..NCOL) as a wire-frame surface with hidden lines
  // removed, lets the user turn the view, and returns to the text screen.
  // Returns at once when ISCR is 4. WKRE is only read. LINCOL is the working
  // line colour and holds the colour of the last segment afterwards.
  void DRAWIT(int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL, float RELIEF);

  // One drawing of WKRE(1..NROW, 1..NCOL) seen from `view`, from the mode
  // switch on, without the prompt. The legend shows the drawn values plus
  // heightOrigin, so that a grid drawn as heights above its minimum still
  // reads in its own values.
  void drawSurface(const View& view, int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL,
                   float RELIEF, float heightOrigin);

  // --- view geometry over HORIZN

  // Clears and fills AZIMM, ELEVM and VIEWM of HORIZN for the view.
  void setViewMatrices(const View& view);

  // Projects node (X, Y) at height ZS (already scaled) with the VIEWM of HORIZN.
  Projected project(int X, int Y, float ZS, float L) const;

  // Scales the projected nodes of z to fill PLTWID by PLTHGT pixels around
  // column 400 and row 164 (EGA, ISCR 9) or 90 (CGA, ISCR 2). Nodes whose
  // projection is not finite take no part.
  Fit RENDOFF(const Plane& z, const NodeOrder& order, float ZSCALE, float L, float PLTHGT, float PLTWID,
              int ISCR) const;

  // --- the floating horizon: per pixel column, the highest row reached so
  // far by the lines of the surface. Profiles are drawn nearest first, so a
  // later segment shows only where it rises above everything in front of it.
  // Columns without a horizon entry (outside 1..640) count as hidden: nothing
  // there is on or above the horizon, and nothing raises it.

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

  // --- the frame at the left edge of the screen: the fixed "Proper:" axes of
  // the grid, the "View:" axes that turn with the azimuth, and the height
  // legend (a colour scale on EGA, figures on CGA)

  // The character cell (ICOL, IROW) that holds pixel (IX, IY), by the cell
  // size of the plot state.
  void CONVPT(int IX, int IY, int& ICOL, int& IROW) const;

  // Draws the frame and legends for azimuth AZIM (degrees), the range ZMIN to
  // ZMAX and the band thresholds ZA (upper) and ZB (lower). ISCR 9 is the EGA
  // screen, anything else the CGA screen.
  void DRWCRD(float AZIM, float ZMAX, float ZMIN, float ZA, float ZB, int ISCR);

  // --- the rotation prompt

  // Asks for one turn of the view at the bottom of the screen (R: 90 degrees
  // counterclockwise, B: 30 clockwise, U: 30 up, D: 15 down, either case; any
  // other answer asks again) and updates the whole view. Does not redraw.
  void SPN(View& view, int ISCR);
};

}  // namespace bw
