// Placeholder until this subsystem is built.
#include "fourier/setup.h"

namespace bw {

void POWER2D(int , int , int , int ) {}

}  // namespace bw
