// Placeholder until this subsystem is built.
#include "gridfiles/testgrid.h"

namespace bw {

void TESTFUNC(int& NROW, int& NCOL, float& XLO, float& XHI, float& YLO, float& YHI) { NROW = NCOL = 32; XLO = YLO = -3.14159f; XHI = YHI = 3.14159f; }

}  // namespace bw
