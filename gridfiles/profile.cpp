// Placeholder until this subsystem is built.
#include "gridfiles/profile.h"

namespace bw {

void EXTRACT(int , int , int , int , int , int , const std::string& ) {}

}  // namespace bw
