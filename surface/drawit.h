// The perspective surface display.
#pragma once

namespace bw {

// Draws WKRE(1..NROW, 1..NCOL) as a wire-frame surface with hidden lines
// removed, lets the user turn the view, and returns to the text screen.
// Returns at once when ISCR is 4. WKRE is only read. LINCOL is the working
// line colour and holds the colour of the last segment afterwards.
void DRAWIT(int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL, float RELIEF);

// Forgets the answers typed at the display's prompts, as at program start.
void resetSurfaceDisplay();

}  // namespace bw
