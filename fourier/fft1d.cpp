// Placeholder until this subsystem is built.
#include "fourier/fft.h"

namespace bw {

void COSTAB(float* , int , int ) {}
void FFT1D(int , float* , float* , int , int , const float* , int , int& NT) { NT = 0; }

}  // namespace bw
