// The browser edition's C library functions of these names are replaced by
// the native program's (gnumath.h): the program's own calls of std::sin and
// the others on single-precision values come here.
#include "web/gnumath.h"

extern "C" {
float sinf(float x) { return bw::web::gnumath::sinf(x); }
float cosf(float x) { return bw::web::gnumath::cosf(x); }
void sincosf(float x, float* s, float* c) {
  *s = bw::web::gnumath::sinf(x);
  *c = bw::web::gnumath::cosf(x);
}
float tanf(float x) { return bw::web::gnumath::tanf(x); }
float atanf(float x) { return bw::web::gnumath::atanf(x); }
float log10f(float x) { return bw::web::gnumath::log10f(x); }
}
