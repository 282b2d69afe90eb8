#include "formats/freeform.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "formats/shortest.h"

namespace bw {

std::vector<FreeToken> splitFree(std::string_view line) {
  std::vector<FreeToken> tokens;
  std::size_t p = 0;
  const auto isSep = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  while (p < line.size()) {
    if (isSep(line[p])) {
      ++p;
      continue;
    }
    if (line[p] == '/') {
      tokens.push_back({{}, true});
      return tokens;
    }
    const std::size_t start = p;
    while (p < line.size() && !isSep(line[p]) && line[p] != '/') ++p;
    tokens.push_back({line.substr(start, p - start), false});
  }
  return tokens;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits starting at p.
std::size_t digits(std::string_view s, std::size_t p) {
  std::size_t n = 0;
  while (p + n < s.size() && isDigit(s[p + n])) ++n;
  return n;
}

}  // namespace

ParseError parseInteger(std::string_view token, int& out) {
  std::size_t p = 0;
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) ++p;
  const std::size_t n = digits(token, p);
  if (n == 0 || p + n != token.size()) return ParseError::NotANumber;
  long long v = 0;
  for (std::size_t k = p; k < token.size(); ++k) {
    v = v * 10 + (token[k] - '0');
    if (v > 2147483648LL) return ParseError::OutOfRange;
  }
  if (token[0] == '-') v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return ParseError::OutOfRange;
  out = static_cast<int>(v);
  return ParseError::None;
}

ParseError parseReal(std::string_view token, float& out) {
  // sign, digits with an optional point, optional exponent (E or D).
  std::size_t p = 0;
  if (p < token.size() && (token[p] == '+' || token[p] == '-')) ++p;
  const std::size_t intDigits = digits(token, p);
  p += intDigits;
  std::size_t fracDigits = 0;
  if (p < token.size() && token[p] == '.') {
    fracDigits = digits(token, ++p);
    p += fracDigits;
  }
  if (intDigits + fracDigits == 0) return ParseError::NotANumber;
  if (p < token.size() && (token[p] == 'e' || token[p] == 'E' || token[p] == 'd' || token[p] == 'D')) {
    std::size_t q = p + 1;
    if (q < token.size() && (token[q] == '+' || token[q] == '-')) ++q;
    const std::size_t expDigits = digits(token, q);
    if (expDigits == 0) return ParseError::NotANumber;
    p = q + expDigits;
  }
  if (p != token.size()) return ParseError::NotANumber;
  // from_chars rounds exactly as strtof does. It takes no "+" in front and
  // no "d" or "E" for the exponent, so such a number is rewritten first;
  // the values it cannot give (beyond the range, or below it) are left to
  // strtof, whose treatment of them the reader keeps.
  bool rewrite = token[0] == '+';
  for (const char c : token) rewrite = rewrite || c == 'd' || c == 'D' || c == 'E';
  std::string text;
  if (rewrite) {
    text = token.substr(token[0] == '+' ? 1 : 0);
    for (char& c : text)
      if (c == 'd' || c == 'D' || c == 'E') c = 'e';
    token = text;
  }
  float v = 0;
#ifdef __cpp_lib_to_chars
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  const bool converted = ec == std::errc() && end == token.data() + token.size();
#else
  const bool converted = false;  // a library without floating-point from_chars
#endif
  if (!converted) {
    if (!rewrite) text = token;
    errno = 0;
    v = std::strtof(text.c_str(), nullptr);
    if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0f)) return ParseError::OutOfRange;
  }
  out = v;
  return ParseError::None;
}

namespace {

constexpr std::size_t kRealField = 16;

// Appends a text right-justified in the 16 characters of a real field.
inline void appendField(std::string& out, const char* text, const char* end) {
  const std::size_t length = static_cast<std::size_t>(end - text);
  if (length < kRealField) out.append(kRealField - length, ' ');
  out.append(text, length);
}

// The exponent form: one digit before the point and eight after it. The
// digits are the shortest that read back as this same 4-byte value (never
// more than nine), padded with zeros: 0.05 shows as 5.00000000E-02, and
// every value written reads back exactly.
void appendExponentForm(std::string& out, float v) {
  if (v == 0.0f) {
    out += "  0.00000000E+00";
    return;
  }
  const std::string shortest = shortestScientific(std::fabs(v));
  const std::string_view text(shortest);  // d[.ddd]e[+-]xx
  const char* const end = text.data() + text.size();
  const std::size_t e = text.find('e');
  const std::size_t decimals = e > 2 ? e - 2 : 0;
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), end, exponent);
  char field[24];
  char* p = field;
  if (v < 0) *p++ = '-';
  *p++ = text[0];
  *p++ = '.';
  p = std::copy_n(text.data() + 2, decimals, p);
  p = std::fill_n(p, 8 - decimals, '0');
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);  // at most 45 for a 4-byte real
  *p++ = static_cast<char>('0' + magnitude / 10);
  *p++ = static_cast<char>('0' + magnitude % 10);
  appendField(out, field, p);
}

// The F16.8 digits of v, 0.1 <= |v| < 1000000, exactly as printf's %.8f
// gives them: v * 10^8 is computed exactly in 64 bits (v is m * 2^e with a
// 24-bit m, and m * 10^8 < 2^51) and rounded to the nearest whole number,
// ties to even. Returns the end of the text written to out.
char* fixedForm(char* out, float v) {
  // |v| = m * 2^e exactly: a normal 4-byte real, as every |v| >= 0.1 is.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int e = static_cast<int>((bits >> 23) & 0xffu) - 150;
  std::uint64_t scaled = m * 100000000u;
  if (e >= 0) {
    scaled <<= e;
  } else {
    const int shift = -e;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    scaled >>= shift;
    if (rest > half || (rest == half && (scaled & 1) != 0)) ++scaled;
  }
  if (v < 0) *out++ = '-';
  out = std::to_chars(out, out + 8, scaled / 100000000u).ptr;
  *out++ = '.';
  // The eight decimals two at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto decimals = static_cast<std::uint32_t>(scaled % 100000000u);
  for (int k = 6; k >= 0; k -= 2, decimals /= 100) std::memcpy(out + k, kPairs + 2 * (decimals % 100), 2);
  return out + 8;
}

}  // namespace

void appendFreeFormReal(std::string& out, float v) {
  if (!std::isfinite(v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%16f", static_cast<double>(v));
    out += buf;
    return;
  }
  const float a = std::fabs(v);
  if (a >= 0.1f && a < 1000000.0f) {
    char buf[32];
    const char* const end = fixedForm(buf, v);
    if (static_cast<std::size_t>(end - buf) < kRealField) {
      appendField(out, buf, end);
      return;
    }
  }
  appendExponentForm(out, v);
}

std::string freeFormReal(float v) {
  std::string field;
  appendFreeFormReal(field, v);
  return field;
}

std::string freeFormRecord(std::initializer_list<Value> values) {
  std::string record = " ";
  for (const Value& v : values) {
    if (const int* i = std::get_if<int>(&v))
      record += formatI(*i, 11);
    else if (const float* f = std::get_if<float>(&v))
      appendFreeFormReal(record, *f);
    else
      record += std::get<std::string_view>(v);
  }
  return record;
}

}  // namespace bw
