// Placeholder until this subsystem is built.
#include "fourier/fft.h"

namespace bw {

void FFT2D(int , int , int , int , int , int , int ) {}

}  // namespace bw
