// A progress bar on standard error, shown only when standard error is a
// terminal, the job has taken more than a moment, and --quiet is not given.
#pragma once
#include <chrono>
#include <string>

#include "brackwen/progress.h"

namespace brackwen::cli {

class ProgressBar {
 public:
  ProgressBar(std::string verb, bool wanted);
  ~ProgressBar();  // clears the bar
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Reports that `fraction` (0..1) of the whole job is done, now at `stage`.
  void at(double fraction, const char* stage);

  // Writes a line of its own on standard error ("brackwen VERB: text"),
  // under the bar.
  void note(const std::string& text);

  // A callback for the library that moves this bar; valid while the bar lives.
  ProgressCallback callback() {
    return [this](double fraction, const char* stage) { at(fraction, stage); };
  }

 private:
  std::string verb_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace brackwen::cli
