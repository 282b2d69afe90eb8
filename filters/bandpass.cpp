// Placeholder until this subsystem is built.
#include "filters/bandpass.h"

namespace bw {

void BPASS(int , int , int , int , int , int , float , float , float , float , int& , float& , float& , const std::string& ) {}

}  // namespace bw
