// Placeholder until this subsystem is built.
#include "screen/draw/labels.h"

namespace bw {

void CURSET(int , int ) {}
void BLANK(int , int , int , int ) {}
void NUMSUB(float , int , char* , std::int16_t& NCH) { NCH = 0; }
void ROUT(float , int , int ) {}
void OUTPUT(int , int , std::string_view , float , int , int ) {}

}  // namespace bw
