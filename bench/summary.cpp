/*
 * Collects the timings of finished benchmarks as the library reports them, then prints them as
 * tables of times, ratios and goals. ReportRuns must have seen the runs before printSummary is
 * called; it fills a map of timings in seconds, which the printing methods only read. Lookups go
 * by exact benchmark name and answer -1 for a name without a timing, and the tables skip that line
 * or call it not measured. A missed goal changes only the printed text, while a benchmark that
 * ends in an error also sets a flag the caller can query.
 */
#include "bench/summary.h"

#include <cstdio>

namespace bw::bench {

namespace {

// Joins the function name and its arguments, so argument 64 gives "FFT2D_ForwardInverse/64". The
// library's other name parts, such as the "/real_time" suffix, stay out, so names looked up below
// must omit them too. Runs that differ only in those parts share one entry.
std::string keyOf(const benchmark::BenchmarkReporter::Run& r) {
  return r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
}

// A time in the unit that suits it.
std::string shown(double seconds) {
  char text[32];
  // The limits belong to the larger unit: 2.5e-7 gives "250.0 ns", while exactly 1e-3 gives "1.00
  // ms".
  if (seconds < 1e-6)
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  else if (seconds < 1e-3)
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  else
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  return text;
}

// One row of the goals table. perFrame is tested before cpu, so cpu has no effect when both are
// set.
struct Goal {
  const char* what;
  const char* benchmark;
  bool perFrame;     // the per_frame counter, else the time of an iteration
  double limit;      // seconds
  bool cpu = false;  // the CPU time of an iteration rather than the real time
};

constexpr double kMenuLimit = 100e-6;

// The start of the program is to take at most this share of GMT's start
// and read of a grid: one fifteenth.
constexpr double kGmtShare = 15;

// Each name is appended to both "MenuHeadless/" and "Menu/" to find the two timings compared in
// printGoals.
const char* const kMenuOperations[] = {"L_lowpass",    "H_highpass", "B_bandpass",   "R_bandreject", "C_continuation",
                                       "V_derivative", "A_azimuth",  "S_unfiltered", "P_spectrum"};

// The second field must equal a key built by keyOf; a name that matches nothing is printed as not
// measured, not reported as an error.
const Goal kGoals[] = {
    {"menu L (restore, weighting, POWER2D, inverse)", "Menu/L_lowpass", false, kMenuLimit},
    {"menu H", "Menu/H_highpass", false, kMenuLimit},
    {"menu B", "Menu/B_bandpass", false, kMenuLimit},
    {"menu R", "Menu/R_bandreject", false, kMenuLimit},
    {"menu C", "Menu/C_continuation", false, kMenuLimit},
    {"menu V", "Menu/V_derivative", false, kMenuLimit},
    {"menu A", "Menu/A_azimuth", false, kMenuLimit},
    {"menu S", "Menu/S_unfiltered", false, kMenuLimit},
    {"menu P", "Menu/P_spectrum", false, kMenuLimit},
    {"DRAWIT frame, EGA, as after a turn", "DRAWIT_Turning/EGA", true, 1e-3},
    {"key press to redrawn picture (window)", "Window_KeyToPicture", true, 1.0 / 60},
    {"process: start, first menu, exit", "Process/StartToMenuAndExit", false, 20e-3},
    {"process: session T, L, W, X", "Process/Session_T_L_W_X", false, 20e-3},
    {"snapshot: EGA surface composed and written as PNG", "Snapshot_EGA", false, 3e-3},
    {"DSAA read 64x64 <= 0.4 ms CPU", "DSAA_Read", false, 0.4e-3, true},
    {"DSAA write 64x64 <= 0.4 ms CPU (fsync included)", "DSAA_Write", false, 0.4e-3, true},
};

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    // The flag is never cleared, and a failed run leaves a timing stored earlier under the same
    // key as it was.
    if (r.error_occurred) {
      failed_ = true;
      continue;
    }
    const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
    // Other aggregates, such as the mean and deviation, are dropped before the map is indexed, so
    // they create no empty entry.
    if (r.run_type == Run::RT_Aggregate && !median) continue;
    Timing& t = timings_[keyOf(r)];
    // A median replaces single runs, but a single run never replaces a median. Without medians the
    // last run reported wins.
    if (t.median && !median) continue;
    t.median = median;
    // The adjusted time is per iteration in the run's own unit, and the multiplier is units per
    // second: 0.05 ms / 1000 = 5e-5 s.
    t.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    t.cpuSeconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    const auto frame = r.counters.find("per_frame");
    t.perFrame = frame == r.counters.end() ? 0 : frame->second.value;
    // Counters of a run stored earlier must not linger beside the new times.
    t.counters.clear();
    for (const auto& [counter, value] : r.counters) t.counters[counter] = value.value;
  }
}

double SummaryReporter::seconds(const std::string& name) const {
  const auto t = timings_.find(name);
  return t == timings_.end() ? -1 : t->second.seconds;
}

double SummaryReporter::cpuSeconds(const std::string& name) const {
  const auto t = timings_.find(name);
  return t == timings_.end() ? -1 : t->second.cpuSeconds;
}

// Gives -1 for an unknown benchmark but 0 for one without the counter; verdict treats both as not
// measured.
double SummaryReporter::perFrame(const std::string& name) const {
  const auto t = timings_.find(name);
  return t == timings_.end() ? -1 : t->second.perFrame;
}

double SummaryReporter::pairedRatio(const std::string& name, const std::string& counter) const {
  const auto t = timings_.find(name);
  if (t == timings_.end()) return -1;
  const auto c = t->second.counters.find(counter);
  return c == t->second.counters.end() ? -1 : c->second;
}

void SummaryReporter::printSummary() const {
  if (timings_.empty()) return;
  // The first entry in name order decides the heading for the whole table.
  const bool medians = timings_.begin()->second.median;
  std::printf("\n== summary (%s, real time)\n", medians ? "medians of the repetitions" : "single runs, not repeated");
  for (const auto& [name, t] : timings_) {
    std::printf("  %-44s %12s", name.c_str(), shown(t.seconds).c_str());
    if (t.perFrame > 0) std::printf("   per frame %s", shown(t.perFrame).c_str());
    std::printf("\n");
  }

  std::printf("\n== ratios (both sides measured in this run)\n");
  const auto ratio = [this](const char* what, const std::string& a, const std::string& b) {
    const double ta = seconds(a), tb = seconds(b);
    // Both times must be positive, which keeps the -1 of a missing benchmark out of the division.
    if (ta > 0 && tb > 0) std::printf("  %-58s %7.2f\n", what, ta / tb);
  };
  for (int n = 4; n <= 64; n *= 2) {
    const std::string size = std::string("/").append(std::to_string(n));
    const std::string label = std::string(" ").append(std::to_string(n)) + "x" + std::to_string(n);
    ratio(("FFT2D fwd+inv / FFTW fwd+inv," + label).c_str(), "FFT2D_ForwardInverse" + size,
          "FFTW_ForwardInverse" + size);
    ratio(("plain scalar fwd+inv / FFTW fwd+inv," + label).c_str(), "PlainFFT2D_ForwardInverse" + size,
          "FFTW_ForwardInverse" + size);
  }
  const double paired = pairedRatio("FFT2D_PairedWithFFTW/64");
  if (paired > 0) std::printf("  %-58s %7.2f\n", "FFT2D fwd+inv / FFTW fwd+inv, 64x64, timed in turn", paired);
  const double quiet = pairedRatio("FFT2D_PairedWithFFTW/64", "ratio_without_progress");
  if (quiet > 0) std::printf("  %-58s %7.2f\n", "the same, without its progress lines (in turn)", quiet);
  // This ratio is computed inside the benchmark from its total times. With repetitions it is a
  // median of ratios, so it may differ slightly from the quotient of the two times printed after
  // it.
  const double start = pairedRatio("Process/StartPairedWithGmtGrdinfo");
  if (start > 0)
    std::printf("  %-58s %7.3f   (%s against %s)\n", "process start to menu and exit / gmt grdinfo, in turn", start,
                shown(pairedRatio("Process/StartPairedWithGmtGrdinfo", "ours")).c_str(),
                shown(pairedRatio("Process/StartPairedWithGmtGrdinfo", "gmt")).c_str());
  const double fft = seconds("FFT2D_ForwardInverse/64"), progress = seconds("ProgressLines/64");
  const double fftw = seconds("FFTW_ForwardInverse/64");
  // With 50 us for the transform, 10 us for progress and 20 us for FFTW this prints (50 - 10) / 20
  // = 2.00.
  if (fft > 0 && progress > 0 && fftw > 0)
    std::printf("  %-58s %7.2f\n", "FFT2D fwd+inv less its progress lines / FFTW, 64x64", (fft - progress) / fftw);
  ratio("plain scalar / FFT2D fwd+inv, 64x64", "PlainFFT2D_ForwardInverse/64", "FFT2D_ForwardInverse/64");
  ratio("progress records by character / handed over whole", "ProgressLinesByCharacter/64", "ProgressLines/64");
  ratio("progress lines / FFT2D fwd+inv, 64x64 (share)", "ProgressLines/64", "FFT2D_ForwardInverse/64");
  ratio("process T,L,W,X / the same session in-process", "Process/Session_T_L_W_X", "InProcess/Session_T_L_W_X");

  printGoals();
}

void SummaryReporter::printGoals() const {
  std::printf("\n== goals (reported, not asserted)\n");
  // Expects texts already formatted; shownValue goes unused when value is zero or negative, so
  // callers may format a -1 without harm.
  const auto verdict = [](const char* what, double value, const char* shownValue, const char* goal, bool met) {
    if (value <= 0)
      std::printf("  %-52s not measured in this run\n", what);
    else
      std::printf("  %-52s %12s  goal %-10s %s\n", what, shownValue, goal, met ? "met" : "MISSED");
  };
  const auto ratioGoal = [&](const char* what, double ratio, double limit) {
    char value[32], goal[32];
    std::snprintf(value, sizeof value, "%.2f", ratio);
    std::snprintf(goal, sizeof goal, "%.2f", limit);
    // The unrounded ratio is compared: 1.504 against 1.5 prints as 1.50 and still counts as
    // missed.
    verdict(what, ratio, value, goal, ratio <= limit);
  };

  const double start = pairedRatio("Process/StartPairedWithGmtGrdinfo");
  {
    // The goal text is a literal, separate from kGmtShare, so the two must change together. A
    // ratio of 0.05 prints as "1/20.0" and meets the goal, being below 1/15.
    char value[32] = "", goal[] = "1/15";
    if (start > 0) std::snprintf(value, sizeof value, "1/%.1f", 1 / start);
    verdict("start to the menu and exit, of gmt grdinfo's (in turn)", start, value, goal, start <= 1.0 / kGmtShare);
  }
  ratioGoal("FFT2D fwd+inv 64x64 with progress, times FFTW's", pairedRatio("FFT2D_PairedWithFFTW/64"), 1.5);
  ratioGoal("blank fill's share of a 4096^2 filter, 10 % blank", pairedRatio("FillShareOfFilter4096"), 0.2);
  ratioGoal("FFT2D fwd+inv 64x64 without progress, times FFTW's",
            pairedRatio("FFT2D_PairedWithFFTW/64", "ratio_without_progress"), 1.1);
  for (const char* op : kMenuOperations) {
    const double headless = seconds(std::string("MenuHeadless/") + op), quiet = seconds(std::string("Menu/") + op);
    const std::string what = std::string("headless menu ") + op + ", times the quiet host's";
    // If either host's time is absent, -1 is passed on so that verdict reports the pair as not
    // measured.
    ratioGoal(what.c_str(), headless > 0 && quiet > 0 ? headless / quiet : -1, 1.5);
  }
  for (const Goal& g : kGoals) {
    const double t = g.perFrame ? perFrame(g.benchmark) : g.cpu ? cpuSeconds(g.benchmark) : seconds(g.benchmark);
    verdict(g.what, t, shown(t).c_str(), shown(g.limit).c_str(), t <= g.limit);
  }
}

}  // namespace bw::bench
