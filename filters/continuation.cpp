// Placeholder until this subsystem is built.
#include "filters/continuation.h"

namespace bw {

void CONTSUB(int , int , int , int , int , int , float , float , float , float , const std::string& ) {}
void CONT2D(int , int , int , int , float , float ) {}

}  // namespace bw
