// The sums and the factorisation of core/envelope.cpp, as templates on the
// width of the sums, so that both widths can be compiled and compared.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/envelope.h"

namespace brackwen::envelope {

constexpr int kRows = Envelope::kRows;

// Sums in four lanes, so the products overlap and compile to vector
// instructions: in one register of four doubles where the processor has
// them (AVX2), else in two of two. Each lane does the same operations in
// the same order either way, and so the result is the same on any
// processor.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

// Read with memcpy: any part of a row may start them.
struct Narrow {
  Pair lo = {0, 0}, hi = {0, 0};
  void add(const double* a, const double* b) {
    Pair a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof a0), std::memcpy(&a1, a + 2, sizeof a1);
    std::memcpy(&b0, b, sizeof b0), std::memcpy(&b1, b + 2, sizeof b1);
    lo += a0 * b0, hi += a1 * b1;
  }
  double sum() const { return (lo[0] + hi[0]) + (lo[1] + hi[1]); }
};

struct Wide {
  Quad s = {0, 0, 0, 0};
  void add(const double* a, const double* b) {
    Quad x, y;
    std::memcpy(&x, a, sizeof x), std::memcpy(&y, b, sizeof y);
    s += x * y;
  }
  double sum() const { return (s[0] + s[2]) + (s[1] + s[3]); }
};

// The lanes' sum, then the last products one by one, from k.
template <class Lanes>
double finish(const Lanes& s, const double* a, const double* b, int k, int n) {
  double sum = s.sum();
  for (; k < n; ++k) sum += a[k] * b[k];
  return sum;
}

template <class Lanes>
double dotIn(const double* a, const double* b, int n) {
  Lanes s;
  int k = 0;
  for (; k + 4 <= n; k += 4) s.add(a + k, b + k);
  return finish(s, a, b, k, n);
}

// The dot products of the n values from `offset` of each row of a block
// with x.
template <class Lanes>
void dotsIn(double* const (&rows)[kRows], int offset, const double* x, int n, double (&sum)[kRows]) {
  static_assert(kRows == 4);
  const double *r0 = rows[0] + offset, *r1 = rows[1] + offset, *r2 = rows[2] + offset, *r3 = rows[3] + offset;
  Lanes s0, s1, s2, s3;
  int k = 0;
  for (; k + 4 <= n; k += 4) s0.add(r0 + k, x + k), s1.add(r1 + k, x + k), s2.add(r2 + k, x + k), s3.add(r3 + k, x + k);
  sum[0] = finish(s0, r0, x, k, n);
  sum[1] = finish(s1, r1, x, k, n);
  sum[2] = finish(s2, r2, x, k, n);
  sum[3] = finish(s3, r3, x, k, n);
}

// The factorisation of Envelope::factorise, with the sums in `Lanes`.
template <class Lanes>
bool factoriseIn(const std::vector<int>& first, const std::vector<std::size_t>& start, std::vector<double>& values,
                 std::vector<double>& inverse, double least) {
  const int n = static_cast<int>(first.size());
  double largest = 0;
  for (int i = 0; i < n; ++i) largest = std::max(largest, values[start[static_cast<std::size_t>(i) + 1] - 1]);
  const double floor = least * largest;
  inverse.resize(first.size());
  auto row = [&](int i) { return &values[start[static_cast<std::size_t>(i)]]; };
  for (int i0 = 0; i0 < n; i0 += kRows) {
    const int here = std::min(kRows, n - i0), f = first[i0];
    double* block[kRows];
    for (int b = 0; b < kRows; ++b) block[b] = row(i0 + std::min(b, here - 1));
    // The columns before the block, for all its rows at once.
    for (int j = f; j < i0; ++j) {
      const double* other = row(j);
      const int fj = first[j], from = std::max(f, fj);
      double sum[kRows];
      dotsIn<Lanes>(block, from - f, other + (from - fj), j - from, sum);
      for (int b = 0; b < here; ++b)
        block[b][j - f] = (block[b][j - f] - sum[b]) * inverse[static_cast<std::size_t>(j)];
    }
    // The triangle within it: each row's pivot, then its column below.
    for (int b = 0; b < here; ++b) {
      const int j = i0 + b;
      const double pivot = block[b][j - f] - dotIn<Lanes>(block[b], block[b], j - f);
      if (!(pivot > floor)) return false;
      block[b][j - f] = std::sqrt(pivot);
      inverse[static_cast<std::size_t>(j)] = 1 / block[b][j - f];
      for (int below = b + 1; below < here; ++below)
        block[below][j - f] =
            (block[below][j - f] - dotIn<Lanes>(block[below], block[b], j - f)) * inverse[static_cast<std::size_t>(j)];
    }
  }
  return true;
}

// The substitutions of Envelope::solve, with the sums in `Lanes`.
template <class Lanes>
void solveIn(const std::vector<int>& first, const std::vector<std::size_t>& start, const std::vector<double>& values,
             std::vector<double>& b) {
  const int n = static_cast<int>(first.size());
  for (int i = 0; i < n; ++i) {
    const double* row = &values[start[static_cast<std::size_t>(i)]];
    const int fi = first[i];
    b[static_cast<std::size_t>(i)] =
        (b[static_cast<std::size_t>(i)] - dotIn<Lanes>(row, &b[static_cast<std::size_t>(fi)], i - fi)) / row[i - fi];
  }
  for (int i = n; i-- > 0;) {
    const double* row = &values[start[static_cast<std::size_t>(i)]];
    const int fi = first[i];
    const double x = b[static_cast<std::size_t>(i)] /= row[i - fi];
    for (int j = fi; j < i; ++j) b[static_cast<std::size_t>(j)] -= row[j - fi] * x;
  }
}

}  // namespace brackwen::envelope
