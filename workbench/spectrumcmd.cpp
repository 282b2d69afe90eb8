// brackwen spectrum INPUT [--csv FILE] [--png FILE] [--svg FILE] [--depth K1,K2|auto]
//                        [--threads N] [--geographic]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

#include "brackwen/error.h"
#include "brackwen/geo.h"
#include "brackwen/io.h"
#include "brackwen/spectrum.h"
#include "core/staged.h"
#include "workbench/args.h"
#include "workbench/canvas.h"
#include "workbench/commands.h"
#include "workbench/labels.h"
#include "workbench/options.h"
#include "workbench/progress.h"
#include "workbench/spectrumplot.h"
#include "workbench/summary.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "spectrum",
    "INPUT [--csv FILE] [--png FILE] [--svg FILE] [--depth K1,K2|auto]\n"
    "                         [--threads N] [--geographic]",
    "The radially averaged power spectrum of the grid against radial wavenumber\n"
    "in cycles per map unit (per metre on a geographic grid): the best-fit plane\n"
    "removed, blanks filled, the grid tapered at its edges by a window whose loss\n"
    "of power is made good, and the power averaged over rings of the grid's own\n"
    "wavenumber step. Without --csv, --png or --svg the table goes to standard\n"
    "output.",
    "",
};

constexpr int kPlotWidth = 900, kPlotHeight = 600;

// What the command line asked for. depth is set by either form of --depth; k1 and k2 count only
// when autoDepth is false.
struct SpectrumJob {
  std::string input, csv, png, svg;
  int band = 0;
  bool depth = false, autoDepth = false, geographic = false;
  double k1 = 0, k2 = 0;
  int threads = 0;
};

// The actions write into job through a reference, so job must live as long as the table.
std::vector<Option> spectrumOptions(SpectrumJob& job) {
  return {
      bandOption(job.band),
      {"--csv", "FILE", "the table: wavenumber, power, ln power, elements",
       [&job](const std::string& v) { job.csv = v; }},
      {"--png", "FILE", "a plot of ln power against wavenumber", [&job](const std::string& v) { job.png = v; }},
      {"--svg", "FILE", "the plot as an SVG picture (vector)", [&job](const std::string& v) { job.svg = v; }},
      {"--depth", "K1,K2",
       "fit ln P = a + b k over K1 <= k <= K2 (cycles per map\n"
       "unit) and print the depth -b / (4 pi) with its standard\n"
       "error, weighted by the elements of each ring and not;\n"
       "--depth auto cuts the spectrum into its straight\n"
       "segments and prints the depth of each",
       [&job](const std::string& v) {
         job.depth = true;
         // Assigned rather than only set, so that the last --depth wins: a band given after "auto"
         // turns the automatic cut off again.
         job.autoDepth = v == "auto";
         if (job.autoDepth) return;
         std::tie(job.k1, job.k2) = parsePair("--depth", v);
         // K1 may be 0, but the band may not be empty. The negated comparison also refuses NaN in
         // either number: "0.01,0.05" passes, "0.05,0.05" does not.
         if (job.k1 < 0 || !(job.k2 > job.k1))
           throw UsageError("--depth: the band K1,K2 needs 0 <= K1 < K2 (cycles per map unit)");
       }},
      threadsOption(job.threads),
      geographicOption(job.geographic),
  };
}

bool parseSpectrum(int argc, char** argv, SpectrumJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  job.input = onlyInput(files);
  return true;
}

// One header line, then one line for each ring with up to nine significant digits. A ring with k
// 0.001, power 1 and 8 elements gives "0.001,1,0,8", as ln 1 is 0.
std::string table(const std::vector<SpectrumBin>& bins) {
  std::ostringstream o;
  o.precision(9);
  o << "wavenumber,power,ln_power,elements\n";
  for (const SpectrumBin& b : bins) o << b.k << ',' << b.power << ',' << std::log(b.power) << ',' << b.count << '\n';
  return o.str();
}

// Writes to the staged path and commits only after the stream has closed without error; a failure
// throws before the commit.
void writeText(const std::string& target, const std::string& text) {
  StagedOutput out(target);
  std::ofstream f(out.path(), std::ios::binary);
  f << text;
  // Closing flushes the buffer, so the test comes after it. That one test covers a failed open,
  // write or close.
  f.close();
  if (!f) throw Error(ErrorCode::WriteFailed, target + ": cannot write");
  out.commit();
}

// The depth in the units the band was given in: the grid's own.
std::string depthLine(const DepthFit& f, const Coordinates& c) {
  // Two forms of the unit: one follows the depth, the other follows "cycles per", where the degree
  // sign becomes the word "degree".
  const std::string unit = c.mapUnit.empty() ? "map units" : c.mapUnit;
  const std::string per = c.mapUnit.empty() ? "map unit" : c.mapUnit == "°" ? "degree" : c.mapUnit;
  char band[96];
  // Gives for example "12 rings from 0.001 to 0.005 cycles per m". snprintf cuts a longer text to
  // fit the buffer.
  std::snprintf(band, sizeof band, "%d rings from %.3g to %.3g cycles per %s", f.points, f.k1, f.k2, per.c_str());
  // The same test as in the plot's key, so the printed line and the picture agree on whether there
  // is a depth.
  if (!falls(f)) return std::string("no depth: ln P flat within its error, or rising, over ") + band + "\n";
  return "depth " + valueWithError(f.weighted.depth, f.weighted.sigma, "+-") + " " + unit +
         " (weighted by the elements of each ring; unweighted " + valueWithError(f.plain.depth, f.plain.sigma, "+-") +
         ") over " + band + "\n";
}

}  // namespace

// Reads the grid, computes the spectrum, fits depths if asked, then writes the outputs. Everything
// the later steps need is gathered in plot, so the grid itself is not kept.
int spectrumCommand(int argc, char** argv) {
  SpectrumJob job;
  const std::vector<Option> options = spectrumOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseSpectrum(argc, argv, job, options); },
      [&] {
        ProgressBar bar("spectrum", true);
        SpectrumPlot plot;
        try {
          Grid g = readInput(job.input, job.geographic, job.band, job.threads);
          if (g.crs == CrsKind::Geographic) printLines({flatEarthLine(flatEarth(g))});
          // The title and the coordinates are taken from g before it is moved into
          // radialSpectrum() below.
          plot.title = gridTitle(g, job.input);
          plot.coordinates = lengthsOf(g);
          plot.bins = radialSpectrum(std::move(g), bar.callback(), job.threads);
        } catch (const Error& e) {
          const std::string what = e.what();
          // Some messages already begin with the input's name; rfind with position 0 looks only at
          // the start, and the name is added just when it is not there.
          throw Error(e.code(), what.rfind(job.input, 0) == 0 ? what : job.input + ": " + what);
        }
        // --depth auto sets depth as well, so autoDepth has to be tested first. Without --depth,
        // fits stays empty.
        if (job.autoDepth)
          plot.fits = depthSegments(plot.bins);
        else if (job.depth)
          plot.fits = {fitDepth(plot.bins, job.k1, job.k2)};
        if (!job.csv.empty()) writeText(job.csv, table(plot.bins));
        // One drawing function serves both formats, so the PNG and the SVG show the same plot.
        const auto draw = [&](cairo_t* cr) { drawSpectrum(cr, plot, kPlotWidth, kPlotHeight); };
        if (!job.png.empty()) writePicture(job.png, PictureFormat::Png, kPlotWidth, kPlotHeight, draw);
        if (!job.svg.empty()) writePicture(job.svg, PictureFormat::Svg, kPlotWidth, kPlotHeight, draw);
        // The table goes to standard output only when no file was asked for; with --png alone it
        // is not printed.
        if (job.csv.empty() && job.png.empty() && job.svg.empty()) std::fputs(table(plot.bins).c_str(), stdout);
        // One line for each fit, after the table if that was printed too. These use map units,
        // while the plot uses the scaled units.
        for (const DepthFit& f : plot.fits) std::fputs(depthLine(f, plot.coordinates).c_str(), stdout);
      },
      job.input);
}

}  // namespace brackwen::cli
