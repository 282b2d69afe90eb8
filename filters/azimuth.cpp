// Placeholder until this subsystem is built.
#include "filters/azimuth.h"

namespace bw {

void AZFILT(int , int , int , int , int , int , float , float , float , float , int& , float& , float& , const std::string& ) {}

}  // namespace bw
