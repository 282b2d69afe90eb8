// The pieces of the radix-2 transform shared by the transform of one vector
// (FFT1D) and the row pass of the two-dimensional transform, which runs the
// same stages over all rows at once. Both must do exactly the same
// arithmetic, element for element, so the twiddles, the bit reversal and the
// butterfly live here once.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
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

// Functions that run many butterflies are built three times, for
// processors with sixteen-real registers, with eight-real ones, and for any
// other, and the right one is picked when the program starts. The
// arithmetic is the same in all: element by element, no fused operations.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define BW_WIDE_TARGETS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define BW_WIDE_TARGETS
#endif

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

// Eight and sixteen reals at once, where the processor has the registers
// for them (see BW_WIDE_TARGETS); elsewhere the compiler makes fours of them.
using Oct = float __attribute__((vector_size(32)));
using Hex = float __attribute__((vector_size(64)));

// Eight rows of eight reals turned into eight columns, as transpose does
// four: on return r[k] holds the k-th reals of the rows as they came in.
[[gnu::always_inline]] inline void transpose(Oct (&r)[8]) {
  Oct t[8], u[8];
#pragma GCC unroll 16
  for (int k = 0; k < 8; k += 2) {
    t[k] = __builtin_shufflevector(r[k], r[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
    t[k + 1] = __builtin_shufflevector(r[k], r[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
  }
#pragma GCC unroll 16
  for (int k = 0; k < 8; k += 4)
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      u[k + 2 * h] = __builtin_shufflevector(t[k + h], t[k + h + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      u[k + 2 * h + 1] = __builtin_shufflevector(t[k + h], t[k + h + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
#pragma GCC unroll 16
  for (int k = 0; k < 4; ++k) {
    r[k] = __builtin_shufflevector(u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    r[k + 4] = __builtin_shufflevector(u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

[[gnu::always_inline]] inline void transpose(Quad (&r)[4]) { transpose(r[0], r[1], r[2], r[3]); }

// Loads, stores and broadcasts for the butterfly kernels, on V = float,
// Quad or Oct. Vectors are copied through references only, so that none
// crosses a call; every kernel is always inlined, so that it is built for
// the processor its caller is built for.
template <class V>
[[gnu::always_inline]] inline void get(V& v, const float* p) {
  std::memcpy(&v, p, sizeof v);
}
template <class V>
[[gnu::always_inline]] inline void put(float* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}
template <class V>
[[gnu::always_inline]] inline void fill(V& v, float x) {
  float lanes[sizeof(V) / sizeof(float)];
  for (float& l : lanes) l = x;
  std::memcpy(&v, lanes, sizeof v);
}

// The twiddle in every lane.
template <class V>
struct Turn {
  V c, s;
  explicit Turn(Twiddle w) {
    fill(c, w.c);
    fill(s, w.s);
  }
};

// One butterfly in every lane: q is turned by the twiddle, then p + t and
// p - t.
template <class V>
[[gnu::always_inline]] inline void butterfly(V& pr, V& pi, V& qr, V& qi, const Turn<V>& w) {
  const V tr = w.c * qr - w.s * qi;
  const V ti = w.c * qi + w.s * qr;
  qr = pr - tr;
  qi = pi - ti;
  pr = pr + tr;
  pi = pi + ti;
}

// The butterflies of `count` contiguous pairs, a V at a time; count is a
// multiple of the lanes of V.
template <class V>
[[gnu::always_inline]] inline void butterflyLanes(float* pr, float* pi, float* qr, float* qi, int count, Twiddle tw) {
  constexpr int lanes = sizeof(V) / sizeof(float);
  const Turn<V> w(tw);
  for (int m = 0; m < count; m += lanes) {
    V ar, ai, br, bi;
    get(ar, pr + m), get(ai, pi + m), get(br, qr + m), get(bi, qi + m);
    butterfly(ar, ai, br, bi, w);
    put(qr + m, br), put(qi + m, bi), put(pr + m, ar), put(pi + m, ai);
  }
}

// `count` butterflies over the contiguous halves p and q, which do not
// overlap: q is turned by the twiddle, then added to and taken from p.
[[gnu::always_inline]] inline void butterflies(float* pr, float* pi, float* qr, float* qi, int count, Twiddle w) {
  if (count % 16 == 0) return butterflyLanes<Hex>(pr, pi, qr, qi, count, w);
  if (count % 8 == 0) return butterflyLanes<Oct>(pr, pi, qr, qi, count, w);
  if (count % 4 == 0) return butterflyLanes<Quad>(pr, pi, qr, qi, count, w);
  butterflyLanes<float>(pr, pi, qr, qi, count, w);
}

// Two stages at once on the quarters a, b, c, d of a group, each `count`
// contiguous reals, `quarter` reals apart: the butterflies (a, c) and (b, d)
// of the wider stage with twiddle w, then (a, b) with w0 and (c, d) with w1
// of the narrower one, whose groups they are. Every element goes through
// exactly the butterflies of the two stages run one after the other; only
// the trips to memory between them are saved.
template <class V>
[[gnu::always_inline]] inline void stagePairLanes(float* re, float* im, std::ptrdiff_t quarter, int count, Twiddle tw,
                                                  Twiddle tw0, Twiddle tw1) {
  constexpr int lanes = sizeof(V) / sizeof(float);
  const Turn<V> w(tw), w0(tw0), w1(tw1);
  for (int m = 0; m < count; m += lanes) {
    float* const r = re + m;
    float* const i = im + m;
    V ar, ai, br, bi, cr, ci, dr, di;
    get(ar, r), get(ai, i), get(br, r + quarter), get(bi, i + quarter);
    get(cr, r + 2 * quarter), get(ci, i + 2 * quarter), get(dr, r + 3 * quarter), get(di, i + 3 * quarter);
    butterfly(ar, ai, cr, ci, w);
    butterfly(br, bi, dr, di, w);
    butterfly(ar, ai, br, bi, w0);
    butterfly(cr, ci, dr, di, w1);
    put(r, ar), put(i, ai), put(r + quarter, br), put(i + quarter, bi);
    put(r + 2 * quarter, cr), put(i + 2 * quarter, ci), put(r + 3 * quarter, dr), put(i + 3 * quarter, di);
  }
}

[[gnu::always_inline]] inline void stagePair(float* re, float* im, std::ptrdiff_t quarter, int count, Twiddle w,
                                             Twiddle w0, Twiddle w1) {
  if (count % 16 == 0) return stagePairLanes<Hex>(re, im, quarter, count, w, w0, w1);
  if (count % 8 == 0) return stagePairLanes<Oct>(re, im, quarter, count, w, w0, w1);
  if (count % 4 == 0) return stagePairLanes<Quad>(re, im, quarter, count, w, w0, w1);
  stagePairLanes<float>(re, im, quarter, count, w, w0, w1);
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
