// The envelope factorisation against a matrix made from a known factor:
// rows that start at many columns (some beyond the start of the rows
// after them, some at column 0), more rows than are worked on at once;
// and a singular matrix refused.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/envelope.h"

namespace bw::wbtest {
namespace {

// A = B B^T for a lower triangular B whose row i starts at first[i]: the
// envelope of A is that of B.
std::vector<std::vector<double>> productOf(const std::vector<int>& first, std::mt19937& random) {
  const auto n = first.size();
  std::uniform_real_distribution<double> value(-1, 1);
  std::vector<std::vector<double>> b(n, std::vector<double>(n, 0.0)), a = b;
  for (std::size_t i = 0; i < n; ++i) {
    for (auto j = static_cast<std::size_t>(first[i]); j < i; ++j) b[i][j] = value(random);
    b[i][i] = 2 + value(random);
  }
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j <= i; ++j)
      for (std::size_t k = 0; k <= j; ++k) a[i][j] += b[i][k] * b[j][k];
  return a;
}

TEST(Envelope, SolvesWithinTheEnvelope) {
  const std::vector<std::vector<int>> shapes = {
      {0},
      {0, 0, 0},
      {0, 0, 1, 1, 2, 4, 3, 0, 6, 9, 9, 5, 12, 10, 14},  // starts falling back, and a row back to column 0
      {0, 1, 2, 3, 4, 5, 6},                             // diagonal
  };
  std::mt19937 random(7);
  for (const std::vector<int>& first : shapes) {
    SCOPED_TRACE(::testing::Message() << first.size() << " rows");
    const auto a = productOf(first, random);
    const auto n = first.size();
    brackwen::Envelope e(first);
    for (std::size_t i = 0; i < n; ++i)
      for (auto j = static_cast<std::size_t>(first[i]); j <= i; ++j)
        e.at(static_cast<int>(i), static_cast<int>(j)) = a[i][j];
    std::vector<double> x(n), rhs(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i) - 3.5;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) rhs[i] += (j <= i ? a[i][j] : a[j][i]) * x[j];
    ASSERT_TRUE(e.factorise(1e-12));
    e.solve(rhs);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(rhs[i], x[i], 1e-9) << "unknown " << i;
  }
}

// The second row repeats the first: its pivot is lost in rounding.
TEST(Envelope, RefusesASingularMatrix) {
  brackwen::Envelope e({0, 0, 1});
  e.at(0, 0) = 4, e.at(1, 0) = 4, e.at(1, 1) = 4, e.at(2, 1) = 1, e.at(2, 2) = 3;
  EXPECT_FALSE(e.factorise(1e-12));
}

}  // namespace
}  // namespace bw::wbtest
