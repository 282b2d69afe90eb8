// Placeholder until this subsystem is built.
#include "filters/notch.h"

namespace bw {

void NOTCH(int , int , int , int , int , int , float , float , float , float , int& , float& , float& , const std::string& ) {}

}  // namespace bw
