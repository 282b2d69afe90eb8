#include "fourier/progress.h"

#include <array>
#include <cstring>
#include <string>

#include "formats/layout.h"

namespace bw {

namespace {

constexpr int kIndent = 14;
constexpr std::string_view kOf = " of ";
constexpr int kField = 3;

char* append(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

// The I3 fields of the counters 0 to 999: the digits right-justified in
// three places.
constexpr auto kI3 = [] {
  std::array<std::array<char, kField>, 1000> t{};
  for (int v = 0; v < 1000; ++v) {
    t[v][0] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
    t[v][1] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
    t[v][2] = static_cast<char>('0' + v % 10);
  }
  return t;
}();

// The I3 field of a counter. Counters above 999 (never met: grids have at
// most 64 rows) take the general rule with its asterisks.
char* appendI3(char* out, int v) {
  if (v < 0 || v > 999) return append(out, formatI(v, kField));
  std::memcpy(out, kI3[static_cast<std::size_t>(v)].data(), kField);
  return out + kField;
}

}  // namespace

void ProgressLine::done(std::string_view text, int k, int n) {
  constexpr std::size_t kTextAt = 1 + kIndent;
  const std::string_view shown = text.substr(0, sizeof record_ - kTextAt - 2 * kField - kOf.size());
  if (!built_ || n != n_ || shown != std::string_view(record_ + kTextAt, counterAt_ - kTextAt)) {
    char* out = record_;
    *out++ = '+';
    std::memset(out, ' ', kIndent);
    out = append(out + kIndent, shown);
    counterAt_ = static_cast<std::size_t>(out - record_);
    out = append(appendI3(out, k), kOf);
    out = appendI3(out, n);
    size_ = static_cast<std::size_t>(out - record_);
    n_ = n;
    built_ = true;
  }
  appendI3(record_ + counterAt_, k);
  out_.writeRecord(std::string_view(record_, size_));
}

}  // namespace bw
