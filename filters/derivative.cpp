// Placeholder until this subsystem is built.
#include "filters/derivative.h"

namespace bw {

void WCHDERIV(int& IDERIV) { IDERIV = 1; }
void SVDSUB(int , int , int , int , int , int , float , float , float , float , int , const std::string& ) {}
void VDRV2D(int , int , int , int , int , float ) {}

}  // namespace bw
