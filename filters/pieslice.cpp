// Placeholder until this subsystem is built.
#include "filters/pieslice.h"

namespace bw {

void AZFLT1(int , int , int , int , int , int , float , float , float , float ) {}
void AZFLT2(int , int , int , int , int , int , float , float , float , float ) {}

}  // namespace bw
