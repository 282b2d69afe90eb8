// The perspective surface display.
#pragma once

namespace bw {

// Draws WKRE(1..NROW, 1..NCOL) as a wire-frame surface with hidden lines
// removed, lets the user turn the view, and returns to the text screen.
// Returns at once when ISCR is 4. WKRE is only read. LINCOL is the working
// line colour and holds the colour of the last segment afterwards.
void DRAWIT(int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL, float RELIEF);

// One drawing of WKRE(1..NROW, 1..NCOL) seen from `view`, from the mode
// switch on, without the prompt. The legend shows the drawn values plus
// heightOrigin (the values are drawn as they are, so a grid given heights
// above its minimum stands up, and its legend still reads in its values).
struct View;
void drawSurface(const View& view, int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL,
                 float RELIEF, float heightOrigin);

// Forgets the answers typed at the display's prompts, as at program start.
void resetSurfaceDisplay();

}  // namespace bw
