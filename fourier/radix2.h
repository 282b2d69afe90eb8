// The pieces of the radix-2 transform shared by the transform of one vector
// (FFT1D) and the row pass of the two-dimensional transform, which runs the
// same stages over all rows at once. Both must do exactly the same
// arithmetic, element for element, so the twiddles, the bit reversal and the
// butterfly live here once.
#pragma once
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace bw::radix2 {

// Stage sizes of the transform; they bound the exponent of the length to 12.
inline constexpr int kPowersOfTwo[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};

// Every byte with its bits in reverse order.
inline constexpr std::array<unsigned char, 256> kReversedBytes = [] {
  std::array<unsigned char, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int b = 0; b < 8; ++b)
      if (v & (1 << b)) t[v] = static_cast<unsigned char>(t[v] | (1 << (7 - b)));
  return t;
}();

// The low `bits` bits of `value` (at most 16) written in reverse order.
inline int reversedBits(int value, int bits) {
  const unsigned both = static_cast<unsigned>(kReversedBytes[value & 0xFF]) << 8 | kReversedBytes[(value >> 8) & 0xFF];
  return static_cast<int>(both >> (16 - bits));
}

struct Twiddle {
  float c, s;  // cos(2 pi J / NN) and IS * sin(2 pi J / NN)
};

// The sizes of one transform and the quarter-wave table it reads.
struct Plan {
  Plan(int is, int n, const float* table, int nt)
      : m(static_cast<int>(std::log(static_cast<float>(n)) / std::log(2.0f) + 0.5f)),
        nn(kPowersOfTwo[m]),
        h2(nn / 2),
        h4(nn / 4),
        sign(static_cast<float>(is)),
        t(table),
        nt(nt) {}

  // The twiddle of group g of a stage: J is g bit-reversed in m - 1 bits,
  // so the groups of the last stage of a 16-point transform take J = 0, 4,
  // 2, 6, 1, 5, 3, 7. Sines are the table read backwards; angles past a
  // quarter turn are mirrored about it.
  Twiddle twiddle(int g) const {
    const int j = reversedBits(g, m - 1);
    const bool firstQuarter = j <= h4;
    const int k = firstQuarter ? j : h2 - j;
    return {firstQuarter ? t[k] : -t[k], sign * t[nt - 1 - k]};
  }

  int m;       // exponent: nn = 2^m
  int nn;      // number of elements transformed
  int h2, h4;  // nn / 2 and nn / 4
  float sign;  // IS as a real
  const float* t;
  int nt;
};

// Four reals at once; the arithmetic is element by element, exactly that of
// four scalar butterflies.
using Quad = float __attribute__((vector_size(16)));

inline Quad load(const float* p) {
  Quad v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(float* p, Quad v) { std::memcpy(p, &v, sizeof v); }

// Four rows of four reals turned into four columns: on return a holds the
// first reals of a, b, c and d as they came in, b the second ones, and so on.
inline void transpose(Quad& a, Quad& b, Quad& c, Quad& d) {
  const Quad ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const Quad ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const Quad cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  const Quad cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
  b = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
  c = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
  d = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// `count` butterflies over the contiguous halves p and q, which do not
// overlap: q is turned by the twiddle, then added to and taken from p.
inline void butterflies(float* pr, float* pi, float* qr, float* qi, int count, Twiddle w) {
  int m = 0;
  if (count % 4 == 0) {
    const Quad c = {w.c, w.c, w.c, w.c}, s = {w.s, w.s, w.s, w.s};
    for (; m < count; m += 4) {
      const Quad ar = load(pr + m), ai = load(pi + m), br = load(qr + m), bi = load(qi + m);
      const Quad tr = c * br - s * bi;
      const Quad ti = c * bi + s * br;
      store(qr + m, ar - tr);
      store(qi + m, ai - ti);
      store(pr + m, ar + tr);
      store(pi + m, ai + ti);
    }
  }
  for (; m < count; ++m) {
    const float tr = w.c * qr[m] - w.s * qi[m];
    const float ti = w.c * qi[m] + w.s * qr[m];
    qr[m] = pr[m] - tr;
    qi[m] = pi[m] - ti;
    pr[m] = pr[m] + tr;
    pi[m] = pi[m] + ti;
  }
}

// Exchanges `count` contiguous reals of a with those of b.
inline void exchange(float* a, float* b, int count) {
  int i = 0;
  if (count % 4 == 0)
    for (; i < count; i += 4) {
      const Quad va = load(a + i), vb = load(b + i);
      store(a + i, vb);
      store(b + i, va);
    }
  for (; i < count; ++i) std::swap(a[i], b[i]);
}

// x = x / NN for `count` contiguous reals: NN is a power of two, so the
// product with its reciprocal is the same number.
inline void scale(float* x, int count, int nn) {
  const float f = 1.0f / static_cast<float>(nn);
  int i = 0;
  if (count % 4 == 0) {
    const Quad fv = {f, f, f, f};
    for (; i < count; i += 4) store(x + i, load(x + i) * fv);
  }
  for (; i < count; ++i) x[i] = x[i] * f;
}

}  // namespace bw::radix2
