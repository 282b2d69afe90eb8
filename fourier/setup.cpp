// Placeholder until this subsystem is built.
#include "fourier/setup.h"

namespace bw {

void SETUPFFT(int& MDROW, int& MDCOL, int& MDF, int& NTROW, int& NTCOL, int& NBIG, int , int ) { MDROW = MDCOL = MDF = 64; NTROW = NTCOL = NBIG = 0; }
void PLTORG(int , int , int , int , int , int , float , float , float , float , const std::string& ) {}

}  // namespace bw
