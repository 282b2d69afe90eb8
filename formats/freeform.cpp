#include "formats/freeform.h"

#include "formats/shortest.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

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
  std::string text(token.substr(0, p));
  if (p < token.size() && (token[p] == 'e' || token[p] == 'E' || token[p] == 'd' || token[p] == 'D')) {
    std::size_t q = p + 1;
    if (q < token.size() && (token[q] == '+' || token[q] == '-')) ++q;
    const std::size_t expDigits = digits(token, q);
    if (expDigits == 0) return ParseError::NotANumber;
    text += 'e';
    text += token.substr(p + 1, q + expDigits - p - 1);
    p = q + expDigits;
  }
  if (p != token.size()) return ParseError::NotANumber;
  errno = 0;
  const float v = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(v) || (errno == ERANGE && std::fabs(v) > 1.0f)) return ParseError::OutOfRange;
  out = v;
  return ParseError::None;
}

namespace {

// The exponent form: one digit before the point and eight after it. The
// digits are the shortest that read back as this same 4-byte value (never
// more than nine), padded with zeros: 0.05 shows as 5.00000000E-02, and
// every value written reads back exactly.
std::string exponentForm(float v) {
  if (v == 0.0f) return "  0.00000000E+00";
  const std::string text = shortestScientific(std::fabs(v));  // d[.ddd]e[+-]xx
  const std::size_t e = text.find('e');
  std::string decimals = e > 2 ? text.substr(2, e - 2) : std::string();
  decimals.resize(8, '0');
  const int exponent = std::atoi(text.data() + e + 1);
  char field[32];
  std::snprintf(field, sizeof field, "%s%c.%sE%c%02d", v < 0 ? "-" : "", text[0], decimals.c_str(),
                exponent < 0 ? '-' : '+', std::abs(exponent));
  return std::string(16 - std::strlen(field), ' ') + field;
}

}  // namespace

std::string freeFormReal(float v) {
  if (!std::isfinite(v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%16f", static_cast<double>(v));
    return buf;
  }
  const float a = std::fabs(v);
  if (a >= 0.1f && a < 1000000.0f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%16.8f", static_cast<double>(v));
    if (buf[0] == ' ') return buf;
  }
  return exponentForm(v);
}

std::string freeFormRecord(std::initializer_list<Value> values) {
  std::string record = " ";
  for (const Value& v : values) {
    if (const int* i = std::get_if<int>(&v))
      record += formatI(*i, 11);
    else if (const float* f = std::get_if<float>(&v))
      record += freeFormReal(*f);
    else
      record += std::get<std::string_view>(v);
  }
  return record;
}

}  // namespace bw
