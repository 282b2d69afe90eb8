// Placeholder until this subsystem is built.
#include "screen/draw/pixels.h"

namespace bw {

void PIX(int , int , int ) {}
void LIN(int , int , int , int , int ) {}
void BOX(int , int , int , int , int ) {}

}  // namespace bw
