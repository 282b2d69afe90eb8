// The perspective surface display.
#pragma once

namespace bw {

// Draws WKRE(1..NROW, 1..NCOL) as a wire-frame surface with hidden lines
// removed, lets the user turn the view, and returns to the text screen.
// Returns at once when ISCR is 4. WKRE is only read.
void DRAWIT(int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL, float RELIEF);

}  // namespace bw
