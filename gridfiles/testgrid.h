// The demonstration grid (menu choice T).
#pragma once

namespace bw {

// Fills WKRE(1..32, 1..32) with sin(r^2)/r^2 and sets the sizes and limits.
void TESTFUNC(int& NROW, int& NCOL, float& XLO, float& XHI, float& YLO, float& YHI);

}  // namespace bw
