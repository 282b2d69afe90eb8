// Each filter end to end after T: the grid written by W is the one the
// filter's analytic response predicts from the stored spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fourier/blocks.h"
#include "tests/filters/model.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using Complex = std::complex<double>;
constexpr int kRows = 32, kCols = 32;  // the demonstration grid

// The values of a DSAA file, row by row.
std::vector<double> gridValues(const std::string& contents) {
  std::istringstream in(contents);
  std::string line;
  for (int header = 0; header < 5; ++header) std::getline(in, line);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

// The grid that the stored spectrum gives with every element multiplied by
// response(|k|): the inverse transform in double precision.
std::vector<double> predicted(const Orgrid& stored, const std::function<double(double)>& response) {
  std::vector<Complex> weighted(kRows * kCols);
  for (int i = 1; i <= kRows; ++i)
    for (int j = 1; j <= kCols; ++j)
      weighted[(i - 1) * kCols + (j - 1)] =
          Complex(stored.ORGRE(i, j), stored.ORGIM(i, j)) * response(filtertest::radial(i, j, kRows, kCols));
  std::vector<double> grid(kRows * kCols);
  for (int m = 0; m < kRows; ++m)
    for (int n = 0; n < kCols; ++n) {
      Complex sum = 0;
      for (int k = 0; k < kRows; ++k)
        for (int l = 0; l < kCols; ++l)
          sum += weighted[k * kCols + l] *
                 std::polar(1.0, 2 * M_PI * (static_cast<double>(m * k) / kRows + static_cast<double>(n * l) / kCols));
      grid[m * kCols + n] = sum.real();
    }
  return grid;
}

// Runs T, then the typed filter, then W; the values written.
// The run's stored spectrum goes to `stored` when one is given.
std::vector<double> filteredGrid(const std::string& filter, std::string* transcript = nullptr,
                                 Orgrid* stored = nullptr) {
  testing::TempDir dir;
  const std::string path = dir.file("g");
  EXPECT_LE(path.size(), 32u);
  const testing::Session s = testing::runSession("T3" + filter + "W" + path + "\nX");
  EXPECT_EQ(s.status, 0) << s.errors;
  if (transcript) *transcript = s.transcript;
  if (stored) *stored = s.run->ORGRID;
  return gridValues(testing::readFile(path));
}

struct FilterCase {
  const char* typed;
  bool keepsMean;  // else the mean is 0
  std::function<double(double)> response;
  bool highPassTerm = false;  // has the factor sqrt(1 - 1/(1 + r^16))
};

const FilterCase kFilters[] = {
    {"L8\n", true, [](double k) { return filtertest::lowPass(8, k); }},
    {"L3.5\n", true, [](double k) { return filtertest::lowPass(3.5, k); }},
    {"H8\n", false, [](double k) { return filtertest::highPass(8, k); }, true},
    {"B16\n4\n", false, [](double k) { return filtertest::bandPass(16, 4, k); }, true},
    {"R8\n4\n", true, [](double k) { return filtertest::bandReject(8, 4, k); }, true},
    {"C2\n", true, [](double k) { return filtertest::continuation(2, k); }},
    {"C-1.5\n", true, [](double k) { return filtertest::continuation(-1.5, k); }},
    {"C0\n", true, [](double) { return 1.0; }},
    {"V1\n", false, [](double k) { return filtertest::derivative(1, k); }},
    {"V2\n", false, [](double k) { return filtertest::derivative(2, k); }},
    {"V3\n", false, [](double k) { return filtertest::derivative(3, k); }},
};

TEST(FilterSessions, EachFilterGivesTheGridItsResponsePredicts) {
  for (const FilterCase& c : kFilters) {
    SCOPED_TRACE(c.typed);
    Orgrid stored{};
    const std::vector<double> got = filteredGrid(c.typed, nullptr, &stored);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kRows * kCols));
    const std::vector<double> want = predicted(stored, c.response);
    double mean = 0;
    for (double v : got) mean += v / static_cast<double>(got.size());
    // The rounding of the float transform grows with the sum of the weighted
    // magnitudes. The rounding of 1 - 1/(1 + r^16), about 6e-8, becomes up to
    // its square root in the small high-pass factors.
    double spectrumSum = 0, weightedSum = 0;
    for (int i = 1; i <= kRows; ++i)
      for (int j = 1; j <= kCols; ++j) {
        const double size = std::hypot(stored.ORGRE(i, j), stored.ORGIM(i, j));
        spectrumSum += size;
        weightedSum += size * c.response(filtertest::radial(i, j, kRows, kCols));
      }
    const double allowed = 1e-6 * weightedSum + (c.highPassTerm ? 2.5e-4 * spectrumSum : 0.0);
    for (std::size_t k = 0; k < want.size(); ++k)
      ASSERT_NEAR(got[k], want[k], allowed) << "row " << k / kCols + 1 << ", column " << k % kCols + 1;
    EXPECT_NEAR(mean, c.keepsMean ? stored.ORGRE(1, 1) : 0.0, 1e-6 * weightedSum);
  }
}

TEST(FilterSessions, EveryFilterStartsFromTheStoredSpectrum) {
  EXPECT_EQ(filteredGrid("L8\nH8\n"), filteredGrid("H8\n"));
  EXPECT_EQ(filteredGrid("V3\nB16\n4\n"), filteredGrid("B16\n4\n"));
}

TEST(FilterSessions, ExtremeAnswersLeaveFiniteGrids) {
  for (const char* typed : {"C1e30\n", "C-1e6\n-3\n", "L3e38\n", "L1e-30\n", "H1e-38\n", "R3e38\n1e-30\n"}) {
    SCOPED_TRACE(typed);
    const std::vector<double> got = filteredGrid(typed);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kRows * kCols));
    for (double v : got) ASSERT_TRUE(std::isfinite(v));
  }
  // So high up that only the mean is left.
  Orgrid stored{};
  for (double v : filteredGrid("C1e30\n", nullptr, &stored)) ASSERT_NEAR(v, stored.ORGRE(1, 1), 1e-6);
}

}  // namespace
}  // namespace bw
