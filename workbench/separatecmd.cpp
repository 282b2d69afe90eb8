// brackwen separate INPUT REGIONAL RESIDUAL --at WL [--gaussian]
//                   [--edges mirror|none] [--geographic] [--format NAME] [--png FILE]
//                   [--threads N] [--quiet]
#include <string>
#include <vector>

#include "brackwen/io.h"
#include "brackwen/separate.h"
#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/labels.h"
#include "workbench/mapview.h"
#include "workbench/options.h"
#include "workbench/progress.h"
#include "workbench/summary.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "separate",
    "INPUT REGIONAL RESIDUAL --at WL [--gaussian]\n"
    "                         [--edges mirror|none] [--geographic] [--format NAME]\n"
    "                         [--png FILE] [--threads N] [--quiet]",
    "Splits a grid into its regional field, low-passed at the wavelength WL,\n"
    "and the residual, the grid minus the regional, so that the two add back\n"
    "to the grid. Both files are written whole, or neither is.",
    "The regional is the Butterworth low-pass of filter --lowpass, or with\n"
    "--gaussian exp(-ln 2 (WL k)^2), exactly 1/2 at WL. On a geographic grid\n"
    "WL is in metres.",
};

constexpr int kMapPanels = 160 + 3 * 440;  // pixels: the width of the three maps, as view --panels draws them

// What the command line asked for. A wavelength of 0 means that --at has not been given; an empty
// png means no map.
struct SeparateJob {
  std::string input, regional, residual, format, png;
  double wavelength = 0;
  bool gaussian = false, geographic = false, quiet = false;
  Treatment treatment;
};

// The actions hold a reference to job and write straight into it, so job must outlive the returned
// table.
std::vector<Option> separateOptions(SeparateJob& job) {
  return {
      {"--at", "WL", "the wavelength between regional and residual",
       [&job](const std::string& v) {
         job.wavelength = parseNumber("--at", v);
         // Written as a negated comparison so that NaN is refused as well as zero and negative
         // numbers.
         if (!(job.wavelength > 0)) throw UsageError("--at: the wavelength must be above 0");
       }},
      {"--gaussian", "", "a Gaussian regional instead of a Butterworth one",
       [&job](const std::string&) { job.gaussian = true; }},
      {},
      edgesOption(job.treatment.mirror),
      geographicOption(job.geographic),
      {"--format", "NAME", "format of both outputs; default from each\noutput file's extension",
       [&job](const std::string& v) { job.format = v; }},
      {"--png", "FILE", "a map of the input, the regional and the residual\nside by side, on one colour scale",
       [&job](const std::string& v) { job.png = v; }},
      threadsOption(job.treatment.threads),
      {"--quiet", "", "no summary and no progress bar", [&job](const std::string&) { job.quiet = true; }},
  };
}

// Checks what no single option can check alone: the number of files and the presence of --at.
// Returns false when help was asked, before any of these checks, so that --help works without
// files.
bool parseSeparate(int argc, char** argv, SeparateJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  if (files.size() < 3) throw UsageError("give an input, a regional and a residual grid file");
  if (files.size() > 3) throw UsageError("unexpected argument '" + files[3] + "'");
  // Still 0 when --at was never given, since the option itself refuses such a value.
  if (!(job.wavelength > 0)) throw UsageError("give the wavelength with --at WL (for example --at 50000)");
  job.input = files[0];
  job.regional = files[1];
  job.residual = files[2];
  // Both outputs are written in one call, and one name for the two would leave a single file for
  // two grids.
  if (job.regional == job.residual) throw UsageError("the regional and the residual need two different files");
  return true;
}

}  // namespace

// Reads the grid, splits it, then writes the two grids and, if asked, the map. The parsing and the
// work are passed to runVerb as two functions that share job: the first fills it and the second
// reads it.
int separateCommand(int argc, char** argv) {
  // The command line is kept as text for the history of both outputs.
  const std::string command = commandLine(argc, argv);
  SeparateJob job;
  const std::vector<Option> options = separateOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseSeparate(argc, argv, job, options); },
      [&] {
        // Each output has its own format: without --format, the two names may lead to different
        // ones.
        const std::string regionalFormat = outputFormat(job.regional, job.format);
        const std::string residualFormat = outputFormat(job.residual, job.format);
        ProgressBar bar("separate", !job.quiet);
        bar.at(0, "reading");
        const Grid g = readInput(job.input, job.geographic, 0, job.treatment.threads);
        // Declared outside the try block because the results are used after it.
        Separation s;
        try {
          const GridFacts facts = gridFacts(g, false);
          const Operation lowPass{job.gaussian ? OpKind::GaussianLowPass : OpKind::LowPass, job.wavelength, 0, 0, {}};
          // This operation serves only the printed summary. separate() is given the wavelength and
          // the kind of filter directly, so a change to the choice here must be matched in that
          // call.
          if (!job.quiet) {
            printLines(gridLines(job.input, g, facts));
            printLines(workLines({lowPass}, job.treatment, facts));
          }
          // Not under the test of quiet: --quiet drops the summary and the bar, but warnings are
          // still printed.
          printLines(gridWarnings(facts));
          s = separate(g, job.wavelength, job.gaussian, job.treatment, bar.callback());
        } catch (const Error& e) {
          // Puts the input's name before the message and keeps the error code. The reading above
          // stands outside this try block, so its errors pass through unchanged.
          throw Error(e.code(), job.input + ": " + e.what());
        }
        bar.at(0.9, "writing");
        // The first element names std::pair so that the type of the list can be deduced; the
        // second element then follows it.
        for (const auto& [output, format] : {std::pair{job.regional, regionalFormat}, {job.residual, residualFormat}})
          if (const std::string w = crsWarning(g, output, format); !w.empty()) printLines({w});
        // The history is added before the map panels are built and before the files are written,
        // so both see the finished grids.
        addHistory(s.regional, command);
        addHistory(s.residual, command);
        // Drawn from the grids as computed: writing may reorder their rows.
        std::vector<MapPanel> panels;
        if (!job.png.empty())
          panels = {{g, gridTitle(g, job.input)},
                    {s.regional, gridTitle(s.regional, job.regional)},
                    {s.residual, gridTitle(s.residual, job.residual)}};
        // The map comes after the grids: if this call throws, no map is drawn.
        writeGrids({{&s.regional, job.regional, regionalFormat}, {&s.residual, job.residual, residualFormat}});
        if (!job.png.empty()) {
          bar.at(0.95, "drawing");
          MapStyle style;
          // The style's width is set for three panels side by side: 160 + 3 * 440 = 1480 pixels.
          style.width = kMapPanels;
          writeMap(panels, style, job.png, "");
        }
      },
      job.input);
}

}  // namespace brackwen::cli
