// A progress bar on standard error, shown only when standard error is a
// terminal, the job has taken more than a moment, and --quiet is not given.
#pragma once
#include <chrono>
#include <string>

namespace bw::wb {

class Progress {
 public:
  Progress(std::string verb, bool wanted);
  ~Progress();  // clears the bar
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Reports that `fraction` (0..1) of the whole job is done, now at `stage`.
  void at(double fraction, const char* stage);

 private:
  std::string verb_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace bw::wb
