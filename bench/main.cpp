// The benchmarks' entry: Google Benchmark's own report, then a summary of
// the medians (or, when the runs were not repeated, the single runs) with
// the ratios that compare two benchmarks of this same run, and the goals.
#include <benchmark/benchmark.h>

#include "bench/summary.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bw::bench::SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  return reporter.anyFailed() ? 1 : 0;
}
