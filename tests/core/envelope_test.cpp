// The envelope factorisation against a matrix made from a known factor:
// rows that start at many columns (some beyond the start of the rows
// after them, some at column 0), more rows than are worked on at once;
// a singular matrix refused; and the sums of either width, to the same
// bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/envelope.h"
#include "core/envelopesums.h"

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

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"), flatten)) bool factoriseWide(const std::vector<int>& first,
                                                            const std::vector<std::size_t>& start,
                                                            std::vector<double>& values, std::vector<double>& inverse) {
  return brackwen::envelope::factoriseIn<brackwen::envelope::Wide>(first, start, values, inverse, 1e-12);
}
__attribute__((target("avx2"), flatten)) void solveWide(const std::vector<int>& first,
                                                        const std::vector<std::size_t>& start,
                                                        const std::vector<double>& values, std::vector<double>& b) {
  brackwen::envelope::solveIn<brackwen::envelope::Wide>(first, start, values, b);
}

// Rows of every length from 1 to 43 in blocks of the same start, so that
// the sums end at every place in their lanes: a processor with AVX2 and
// one without give the same factor and solution, bit for bit.
TEST(Envelope, SameBitsInEitherWidth) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "the processor has no AVX2";
  std::vector<int> first(160);
  for (int i = 0; i < 160; ++i) first[static_cast<std::size_t>(i)] = std::max(0, (i / 4) * 4 - (i / 4) % 40);
  std::mt19937 random(11);
  const auto a = productOf(first, random);
  std::vector<std::size_t> start{0};
  start.reserve(first.size() + 1);
  std::vector<double> values;
  for (std::size_t i = 0; i < first.size(); ++i) {
    for (auto j = static_cast<std::size_t>(first[i]); j <= i; ++j) values.push_back(a[i][j]);
    start.push_back(values.size());
  }
  std::vector<double> narrow = values, wide = values, inverse;
  ASSERT_TRUE(brackwen::envelope::factoriseIn<brackwen::envelope::Narrow>(first, start, narrow, inverse, 1e-12));
  ASSERT_TRUE(factoriseWide(first, start, wide, inverse));
  EXPECT_EQ(narrow, wide);
  std::vector<double> b(first.size());
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::sin(static_cast<double>(i));
  std::vector<double> bNarrow = b, bWide = b;
  brackwen::envelope::solveIn<brackwen::envelope::Narrow>(first, start, narrow, bNarrow);
  solveWide(first, start, wide, bWide);
  EXPECT_EQ(bNarrow, bWide);
}
#endif

}  // namespace
}  // namespace bw::wbtest
