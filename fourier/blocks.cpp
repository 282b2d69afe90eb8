/*
 * Defines the blocks at namespace scope, where static storage starts them zeroed.
 */
#include "fourier/blocks.h"

namespace bw {

Wkgrid WKGRID;
Orgrid ORGRID;
Pspec PSPEC;
Costabs COSTABS;
Workvec WORKVEC;

}  // namespace bw
