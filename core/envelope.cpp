// The factorisation row by row (Jennings): entry (i, j) of L needs only
// the parts of rows i and j that both envelopes cover, so every step is a
// dot product of two contiguous runs.
#include "core/envelope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brackwen {

namespace {

constexpr int kRows = Envelope::kRows;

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

// The dot products of the n values from `offset` of each row of a block
// with x: one load of x serves every row.
void dots(double* const (&rows)[kRows], int offset, const double* x, int n, double (&sum)[kRows]) {
  static_assert(kRows == 4);
  const double *r0 = rows[0] + offset, *r1 = rows[1] + offset, *r2 = rows[2] + offset, *r3 = rows[3] + offset;
  Lanes s0 = {0, 0}, s1 = s0, s2 = s0, s3 = s0;
  int k = 0;
  for (; k + 2 <= n; k += 2) {
    const Lanes v = load(x + k);
    s0 += load(r0 + k) * v, s1 += load(r1 + k) * v, s2 += load(r2 + k) * v, s3 += load(r3 + k) * v;
  }
  const bool odd = k < n;
  sum[0] = s0[0] + s0[1] + (odd ? r0[k] * x[k] : 0.0);
  sum[1] = s1[0] + s1[1] + (odd ? r1[k] * x[k] : 0.0);
  sum[2] = s2[0] + s2[1] + (odd ? r2[k] * x[k] : 0.0);
  sum[3] = s3[0] + s3[1] + (odd ? r3[k] * x[k] : 0.0);
}

}  // namespace

void Envelope::reset(const std::vector<int>& first) {
  first_ = first;
  start_.assign(first.size() + 1, 0);
  // The rows of each block start together, at the first column of any.
  for (std::size_t i0 = 0; i0 < first_.size(); i0 += kRows) {
    const auto end = first_.begin() + static_cast<long>(std::min(first_.size(), i0 + kRows));
    std::fill(first_.begin() + static_cast<long>(i0), end,
              *std::min_element(first_.begin() + static_cast<long>(i0), end));
  }
  for (std::size_t i = 0; i < first_.size(); ++i)
    start_[i + 1] = start_[i] + (i - static_cast<std::size_t>(first_[i]) + 1);
  values_.assign(start_.back(), 0.0);
}

bool Envelope::factorise(double least) {
  const int n = static_cast<int>(first_.size());
  double largest = 0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, values_[start_[static_cast<std::size_t>(i) + 1] - 1]);
  const double floor = least * largest;
  std::vector<double>& inverse = inverse_;
  inverse.resize(first_.size());
  auto row = [&](int i) { return &values_[start_[static_cast<std::size_t>(i)]]; };
  for (int i0 = 0; i0 < n; i0 += kRows) {
    const int here = std::min(kRows, n - i0), f = first_[i0];
    double* block[kRows];
    for (int b = 0; b < kRows; ++b) block[b] = row(i0 + std::min(b, here - 1));
    // The columns before the block, for all its rows at once.
    for (int j = f; j < i0; ++j) {
      const double* other = row(j);
      const int fj = first_[j], from = std::max(f, fj);
      double sum[kRows];
      dots(block, from - f, other + (from - fj), j - from, sum);
      for (int b = 0; b < here; ++b)
        block[b][j - f] = (block[b][j - f] - sum[b]) * inverse[static_cast<std::size_t>(j)];
    }
    // The triangle within it: each row's pivot, then its column below.
    for (int b = 0; b < here; ++b) {
      const int j = i0 + b;
      const double pivot = block[b][j - f] - dot(block[b], block[b], j - f);
      if (!(pivot > floor)) return false;
      block[b][j - f] = std::sqrt(pivot);
      inverse[static_cast<std::size_t>(j)] = 1 / block[b][j - f];
      for (int below = b + 1; below < here; ++below)
        block[below][j - f] =
            (block[below][j - f] - dot(block[below], block[b], j - f)) * inverse[static_cast<std::size_t>(j)];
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
