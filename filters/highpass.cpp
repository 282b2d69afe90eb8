// Placeholder until this subsystem is built.
#include "filters/highpass.h"

namespace bw {

void HIPAS(int , int , int , int , int , int , float , float , float , float , int& , float& , float& , const std::string& ) {}
void HIPAS2D(int , int , int , int , int , float , float , float ) {}

}  // namespace bw
