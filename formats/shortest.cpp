#include "formats/shortest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bw {

namespace {

// A decimal m x 10^(e - digits + 1) with m of exactly `digits` digits.
struct Decimal {
  long long m = 0;
  int e = 0;
  int digits = 1;
};

long long tenTo(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The digits of d in the form std::to_chars gives: trailing zeros dropped,
// an exponent of at least two digits.
std::string text(Decimal d) {
  while (d.digits > 1 && d.m % 10 == 0) {
    d.m /= 10;
    --d.digits;
  }
  const std::string digits = std::to_string(d.m);
  char out[40];
  std::snprintf(out, sizeof out, "%c%s%s%c%c%02d", digits[0], digits.size() > 1 ? "." : "", digits.c_str() + 1, 'e',
                d.e < 0 ? '-' : '+', std::abs(d.e));
  return out;
}

double valueOf(const Decimal& d) { return std::strtod(text(d).c_str(), nullptr); }
bool readsBack(const Decimal& d, float v) { return std::strtof(text(d).c_str(), nullptr) == v; }

// The decimal of `digits` digits nearest to v (the C library rounds exactly).
Decimal nearest(double v, int digits) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  Decimal d;
  d.digits = digits;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.m = d.m * 10 + (*p - '0');
  d.e = std::atoi(p + 1);
  return d;
}

// The neighbour of d by one unit in its last digit, up or down.
Decimal step(Decimal d, int by) {
  d.m += by;
  if (d.m == tenTo(d.digits)) {
    d.m = tenTo(d.digits - 1);
    ++d.e;
  } else if (d.m < tenTo(d.digits - 1)) {
    d.m = tenTo(d.digits) - 1;
    --d.e;
  }
  return d;
}

}  // namespace

std::string shortestBySearch(float v) {
  const double exact = std::fabs(static_cast<double>(v));
  for (int digits = 1;; ++digits) {
    const Decimal near = nearest(exact, digits);
    if (readsBack(near, std::fabs(v))) return text(near);
    const double value = valueOf(near);
    if (value == exact) continue;
    const Decimal other = step(near, value > exact ? -1 : 1);
    if (readsBack(other, std::fabs(v))) return text(other);
  }
}

std::string shortestScientific(float v) {
#ifdef __cpp_lib_to_chars
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific).ptr;
  return std::string(buf, end);
#else
  return shortestBySearch(v);
#endif
}

}  // namespace bw
