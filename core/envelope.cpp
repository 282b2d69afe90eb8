// The factorisation row by row (Jennings): entry (i, j) of L needs only
// the parts of rows i and j that both envelopes cover, so every step is a
// dot product of two contiguous runs.
#include "core/envelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brackwen {

namespace {

// Sums in pairs of lanes (two pairs at once), so the products overlap and
// compile to vector instructions; the order of the sums is fixed, and so
// is the result.
using Lanes = double __attribute__((vector_size(16)));
Lanes load(const double* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
double dot(const double* a, const double* b, int n) {
  Lanes s0 = {0, 0}, s1 = {0, 0};
  int k = 0;
  for (; k + 4 <= n; k += 4) s0 += load(a + k) * load(b + k), s1 += load(a + k + 2) * load(b + k + 2);
  if (k + 2 <= n) s0 += load(a + k) * load(b + k), k += 2;
  double sum = (s0[0] + s1[0]) + (s0[1] + s1[1]);
  if (k < n) sum += a[k] * b[k];
  return sum;
}

}  // namespace

Envelope::Envelope(const std::vector<int>& first) : first_(first), start_(first.size() + 1, 0) {
  for (std::size_t i = 0; i < first.size(); ++i)
    start_[i + 1] = start_[i] + (i - static_cast<std::size_t>(first[i]) + 1);
  values_.assign(start_.back(), 0.0);
}

bool Envelope::factorise(double least) {
  const int n = static_cast<int>(first_.size());
  double largest = 0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, values_[start_[static_cast<std::size_t>(i) + 1] - 1]);
  const double floor = least * largest;
  std::vector<double> inverse(first_.size());  // of the factor's diagonal
  auto row = [&](int i) { return &values_[start_[static_cast<std::size_t>(i)]]; };
  // Each entry waits for the one before it in its row, so a few rows are
  // worked on at once, column by column: their chains overlap. Row i0 + b
  // takes its pivot as soon as the column before it is done.
  constexpr int kRows = 4;
  for (int i0 = 0; i0 < n; i0 += kRows) {
    const int here = std::min(kRows, n - i0);
    int lo = i0;
    for (int b = 0; b < here; ++b) lo = std::min(lo, first_[i0 + b]);
    for (int j = lo; j < i0 + here; ++j) {
      if (j >= i0) {
        double* own = row(j);
        const int fj = first_[j];
        const double pivot = own[j - fj] - dot(own, own, j - fj);
        if (!(pivot > floor)) return false;
        own[j - fj] = std::sqrt(pivot);
        inverse[static_cast<std::size_t>(j)] = 1 / own[j - fj];
      }
      const double* other = row(j);
      const int fj = first_[j];
      for (int b = std::max(0, j - i0 + 1); b < here; ++b) {
        const int fi = first_[i0 + b];
        if (fi > j) continue;
        double* mine = row(i0 + b);
        const int from = std::max(fi, fj);
        mine[j - fi] = (mine[j - fi] - dot(mine + (from - fi), other + (from - fj), j - from)) *
                       inverse[static_cast<std::size_t>(j)];
      }
    }
  }
  return true;
}

void Envelope::solve(std::vector<double>& b) const {
  const int n = static_cast<int>(first_.size());
  for (int i = 0; i < n; ++i) {
    const double* row = &values_[start_[static_cast<std::size_t>(i)]];
    const int fi = first_[i];
    b[static_cast<std::size_t>(i)] =
        (b[static_cast<std::size_t>(i)] - dot(row, &b[static_cast<std::size_t>(fi)], i - fi)) / row[i - fi];
  }
  for (int i = n; i-- > 0;) {
    const double* row = &values_[start_[static_cast<std::size_t>(i)]];
    const int fi = first_[i];
    const double x = b[static_cast<std::size_t>(i)] /= row[i - fi];
    for (int j = fi; j < i; ++j) b[static_cast<std::size_t>(j)] -= row[j - fi] * x;
  }
}

}  // namespace brackwen
