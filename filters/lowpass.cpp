// Placeholder until this subsystem is built.
#include "filters/lowpass.h"

namespace bw {

void LOPAS(int , int , int , int , int , int , float , float , float , float , int& , float& , float& , const std::string& ) {}
void LOPAS2D(int , int , int , int , int , float , float , float ) {}

}  // namespace bw
