// A symmetric positive definite matrix kept by its envelope: row i holds
// its entries from its first nonzero column to the diagonal. A Cholesky
// factor has the envelope of its matrix, so the factor takes its place.
#pragma once
#include <cstddef>
#include <vector>

namespace brackwen {

class Envelope {
 public:
  static constexpr int kRows = 4;  // rows factorised together, which start at one column

  Envelope() = default;
  explicit Envelope(const std::vector<int>& first) { reset(first); }
  // Row i starts at column first[i] (at most i), or before it where a row of
  // its block starts before; every entry starts at 0. Keeps the memory it
  // had.
  void reset(const std::vector<int>& first);

  // Entry (i, j) of the lower triangle, j from the first column of row i to i.
  double& at(int i, int j) { return values_[start_[static_cast<std::size_t>(i)] + (j - first_[i])]; }
  // Row i, from its first column, and that column.
  double* row(int i) { return &values_[start_[static_cast<std::size_t>(i)]]; }
  int first(int i) const { return first_[static_cast<std::size_t>(i)]; }

  // Replaces the matrix by its Cholesky factor L (A = L L^T); false when a
  // pivot falls to `least` times the largest diagonal entry or below (the
  // matrix is singular or too nearly so to trust), the entries then spoilt.
  bool factorise(double least);

  // Solves L L^T x = b for the factorised matrix, x in place of b.
  void solve(std::vector<double>& b) const;

 private:
  std::vector<int> first_;
  std::vector<std::size_t> start_;  // where each row's first entry is kept
  std::vector<double> values_;
  std::vector<double> inverse_;  // of the factor's diagonal, as it is found
};

}  // namespace brackwen
