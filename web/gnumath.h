// The single-precision sine, cosine, tangent, arctangent and decimal
// logarithm as the GNU C library of the native program computes them, bit
// for bit, so that the browser edition's numbers, files and pictures are the
// native ones. (The browser's C library rounds some results the other way.)
//
// The sine and cosine evaluate polynomials in double precision after a
// reduction by pi/2; on processors with fused multiply-add (the x86-64
// processors of today) the native library fuses its multiply-adds, and
// `fused` follows it. The tangent reduces the same way, unfused, and ends in
// single precision; the arctangent and logarithm work in single precision.
#pragma once

namespace bw::web::gnumath {

float sinf(float x, bool fused = true);
float cosf(float x, bool fused = true);
float tanf(float x);
float atanf(float x);
float log10f(float x);

}  // namespace bw::web::gnumath
