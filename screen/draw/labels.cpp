#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "screen/draw/drawing.h"

namespace bw {

namespace {

constexpr int kVideo = 0x10;

// Powers of ten as the nearest 4-byte reals, 10^0 to 10^38.
constexpr float kPow10[] = {
    1e0f,  1e1f,  1e2f,  1e3f,  1e4f,  1e5f,  1e6f,  1e7f,  1e8f,  1e9f,  1e10f, 1e11f, 1e12f,
    1e13f, 1e14f, 1e15f, 1e16f, 1e17f, 1e18f, 1e19f, 1e20f, 1e21f, 1e22f, 1e23f, 1e24f, 1e25f,
    1e26f, 1e27f, 1e28f, 1e29f, 1e30f, 1e31f, 1e32f, 1e33f, 1e34f, 1e35f, 1e36f, 1e37f, 1e38f,
};
constexpr int kLargestPower = static_cast<int>(std::size(kPow10)) - 1;

// y * 10^k. The smallest reals need more than 10^38, which a 4-byte real
// cannot hold; those few are scaled in double precision instead.
float scaleUp(float y, int k) {
  if (k <= kLargestPower) return y * kPow10[k];
  return static_cast<float>(static_cast<double>(y) * std::pow(10.0, k));
}

// The text of a value that is not a number at all.
int nonFinite(float X, char* out) {
  const char* t = std::isnan(X) ? "NAN" : (X < 0 ? "-INF" : "INF");
  const int n = static_cast<int>(std::strlen(t));
  std::memcpy(out, t, static_cast<std::size_t>(n));
  return n;
}

// The digits of X with nd decimals, truncated; returns the length.
int finiteText(float X, int nd, char* out) {
  float y = std::fabs(X);
  bool scaled = false;
  int exponent = 0;
  if (X != 0 && (y > 10000.0f || y < 0.0001f)) {
    // Scale by the smallest power from 10^5 on that brings y near 1.
    const float l = std::log10(y);
    int k = 5;
    while (!(static_cast<float>(k) >= l && static_cast<float>(-k) <= l)) ++k;
    if (l < 0) {
      y = scaleUp(y, k);
      exponent = -k;
    } else {
      y = y / kPow10[k - 1];
      exponent = k - 1;
    }
    scaled = true;
  }
  const int p = X < 0 ? 2 : 1;  // position of the first digit, from 1
  if (X < 0) out[0] = '-';
  const int q = y < 1 ? p + 1 : static_cast<int>(std::log10(y)) + p + 1;  // position of the point
  const int n = q + nd;
  y = y * kPow10[nd];
  for (int pos = n; pos >= p; --pos) {
    if (pos == q) {
      out[pos - 1] = '.';
      continue;
    }
    out[pos - 1] = static_cast<char>('0' + static_cast<int>(std::fmod(y, 10.0f)));
    y = y / 10.0f;
  }
  if (!scaled) return n;
  int len = n;
  out[len++] = 'E';
  if (exponent < 0) out[len++] = '-';
  const int mag = std::abs(exponent);
  if (mag > 9) out[len++] = static_cast<char>('0' + mag / 10);
  out[len++] = static_cast<char>('0' + mag % 10);
  return len;
}

}  // namespace

void Drawing::CURSET(int ICOL, int IROW) { SINTWO(0x0200, 0, 0, (IROW & 0xFF) << 8 | (ICOL & 0xFF), kVideo); }

void Drawing::BLANK(int IC1, int IR1, int IC2, int IR2) { CBLANK(IC1, IR1, IC2, IR2, TXTST.IBACK); }

void NUMSUB(float X, int NDEC, char* STR, std::int16_t& NCH) {
  char text[kNumberChars];
  const int n = std::isfinite(X) ? finiteText(X, std::clamp(NDEC, 0, 9), text) : nonFinite(X, text);
  std::memcpy(STR, text, static_cast<std::size_t>(n));
  NCH = static_cast<std::int16_t>(n);
}

void Drawing::ROUT(float X, int NDEC, int ICOL) {
  char buffer[32];
  std::int16_t nch = 0;
  NUMSUB(X, NDEC, buffer, nch);
  buffer[nch] = '|';
  TEXT(std::string_view(buffer, static_cast<std::size_t>(nch) + 1), ICOL, TXTST.IBACK);
}

void Drawing::OUTPUT(int ICOL, int IROW, std::string_view LABEL, float X, int NDEC, int ICOLOR) {
  CBLANK(ICOL, IROW, 79, 0, TXTST.IBACK);
  TEXT(LABEL, ICOLOR, TXTST.IBACK);
  ROUT(X, NDEC, ICOLOR);
}

}  // namespace bw
