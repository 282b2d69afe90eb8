#include "web/gnumath.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace bw::web::gnumath {

namespace {

// (The browser's C++ library has no std::bit_cast.)
template <class To, class From>
To bitCast(From from) {
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}
std::uint32_t bitsOf(float f) { return bitCast<std::uint32_t>(f); }
std::int32_t wordOf(float f) { return bitCast<std::int32_t>(f); }
float fromWord(std::int32_t w) { return bitCast<float>(w); }

// The exponent and top of the significand of |f|: a cheap magnitude to compare.
std::uint32_t top12(float f) { return (bitsOf(f) >> 20) & 0x7ff; }

// a * b + c, rounded once or twice.
double madd(double a, double b, double c, bool fused) { return fused ? std::fma(a, b, c) : a * b + c; }

// ---- reduction by pi/2, in double precision ----

constexpr double kHalfPiInv24 = 0x1.45F306DC9C883p+23;  // 2/pi * 2^24
constexpr double kHalfPi = 0x1.921FB54442D18p0;
constexpr double kPi63 = 0x1.921FB54442D18p-62;  // pi/2 * 2^-62

// The bits of 4/pi, each word starting one byte further in.
constexpr std::uint32_t kInvPio4[24] = {0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44,
                                        0x6e4e4415, 0x4e441529, 0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1,
                                        0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0, 0x34ddc0db, 0xddc0db62,
                                        0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041};

// |x| < 120: x - n pi/2 with n the nearest whole number to x / (pi/2).
double reduceFast(double x, int& n, bool fused) {
  const double r = x * kHalfPiInv24;
  n = (static_cast<std::int32_t>(r) + 0x800000) >> 24;
  return madd(-static_cast<double>(n), kHalfPi, x, fused);
}

// Any finite |x|, from its bits (the sign ignored): the product with enough
// bits of 4/pi, in fixed point.
double reduceLarge(std::uint32_t xi, int& n) {
  const std::uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
  const int shift = (xi >> 23) & 7;
  xi = ((xi & 0xffffff) | 0x800000) << shift;
  std::uint64_t res0 = xi * arr[0];
  const std::uint64_t res1 = static_cast<std::uint64_t>(xi) * arr[4];
  const std::uint64_t res2 = static_cast<std::uint64_t>(xi) * arr[8];
  res0 = (res2 >> 32) | (res0 << 32);
  res0 += res1;
  const std::uint64_t q = (res0 + (1ULL << 61)) >> 62;
  res0 -= q << 62;
  n = static_cast<int>(q);
  return static_cast<double>(static_cast<std::int64_t>(res0)) * kPi63;
}

// ---- sine and cosine ----

struct SinCos {
  double c0, c1, c2, c3, c4;  // cosine polynomial
  double s1, s2, s3;          // sine polynomial
};
// The second row gives the negated cosine, for quadrants 2 and 3.
constexpr SinCos kSinCos[2] = {
    {0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {-0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};
constexpr double kQuadrantSign[4] = {1.0, -1.0, -1.0, 1.0};
constexpr float kQuarterPi = 0x1.921FB6p-1f;

// The sine (n even) or cosine (n odd) of a reduced x, with x2 = x * x.
float sinCosPoly(double x, double x2, const SinCos& p, int n, bool fused) {
  if ((n & 1) == 0) {
    const double x3 = x * x2;
    const double s1 = madd(x2, p.s3, p.s2, fused);
    const double x7 = x3 * x2;
    const double s = madd(x3, p.s1, x, fused);
    return static_cast<float>(madd(x7, s1, s, fused));
  }
  const double x4 = x2 * x2;
  const double c2 = madd(x2, p.c4, p.c3, fused);
  const double c1 = madd(x2, p.c1, p.c0, fused);
  const double x6 = x4 * x2;
  const double c = madd(x4, p.c2, c1, fused);
  return static_cast<float>(madd(x6, c2, c, fused));
}

// Sine (cosine = false) or cosine of y.
float sinOrCos(float y, bool cosine, bool fused) {
  const int odd = cosine ? 1 : 0;
  if (top12(y) < top12(kQuarterPi)) {
    if (top12(y) < top12(0x1p-12f)) return cosine ? 1.0f : y;
    const double x = y;
    return sinCosPoly(x, x * x, kSinCos[0], odd, fused);
  }
  if (top12(y) >= top12(INFINITY)) return (y - y) / (y - y);
  int n = 0;
  int quadrant = 0;
  double x = 0;
  if (top12(y) < top12(120.0f)) {
    x = reduceFast(y, n, fused);
    quadrant = n;
  } else {
    x = reduceLarge(bitsOf(y), n);
    quadrant = n + static_cast<int>(bitsOf(y) >> 31);
  }
  const double s = kQuadrantSign[quadrant & 3];
  const SinCos& p = kSinCos[(quadrant & 2) ? 1 : 0];
  return sinCosPoly(x * s, x * x, p, n ^ odd, fused);
}

// ---- tangent ----

// tan(x + y) for |x + y| <= pi/4 (iy = 1), or -1/tan (iy = -1).
float kernelTan(float x, float y, int iy) {
  static constexpr float T[] = {3.3333334327e-01f, 1.3333334029e-01f, 5.3968254477e-02f, 2.1869488060e-02f,
                                8.8632395491e-03f, 3.5920790397e-03f, 1.4562094584e-03f, 5.8804126456e-04f,
                                2.4646313977e-04f, 7.8179444245e-05f, 7.1407252108e-05f, -1.8558637748e-05f,
                                2.5907305826e-05f};
  constexpr float kPio4 = 7.8539812565e-01f, kPio4Lo = 3.7748947079e-08f;
  const std::int32_t hx = wordOf(x);
  const std::int32_t ix = hx & 0x7fffffff;
  if (ix < 0x39000000 && static_cast<int>(x) == 0) {  // |x| < 2^-13
    if ((ix | (iy + 1)) == 0) return 1.0f / std::fabs(x);
    return iy == 1 ? x : -1.0f / x;
  }
  const bool large = ix >= 0x3f2ca140;  // |x| >= 0.6744: tan(pi/4 - x) is better
  if (large) {
    if (hx < 0) {
      x = -x;
      y = -y;
    }
    x = (kPio4 - x) + (kPio4Lo - y);
    y = 0.0f;
    if (std::fabs(x) < 0x1p-13f)
      return static_cast<float>((1 - ((hx >> 30) & 2)) * iy) * (1.0f - static_cast<float>(2 * iy) * x);
  }
  const float z = x * x;
  const float w = z * z;
  float r = T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * (T[9] + w * T[11]))));
  float v = z * (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * (T[10] + w * T[12])))));
  const float s = z * x;
  r = y + z * (s * (r + v) + y);
  r += T[0] * s;
  const float sum = x + r;
  if (large) {
    v = static_cast<float>(iy);
    return static_cast<float>(1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (sum * sum / (sum + v) - r)));
  }
  if (iy == 1) return sum;
  // -1 / (x + r), with the division's error made up for.
  const float hi = fromWord(wordOf(sum) & static_cast<std::int32_t>(0xfffff000));
  const float lo = r - (hi - x);
  const float a = -1.0f / sum;
  const float t = fromWord(wordOf(a) & static_cast<std::int32_t>(0xfffff000));
  return t + a * ((1.0f + t * hi) + t * lo);
}

}  // namespace

float sinf(float x, bool fused) { return sinOrCos(x, false, fused); }
float cosf(float x, bool fused) { return sinOrCos(x, true, fused); }

float tanf(float x) {
  const std::int32_t ix = wordOf(x) & 0x7fffffff;
  if (ix <= 0x3f490fda) return kernelTan(x, 0.0f, 1);
  if (ix >= 0x7f800000) return x - x;
  int n = 0;
  double r = 0;
  if (top12(x) < top12(120.0f)) {
    r = reduceFast(x, n, false);
  } else {
    r = reduceLarge(bitsOf(x), n);
    if (x < 0) {
      r = -r;
      n = -n;
    }
  }
  const float hi = static_cast<float>(r);
  return kernelTan(hi, static_cast<float>(r - hi), 1 - ((n & 1) << 1));
}

float atanf(float x) {
  static constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
  static constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};
  static constexpr float aT[] = {3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f,
                                 9.0908870101e-02f, -7.6918758452e-02f, 6.6610731184e-02f, -5.8335702866e-02f,
                                 4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f};
  const std::int32_t hx = wordOf(x);
  const std::int32_t ix = hx & 0x7fffffff;
  if (ix >= 0x4c000000) {  // |x| >= 2^25
    if (ix > 0x7f800000) return x + x;
    return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
  }
  // atan(x) = atan(c) + atan((x - c) / (1 + x c)) about c = 0, 1/2, 1, 3/2, infinity.
  int id = -1;
  if (ix < 0x3ee00000) {  // |x| < 7/16
    if (ix < 0x31000000) return x;
  } else {
    x = std::fabs(x);
    if (ix < 0x3f300000) {
      id = 0;
      x = (2.0f * x - 1.0f) / (2.0f + x);
    } else if (ix < 0x3f980000) {
      id = 1;
      x = (x - 1.0f) / (x + 1.0f);
    } else if (ix < 0x401c0000) {
      id = 2;
      x = (x - 1.5f) / (1.0f + 1.5f * x);
    } else {
      id = 3;
      x = -1.0f / x;
    }
  }
  const float z = x * x;
  const float w = z * z;
  const float s1 = z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
  const float s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
  return hx < 0 ? -r : r;
}

// log10(x) = k log10(2) + log10(m) for x = m 2^k, with m in [1, 2) or, when
// k < 0, in [1/2, 1), log10(m) taken as ln(m) / ln(10). The natural logarithm
// of both libraries is the same.
float log10f(float x) {
  constexpr float kTwo25 = 3.3554432000e+07f, kInvLn10 = 4.3429449201e-01f;
  constexpr float kLog10Of2Hi = 3.0102920532e-01f, kLog10Of2Lo = 7.9034151668e-07f;
  std::int32_t hx = wordOf(x);
  std::int32_t k = 0;
  if (hx < 0x00800000) {
    if ((hx & 0x7fffffff) == 0) return -kTwo25 / std::fabs(x);  // -infinity
    if (hx < 0) return (x - x) / (x - x);                       // NaN
    k -= 25;                                                    // subnormal: scaled up
    x *= kTwo25;
    hx = wordOf(x);
  }
  if (hx >= 0x7f800000) return x + x;
  k += (hx >> 23) - 127;
  const std::int32_t negative = static_cast<std::int32_t>((static_cast<std::uint32_t>(k) & 0x80000000u) >> 31);
  const float y = static_cast<float>(k + negative);
  x = fromWord((hx & 0x007fffff) | ((0x7f - negative) << 23));
  const float z = y * kLog10Of2Lo + kInvLn10 * std::log(x);
  return z + y * kLog10Of2Hi;
}

}  // namespace bw::web::gnumath
