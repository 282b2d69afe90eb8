// brackwen spectrum INPUT [--csv FILE] [--png FILE] [--depth K1,K2]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "brackwen/spectrum.h"
#include "core/staged.h"
#include "workbench/args.h"
#include "workbench/chart.h"
#include "workbench/commands.h"
#include "workbench/options.h"
#include "workbench/progress.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "spectrum",
    "INPUT [--csv FILE] [--png FILE] [--depth K1,K2]",
    "The radially averaged power spectrum of the grid (best-fit plane removed,\n"
    "blanks filled, mirror edges) against radial wavenumber in cycles per map\n"
    "unit. Without --csv or --png the table goes to standard output.",
    "",
};

struct SpectrumJob {
  std::string input, csv, png;
  bool depth = false;
  double k1 = 0, k2 = 0;
};

std::vector<Option> spectrumOptions(SpectrumJob& job) {
  return {
      {"--csv", "FILE", "the table: wavenumber, power, ln power, elements",
       [&job](const std::string& v) { job.csv = v; }},
      {"--png", "FILE", "a plot of ln power against wavenumber", [&job](const std::string& v) { job.png = v; }},
      {"--depth", "K1,K2",
       "fit ln P = a + b k over K1 <= k <= K2 and print the\ndepth -b / (4 pi) with its standard error",
       [&job](const std::string& v) {
         std::tie(job.k1, job.k2) = parsePair("--depth", v);
         if (job.k1 < 0 || !(job.k2 > job.k1))
           throw UsageError("--depth: the band K1,K2 needs 0 <= K1 < K2 (cycles per map unit)");
         job.depth = true;
       }},
  };
}

bool parseSpectrum(int argc, char** argv, SpectrumJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  if (files.empty()) throw UsageError("give an input grid file");
  if (files.size() > 1) throw UsageError("unexpected argument '" + files[1] + "'");
  job.input = files[0];
  return true;
}

std::string table(const std::vector<SpectrumBin>& bins) {
  std::ostringstream o;
  o.precision(9);
  o << "wavenumber,power,ln_power,elements\n";
  for (const SpectrumBin& b : bins) o << b.k << ',' << b.power << ',' << std::log(b.power) << ',' << b.count << '\n';
  return o.str();
}

void writeText(const std::string& target, const std::string& text) {
  StagedOutput out(target);
  std::ofstream f(out.path(), std::ios::binary);
  f << text;
  f.close();
  if (!f) throw Error(ErrorCode::WriteFailed, target + ": cannot write");
  out.commit();
}

void writePlot(const std::string& target, const std::vector<SpectrumBin>& bins, const SpectrumJob& job,
               const DepthFit* fit) {
  Series s{{}, {}, 0x1F4FBF};
  for (const SpectrumBin& b : bins)
    if (b.power > 0) s.x.push_back(b.k), s.y.push_back(std::log(b.power));
  if (s.x.size() < 2) throw Error(ErrorCode::ComputeFailed, job.input + ": too few wavenumbers with power to plot");
  std::vector<Series> all{s};
  if (fit) all.push_back({{job.k1, job.k2}, {fit->weighted.a + fit->weighted.b * job.k1, fit->weighted.a + fit->weighted.b * job.k2}, 0xD02020});
  const Picture p =
      drawChart(all, {"Radially averaged power spectrum", "wavenumber (cycles per map unit)", "ln power"}, 720, 480);
  StagedOutput out(target);
  p.writePng(out.path());
  out.commit();
}

}  // namespace

int spectrumCommand(int argc, char** argv) {
  SpectrumJob job;
  const std::vector<Option> options = spectrumOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseSpectrum(argc, argv, job, options); },
      [&] {
        ProgressBar bar("spectrum", true);
        std::vector<SpectrumBin> bins;
        try {
          bins = radialSpectrum(readGrid(job.input), bar.callback());
        } catch (const Error& e) {
          const std::string what = e.what();
          throw Error(e.code(), what.rfind(job.input, 0) == 0 ? what : job.input + ": " + what);
        }
        DepthFit fit{};
        if (job.depth) fit = fitDepth(bins, job.k1, job.k2);
        if (!job.csv.empty()) writeText(job.csv, table(bins));
        if (!job.png.empty()) writePlot(job.png, bins, job, job.depth ? &fit : nullptr);
        if (job.csv.empty() && job.png.empty()) std::fputs(table(bins).c_str(), stdout);
        if (job.depth)
          std::printf(
              "depth %.6g +- %.2g map units: ln P = %.6g %+.6g k (slope +- %.2g), %d wavenumbers from %g to %g\n",
              fit.weighted.depth, fit.weighted.sigma, fit.weighted.a, fit.weighted.b, fit.weighted.sb, fit.points,
              job.k1, job.k2);
      },
      job.input);
}

}  // namespace brackwen::cli
