// With grid intervals and no edge treatment, every operation on a
// power-of-two grid of at most 64 by 64 gives what the menu's own routines
// give, within the rounding of 4-byte reals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <memory>

#include "filters/filters.h"
#include "tests/gridfiles/consoletap.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;
using brackwen::Operation;
using brackwen::OpKind;

Grid noise(int rows, int cols, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> value(-1, 1);
  Grid g;
  g.rows = rows;
  g.cols = cols;
  g.z.resize(g.size());
  for (float& v : g.z) v = value(gen);
  return g;
}

struct Unseen : Progress {
  void done(std::string_view, int, int) override {}
};

// The menu's routines on the grid, in a run of their own: the forward
// transform of the set-up, the weighting, the inverse transform.
Grid menuResult(const Grid& g, const Operation& op) {
  const std::string typed =
      op.kind == OpKind::Azimuth ? std::to_string(op.a) + "\n" + std::to_string(op.b) + "\n" : std::string();
  const auto run = std::make_unique<Filters>();
  Filters& menu = *run;
  auto& WKRE = menu.WKRE;
  testing::ConsoleTap console(menu.pc, typed);
  Unseen unseen;
  for (int i = 1; i <= g.rows; ++i)
    for (int j = 1; j <= g.cols; ++j) WKRE(i, j) = g.at(i - 1, j - 1);
  int MDROW = 0, MDCOL = 0, MDF = 0, NTROW = 0, NTCOL = 0, NBIG = 0;
  const int NROW = g.rows, NCOL = g.cols;
  menu.SETUPFFT(MDROW, MDCOL, MDF, NTROW, NTCOL, NBIG, NROW, NCOL, menu);
  const auto f = [](double wl) { return static_cast<float>(1 / wl); };
  switch (op.kind) {
    case OpKind::LowPass: menu.LOPAS2D(MDROW, MDCOL, NROW, NCOL, 4, f(op.a), f(op.a), 1.0f); break;
    case OpKind::HighPass: menu.HIPAS2D(MDROW, MDCOL, NROW, NCOL, 4, f(op.a), f(op.a), 1.0f); break;
    case OpKind::BandPass:
      menu.LOPAS2D(MDROW, MDCOL, NROW, NCOL, 4, f(op.b), f(op.b), 1.0f);
      menu.HIPAS2D(MDROW, MDCOL, NROW, NCOL, 4, f(op.a), f(op.a), 1.0f);
      break;
    case OpKind::BandReject: {
      const float rows = static_cast<float>(NROW), cols = static_cast<float>(NCOL);
      const Butterworth terms[] = {{Response::LowPass, rows * f(op.a), cols * f(op.a)},
                                   {Response::HighPass, rows * f(op.b), cols * f(op.b)}};
      menu.butterworthWeighting(NROW, NCOL, 16, terms, 2);
      break;
    }
    case OpKind::Continue: menu.CONT2D(MDROW, MDCOL, NROW, NCOL, static_cast<float>(op.a), 1.0f); break;
    case OpKind::Derivative: menu.VDRV2D(MDROW, MDCOL, NROW, NCOL, op.order, 1.0f); break;
    case OpKind::Azimuth: {
      int NBORD = 4;
      float FLO = 0, FHI = 0;
      menu.AZFILT(MDROW, MDCOL, NROW, NCOL, MDF, NBIG, 0, 1, 0, 1, NBORD, FLO, FHI, "");
      break;
    }
    default: ADD_FAILURE() << "the menu has no " << brackwen::describe(op);
  }
  if (op.kind != OpKind::Azimuth) menu.FFT2D(1, MDROW, MDCOL, NROW, NCOL, MDF, NBIG, unseen);
  Grid out = g;
  for (int i = 1; i <= g.rows; ++i)
    for (int j = 1; j <= g.cols; ++j) out.at(i - 1, j - 1) = WKRE(i, j);
  return out;
}

TEST(AsTheMenu, EveryOperationOnPowerOfTwoGrids) {
  const std::vector<Operation> ops = {
      lowPass(8),        lowPass(2.5),       highPass(6),         bandPass(16, 4),     bandReject(16, 4),
      continuation(1.5), continuation(-0.5), derivative(1),       derivative(2),       derivative(3),
      azimuth(0, 90),    azimuth(-45, 45),   azimuth(80, 100),    azimuth(270, 360),   azimuth(0, 0),
      azimuth(30, 30),   azimuth(90, 90),    azimuth(90, 300),    azimuth(-80, -30),   azimuth(20, 60),
      azimuth(100, 170), azimuth(60, 120),   azimuth(-120, -100), azimuth(-360, -300), azimuth(-90, 10),
  };
  const std::pair<int, int> sizes[] = {{4, 4}, {8, 32}, {64, 16}, {32, 32}, {64, 64}};
  unsigned seed = 1;
  for (const auto& [rows, cols] : sizes) {
    const Grid g = noise(rows, cols, seed++);
    for (const Operation& op : ops) {
      SCOPED_TRACE(::testing::Message() << rows << " by " << cols << ", " << brackwen::describe(op) << " " << op.a
                                        << "," << op.b);
      const Grid menu = menuResult(g, op);
      const Grid ours = filtered(g, {op}, false, false);
      float biggest = 0;
      for (const float v : menu.z) biggest = std::max(biggest, std::fabs(v));
      double worst = 0;
      for (std::size_t k = 0; k < g.size(); ++k) worst = std::max(worst, std::fabs(double(ours.z[k]) - menu.z[k]));
      // The menu's high-pass factor sqrt(1 - 1 / (1 + r^16)), in 4-byte reals,
      // rounds 1 - 1 / (1 + r^16) to 0 or to one step of the 4-byte epsilon
      // for long wavelengths, which leaves its square root off by up to the
      // root of the epsilon (3e-4): a few parts in 1e5 of the output.
      EXPECT_LE(worst, 6e-5 * biggest);
    }
  }
}

}  // namespace
}  // namespace bw::wbtest
