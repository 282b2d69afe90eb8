// Placeholder until this subsystem is built.
#include "surface/drawit.h"

namespace bw {

void DRAWIT(int , int , int , float , float , int& , float ) {}

}  // namespace bw
