// brackwen filter INPUT OUTPUT OPERATION... [--units map|grid]
//                 [--edges mirror|none] [--format NAME] [--memory SIZE] [--quiet]
#include <string>
#include <vector>

#include "brackwen/filter.h"
#include "brackwen/io.h"
#include "brackwen/tiles.h"
#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/options.h"
#include "workbench/progress.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "filter",
    "INPUT OUTPUT OPERATION... [--units map|grid]\n"
    "                       [--edges mirror|none] [--format NAME] [--memory SIZE]\n"
    "                       [--quiet]",
    "Filters a grid in the wavenumber domain; the operations are applied in\n"
    "the order given.",
    "Blank nodes (Surfer's 1.70141E+38, GDAL NoData) are filled smoothly for\n"
    "the transform and blank again in the output. The transform works in\n"
    "double precision; grids are stored as 4-byte reals. A grid whose\n"
    "transform does not fit the memory is filtered in overlapping tiles.\n"
    "The output is written whole or not at all.",
};

struct FilterJob {
  std::string input, output;
  std::string format;
  std::vector<Operation> ops;
  Treatment treatment;
  std::size_t memory = defaultMemory();
  bool quiet = false;
};

double positive(const std::string& option, double v) {
  if (!(v > 0)) throw UsageError(option + ": the wavelength must be above 0");
  return v;
}

Operation band(OpKind kind, const std::string& option, const std::string& text) {
  const auto [longest, shortest] = parsePair(option, text);
  positive(option, longest);
  positive(option, shortest);
  if (!(shortest < longest)) throw UsageError(option + ": the second (shorter) wavelength must be below the first");
  return {kind, longest, shortest, 0, {}};
}

Operation derivative(const std::string& option, const std::string& text) {
  const long n = parseWhole(option, text);
  if (n < 1 || n > 3) throw UsageError(option + ": the order is 1, 2 or 3, not " + text);
  return {OpKind::Derivative, 0, 0, static_cast<int>(n), {}};
}

Operation azimuth(const std::string& option, const std::string& text) {
  const auto [from, to] = parsePair(option, text);
  SliceOrRefusal s = makeSlice(static_cast<float>(from), static_cast<float>(to));
  if (!s.slice) throw UsageError(option + ": " + s.refusal);
  return {OpKind::Azimuth, from, to, 0, *s.slice};
}

std::vector<Option> filterOptions(FilterJob& job) {
  auto op = [&job](auto make) { return [&job, make](const std::string& v) { job.ops.push_back(make(v)); }; };
  return {
      {"--lowpass", "WL", "pass wavelengths longer than WL (Butterworth)", op([](const std::string& v) {
         return Operation{OpKind::LowPass, positive("--lowpass", parseNumber("--lowpass", v)), 0, 0, {}};
       })},
      {"--highpass", "WL", "pass wavelengths shorter than WL", op([](const std::string& v) {
         return Operation{OpKind::HighPass, positive("--highpass", parseNumber("--highpass", v)), 0, 0, {}};
       })},
      {"--bandpass", "LONG,SHORT", "pass wavelengths between SHORT and LONG",
       op([](const std::string& v) { return band(OpKind::BandPass, "--bandpass", v); })},
      {"--bandreject", "LONG,SHORT", "reject wavelengths between SHORT and LONG",
       op([](const std::string& v) { return band(OpKind::BandReject, "--bandreject", v); })},
      {"--continue", "H", "continue up by H (negative: down)", op([](const std::string& v) {
         return Operation{OpKind::Continue, parseNumber("--continue", v), 0, 0, {}};
       })},
      {"--derivative", "N", "vertical derivative of order 1, 2 or 3",
       op([](const std::string& v) { return derivative("--derivative", v); })},
      {"--azimuth", "FROM,TO", "reject trends of azimuths FROM to TO degrees\n(from the Y axis towards X)",
       op([](const std::string& v) { return azimuth("--azimuth", v); })},
      {},
      {"--units", "map|grid",
       "wavelengths and heights in the units of the grid's\ncoordinates (default), or in grid intervals",
       [&job](const std::string& v) {
         if (v != "map" && v != "grid") throw UsageError("--units takes map or grid, not '" + v + "'");
         job.treatment.mapUnits = v == "map";
       }},
      {"--edges", "mirror|none",
       "remove the best-fit plane, extend by mirror\nsymmetry and taper (default); or transform the grid\nas it is, "
       "periodically",
       [&job](const std::string& v) {
         if (v != "mirror" && v != "none") throw UsageError("--edges takes mirror or none, not '" + v + "'");
         job.treatment.mirror = v == "mirror";
       }},
      {"--format", "NAME",
       "output format: dsaa, dsbb, dsrb or a GDAL driver\n(GTiff, netCDF, ERS, XYZ, ...); default from the\noutput "
       "file's extension",
       [&job](const std::string& v) { job.format = v; }},
      {"--memory", "SIZE",
       "memory to use (600M, 8G, ...; default half of\nwhat is available): a larger grid is filtered in\noverlapping "
       "tiles",
       [&job](const std::string& v) { job.memory = parseBytes("--memory", v); }},
      {"--quiet", "", "no progress bar", [&job](const std::string&) { job.quiet = true; }},
  };
}

// Reads the command line into a job; throws UsageError. Returns false for --help.
bool parseFilter(int argc, char** argv, FilterJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  if (!parseOptions(argc, argv, options, files)) return false;
  if (files.size() < 2) throw UsageError("give an input and an output grid file");
  if (files.size() > 2) throw UsageError("unexpected argument '" + files[2] + "'");
  if (job.ops.empty()) throw UsageError("give at least one operation (for example --lowpass 8000)");
  job.input = files[0];
  job.output = files[1];
  job.format = outputFormat(job.output, job.format);
  return true;
}

}  // namespace

int filterCommand(int argc, char** argv) {
  FilterJob job;
  const std::vector<Option> options = filterOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseFilter(argc, argv, job, options); },
      [&] {
        ProgressBar bar("filter", !job.quiet);
        filterFile(job.input, job.output, job.format, job.ops, job.treatment, job.memory, bar.callback());
      },
      job.input);
}

}  // namespace brackwen::cli
