// A console reporter that also keeps the time of every benchmark (the
// median when runs are repeated) and prints the summary of a run: the
// medians, the ratios between benchmarks measured side by side, and how
// each stands against its goal. It only reports; it asserts nothing.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bw::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  void printSummary() const;
  bool anyFailed() const { return failed_; }

 private:
  struct Timing {
    double seconds = 0;                      // real time of one iteration
    double cpuSeconds = 0;                   // CPU time of one iteration
    double perFrame = 0;                     // the "per_frame" counter, seconds; 0 when absent
    std::map<std::string, double> counters;  // the counters of a paired benchmark ("ratio", ...)
    bool median = false;
  };
  // Seconds per iteration of a benchmark, or -1 when it was not run.
  double seconds(const std::string& name) const;
  double cpuSeconds(const std::string& name) const;
  double perFrame(const std::string& name) const;
  // A counter of a benchmark ("ratio" by default), or -1 when it was not run.
  double pairedRatio(const std::string& name, const std::string& counter = "ratio") const;
  void printGoals() const;

  std::map<std::string, Timing> timings_;
  bool failed_ = false;
};

}  // namespace bw::bench
