// The transform lengths as the workbench runs them (its Workspace, on the
// given threads), timed one by one: each length as the columns (n x W) and
// as the rows (W x n) of a thin 2-D transform, forward and back, the fastest
// of R runs and of P passes over all lengths. The rate is the time per
// m log2 m of the m values transformed (--square: n x n). Each length is
// compared with the median rate of its neighbours (the lengths within 15 %
// of it); "slow" marks a ratio above 1.25.
//
//   brackwen_lengths [--threads N] [--runs R] [--passes P] [--side W] [--square]
//                    [--from A] [--to B] [--candidates]
//   brackwen_lengths --length N      the transform length for N nodes
//
// It times the lengths the workbench can pick between A and B (default 256
// and 32768) and ends with "worst N ratio R"; with --candidates, every
// length of no prime factor above 7, from which those are chosen.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/treatment.h"
#include "core/workspace.h"

namespace {

struct Settings {
  long side = 64;       // the other side of the thin transforms
  bool square = false;  // n x n instead
  int threads = 8;
  int runs = 3;
  int passes = 3;
  long from = 256, to = 32768;
  bool candidates = false;
  long lengthOf = 0;  // --length N: print the transform length for N nodes and end
};

bool smooth(long n) {
  for (const long p : {2L, 3L, 5L, 7L})
    while (n % p == 0) n /= p;
  return n == 1;
}

// Seconds of one forward and one inverse transform of rows x cols, the
// fastest of `runs` (the least disturbed by the other work of the machine).
double timeTransform(long rows, long cols, int threads, int runs) {
  brackwen::Workspace ws(rows, cols, threads);
  for (long r = 0; r < rows; ++r)
    for (long c = 0; c < cols; ++c) ws.row(r)[c] = std::sin(0.001 * static_cast<double>(r * cols + c));
  std::vector<double> times;
  for (int k = 0; k < runs; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    ws.forward();
    ws.inverse();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return *std::min_element(times.begin(), times.end());
}

// Nanoseconds per n log2 n for length n as rows and as columns.
double rate(long n, const Settings& s) {
  if (s.square) {
    const double values = static_cast<double>(n) * static_cast<double>(n);
    return 1e9 * timeTransform(n, n, s.threads, s.runs) / (values * std::log2(values));
  }
  const double seconds = timeTransform(n, s.side, s.threads, s.runs) + timeTransform(s.side, n, s.threads, s.runs);
  const double values = 2.0 * static_cast<double>(n * s.side);
  return 1e9 * seconds / (values * std::log2(values));
}

std::vector<long> lengths(const Settings& s) {
  std::vector<long> out;
  if (s.candidates) {
    for (long n = s.from; n <= s.to; ++n)
      if (smooth(n)) out.push_back(n);
    return out;
  }
  return brackwen::transformLengths(s.from, s.to);
}

Settings parse(int argc, char** argv) {
  Settings s;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    const bool valued = k + 1 < argc;
    if (a == "--threads" && valued) {
      s.threads = std::atoi(argv[++k]);
    } else if (a == "--runs" && valued) {
      s.runs = std::atoi(argv[++k]);
    } else if (a == "--passes" && valued) {
      s.passes = std::atoi(argv[++k]);
    } else if (a == "--from" && valued) {
      s.from = std::atol(argv[++k]);
    } else if (a == "--to" && valued) {
      s.to = std::atol(argv[++k]);
    } else if (a == "--side" && valued) {
      s.side = std::atol(argv[++k]);
    } else if (a == "--square") {
      s.square = true;
    } else if (a == "--length" && valued) {
      s.lengthOf = std::atol(argv[++k]);
    } else if (a == "--candidates") {
      s.candidates = true;
    } else {
      std::fprintf(stderr,
                   "usage: brackwen_lengths [--threads N] [--runs R] [--passes P] [--side W] [--square]\n"
                   "                        [--from A] [--to B] [--candidates] | --length N\n");
      std::exit(2);
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const Settings s = parse(argc, argv);
  if (s.lengthOf > 0) {
    std::printf("%ld\n", brackwen::transformLength(s.lengthOf, true));
    return 0;
  }
  const std::vector<long> ns = lengths(s);
  // Every length once per pass, the passes one after another, so that a
  // burst of other work on the machine falls on one pass of a length only.
  std::vector<double> rates(ns.size(), HUGE_VAL);
  for (int pass = 0; pass < s.passes; ++pass)
    for (std::size_t k = 0; k < ns.size(); ++k) rates[k] = std::min(rates[k], rate(ns[k], s));
  double worst = 0;
  long worstN = 0;
  for (std::size_t k = 0; k < ns.size(); ++k) {
    std::vector<double> around;
    for (std::size_t j = 0; j < ns.size(); ++j)
      if (j != k && std::abs(static_cast<double>(ns[j] - ns[k])) <= 0.15 * static_cast<double>(ns[k]))
        around.push_back(rates[j]);
    if (around.empty()) continue;
    std::nth_element(around.begin(), around.begin() + static_cast<long>(around.size() / 2), around.end());
    const double ratio = rates[k] / around[around.size() / 2];
    if (ratio > worst) worst = ratio, worstN = ns[k];
    std::printf("%6ld %8.3f ns %6.2f%s\n", ns[k], rates[k], ratio, ratio > 1.25 ? " slow" : "");
  }
  std::printf("worst %ld ratio %.2f (%zu lengths, %d threads)\n", worstN, worst, ns.size(), s.threads);
  return 0;
}
