// The factorisation row by row (Jennings): entry (i, j) of L needs only
// the parts of rows i and j that both envelopes cover, so every step is a
// dot product of two contiguous runs.
#include "core/envelope.h"

#include <algorithm>
#include <cmath>

namespace brackwen {

namespace {

// Four running sums, so the products overlap; their order is fixed, and so
// is the result.
double dot(const double* a, const double* b, int n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int k = 0;
  for (; k + 4 <= n; k += 4) s0 += a[k] * b[k], s1 += a[k + 1] * b[k + 1], s2 += a[k + 2] * b[k + 2], s3 += a[k + 3] * b[k + 3];
  for (; k < n; ++k) s0 += a[k] * b[k];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

Envelope::Envelope(const std::vector<int>& first) : first_(first), start_(first.size() + 1, 0) {
  for (std::size_t i = 0; i < first.size(); ++i) start_[i + 1] = start_[i] + (i - static_cast<std::size_t>(first[i]) + 1);
  values_.assign(start_.back(), 0.0);
}

bool Envelope::factorise(double least) {
  const int n = static_cast<int>(first_.size());
  double largest = 0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, values_[start_[static_cast<std::size_t>(i) + 1] - 1]);
  const double floor = least * largest;
  for (int i = 0; i < n; ++i) {
    double* row = &values_[start_[static_cast<std::size_t>(i)]];
    const int fi = first_[i];
    for (int j = fi; j < i; ++j) {
      const double* other = &values_[start_[static_cast<std::size_t>(j)]];
      const int fj = first_[j], from = std::max(fi, fj);
      row[j - fi] = (row[j - fi] - dot(row + (from - fi), other + (from - fj), j - from)) / other[j - fj];
    }
    const double pivot = row[i - fi] - dot(row, row, i - fi);
    if (!(pivot > floor)) return false;
    row[i - fi] = std::sqrt(pivot);
  }
  return true;
}

void Envelope::solve(std::vector<double>& b) const {
  const int n = static_cast<int>(first_.size());
  for (int i = 0; i < n; ++i) {
    const double* row = &values_[start_[static_cast<std::size_t>(i)]];
    const int fi = first_[i];
    b[static_cast<std::size_t>(i)] = (b[static_cast<std::size_t>(i)] - dot(row, &b[static_cast<std::size_t>(fi)], i - fi)) / row[i - fi];
  }
  for (int i = n; i-- > 0;) {
    const double* row = &values_[start_[static_cast<std::size_t>(i)]];
    const int fi = first_[i];
    const double x = b[static_cast<std::size_t>(i)] /= row[i - fi];
    for (int j = fi; j < i; ++j) b[static_cast<std::size_t>(j)] -= row[j - fi] * x;
  }
}

}  // namespace brackwen
