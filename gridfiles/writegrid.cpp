// Placeholder until this subsystem is built.
#include "gridfiles/writegrid.h"

namespace bw {

void GETWFILE(std::string& FNAME) { FNAME = "OUTPUT.GRD"; }
bool WRITESRF(int , int , int , int , float , float , float , float , const std::string& ) { return false; }

}  // namespace bw
