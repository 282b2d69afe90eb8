#include "fourier/progress.h"

#include <cstring>
#include <string>

#include "menu/console/console.h"
#include "menu/console/layout.h"

namespace bw {

namespace {

constexpr int kIndent = 14;
constexpr std::string_view kOf = " of ";
constexpr int kField = 3;

char* append(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

}  // namespace

void showProgress(std::string_view text, int k, int n) {
  char record[80];
  char* out = record;
  *out++ = '+';
  std::memset(out, ' ', kIndent);
  out += kIndent;
  out = append(out, text.substr(0, sizeof record - 1 - kIndent - 2 * kField - kOf.size()));
  out = append(out, formatI(k, kField));
  out = append(out, kOf);
  out = append(out, formatI(n, kField));
  writeRecord(std::string_view(record, static_cast<std::size_t>(out - record)));
}

}  // namespace bw
