// Whole sessions: the demonstration grid through the menu's spectrum step,
// then the restore (S) or the spectrum view (P), written out with W.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace bw {
namespace {

using testing::readFile;
using testing::runSession;
using testing::TempDir;

constexpr int kSize = 32;  // the demonstration grid is 32 by 32
constexpr double kTwoPi = 6.283185307179586;

struct GridFile {
  std::vector<std::string> header;  // the five lines before the values
  std::vector<double> values;       // row by row
  double at(int i, int j) const { return values[static_cast<std::size_t>((i - 1) * kSize + (j - 1))]; }
};

GridFile readGrid(const std::string& path) {
  std::istringstream in(readFile(path));
  GridFile g;
  std::string line;
  while (g.header.size() < 5 && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    g.header.push_back(line);
  }
  for (double v; in >> v;) g.values.push_back(v);
  return g;
}

// T with no drawing adapter, then the given choices, then W to `path`.
testing::Session writeAfter(const std::string& choices, const std::string& path) {
  return runSession("T3" + choices + "W" + path + "\nX");
}

// sin(r^2)/r^2 at the nodes of the demonstration grid.
double demoValue(int i, int j) {
  const double x = -3.14159 + (j - 1) * 0.20333, y = -3.14159 + (i - 1) * 0.20333;
  const double r2 = x * x + y * y;
  return std::sin(r2) / r2;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(Session, RestoreThenWriteGivesBackTheDemonstrationGrid) {
  TempDir dir;
  const auto s = writeAfter("S", dir.file("restored.grd"));
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_NE(s.transcript.find("I do the inverse transform to restore original data, you wait."), std::string::npos);
  const GridFile g = readGrid(dir.file("restored.grd"));
  ASSERT_EQ(g.values.size(), static_cast<std::size_t>(kSize * kSize));
  EXPECT_EQ(g.header[1], " 32 32");
  for (int i = 1; i <= kSize; ++i)
    for (int j = 1; j <= kSize; ++j) EXPECT_NEAR(g.at(i, j), demoValue(i, j), 2e-5) << i << ", " << j;
}

// The view of the power spectrum, written out: the power of the grid's own
// spectrum in the 17 by 17 corner, zeros elsewhere, under the grid's header.
TEST(Session, SpectrumViewThenWriteGivesThePaddedPowerSpectrum) {
  TempDir dir;
  ASSERT_EQ(writeAfter("S", dir.file("grid.grd")).status, 0);
  const auto s = writeAfter("P", dir.file("power.grd"));
  ASSERT_EQ(s.status, 0) << s.errors;
  const GridFile grid = readGrid(dir.file("grid.grd"));
  const GridFile power = readGrid(dir.file("power.grd"));
  ASSERT_EQ(power.values.size(), static_cast<std::size_t>(kSize * kSize));
  for (int k : {1, 2, 3}) EXPECT_EQ(power.header[k], grid.header[k]) << "header line " << k + 1;

  const int half = kSize / 2;
  double peak = 0;
  std::vector<double> expected(static_cast<std::size_t>(kSize * kSize), 0.0);
  for (int i = 1; i <= half + 1; ++i)
    for (int j = 1; j <= half + 1; ++j) {
      std::complex<double> sum = 0;
      for (int m = 1; m <= kSize; ++m)
        for (int n = 1; n <= kSize; ++n)
          sum += grid.at(m, n) * std::polar(1.0, -kTwoPi * ((m - 1) * (i - 1) + (n - 1) * (j - 1)) / kSize);
      const double f = (i == 1 || i == half + 1 ? 1 : 2) * (j == 1 || j == half + 1 ? 1 : 2);
      const double p = f * std::norm(sum / double(kSize * kSize));
      expected[static_cast<std::size_t>((i - 1) * kSize + (j - 1))] = p;
      peak = std::max(peak, p);
    }
  for (int i = 1; i <= kSize; ++i)
    for (int j = 1; j <= kSize; ++j)
      EXPECT_NEAR(power.at(i, j), expected[static_cast<std::size_t>((i - 1) * kSize + (j - 1))], 1e-5 * peak)
          << i << ", " << j;
}

// A fresh grid is still a spectrum in the workspace: the first W transforms
// it back and says so, the second finds grid values.
TEST(Session, FirstWriteOfAFreshGridTransformsBackOnce) {
  TempDir dir;
  const auto s = runSession("T3W" + dir.file("a.grd") + "\nW" + dir.file("b.grd") + "\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(count(s.transcript, "I have to do the inverse transform, you wait."), 1u);
  const GridFile a = readGrid(dir.file("a.grd")), b = readGrid(dir.file("b.grd"));
  ASSERT_EQ(a.values.size(), static_cast<std::size_t>(kSize * kSize));
  EXPECT_EQ(a.values, b.values);
  for (int i = 1; i <= kSize; ++i)
    for (int j = 1; j <= kSize; ++j) EXPECT_NEAR(a.at(i, j), demoValue(i, j), 2e-5) << i << ", " << j;
}

}  // namespace
}  // namespace bw
