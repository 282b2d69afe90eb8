// Placeholder until this subsystem is built.
#include "gridfiles/readgrid.h"

namespace bw {

void GETRFILE(std::string& FNAME) { FNAME.clear(); }
bool READFILE(std::string& INFIL, std::string& , int& , int& , float& , float& , float& , float& , float& , float& , Plane& ) { INFIL = std::string(kUnlikely); return false; }

}  // namespace bw
