// A grid of 8192 x 8192 nodes filtered in 600 MB: the program's peak
// memory stays under 700 MB, and the inside of its result is the whole
// grid's. Built apart from the other tests and labelled "large".
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "brackwen/io.h"
#include "brackwen/tiles.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;

// Runs the program with `args` in `folder`; returns its exit status and
// sets `peak` to its largest resident size in bytes.
int runMeasured(const std::string& folder, const std::vector<std::string>& args, long& peak) {
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    const std::string program = programPath();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (chdir(folder.c_str()) == 0) execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (child < 0 || wait4(child, &status, 0, &use) != child) return -1;
  peak = use.ru_maxrss * 1024L;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The sanitizers' shadow memory and quarantine are part of a process's
// resident size: a budget can only be measured without them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(LargeGrid, FilteredIn600MBMatchesTheWholeGrid) {
  if (kSanitized) GTEST_SKIP() << "peak memory is not the program's own under the address sanitizer";
  constexpr int kSize = 8192;
  constexpr double kSpacing = 100;
  constexpr double kPi = std::numbers::pi;
  testing::TempDir dir;
  {
    // Masses from 300 m to 20 km deep, a long wave and a regional gradient.
    std::vector<Body> masses;
    for (int k = 0; k < 8; ++k) {
      const double depth = 300 * std::pow(1.8, k);
      masses.push_back(sphere(80000 + 90000 * k, 700000 - 75000 * k, depth, 30 * depth * depth));
    }
    Grid g = sample(
        [&](double x, double y, double up) {
          double v = 50 * std::sin(2 * kPi * x / 47000) * std::cos(2 * kPi * y / 31000) + 0.001 * x;
          for (const Body& m : masses) v += m.field(x, y, up);
          return v;
        },
        kSize, kSize, kSpacing, kSpacing);
    brackwen::writeGrid(g, dir.file("in.tif"), "GTiff");
  }
  const std::vector<std::string> ops = {"--bandpass", "20000,2000", "--quiet"};
  auto args = [&](const char* out, const char* memory) {
    std::vector<std::string> a{"filter", "in.tif", out};
    a.insert(a.end(), ops.begin(), ops.end());
    a.insert(a.end(), {"--memory", memory});
    return a;
  };
  long wholePeak = 0, tiledPeak = 0;
  ASSERT_EQ(runMeasured(dir.path(), args("whole.tif", "16G"), wholePeak), 0);
  ASSERT_EQ(runMeasured(dir.path(), args("tiled.tif", "600M"), tiledPeak), 0);
  EXPECT_LT(tiledPeak, 700L << 20) << "the whole grid took " << (wholePeak >> 20) << " MiB";

  const Grid whole = brackwen::readGrid(dir.file("whole.tif"));
  const Grid tiled = brackwen::readGrid(dir.file("tiled.tif"));
  ASSERT_EQ(tiled.size(), whole.size());
  const int border = static_cast<int>(brackwen::tileOverlap({bandPass(20000, 2000)}, {}, kSpacing, kSpacing).rows);
  double diff = 0, sum = 0;
  for (int r = border; r < kSize - border; ++r)
    for (int c = border; c < kSize - border; ++c) {
      const double d = tiled.at(r, c) - whole.at(r, c);
      diff += d * d;
      sum += double(whole.at(r, c)) * whole.at(r, c);
    }
  EXPECT_LT(std::sqrt(diff / sum), 1e-3);
}

}  // namespace
}  // namespace bw::wbtest
