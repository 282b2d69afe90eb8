// brackwen filter INPUT OUTPUT OPERATION... [--units map|grid]
//                 [--edges mirror|none] [--format NAME] [--quiet]
#include <string>
#include <vector>

#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/formats.h"
#include "workbench/pipeline.h"

namespace bw::wb {

namespace {

// Shown by runVerb on standard output when parseFilter returns false. parseFilter tests for the
// options one by one, so a change to an option has to be made in both places.
constexpr const char* kUsage =
    "Usage: brackwen filter INPUT OUTPUT OPERATION... [--units map|grid]\n"
    "                       [--edges mirror|none] [--format NAME] [--quiet]\n"
    "\n"
    "Filters a grid in the wavenumber domain; the operations are applied in\n"
    "the order given.\n"
    "\n"
    "  --lowpass WL            pass wavelengths longer than WL (Butterworth)\n"
    "  --highpass WL           pass wavelengths shorter than WL\n"
    "  --bandpass LONG,SHORT   pass wavelengths between SHORT and LONG\n"
    "  --bandreject LONG,SHORT reject wavelengths between SHORT and LONG\n"
    "  --continue H            continue up by H (negative: down)\n"
    "  --derivative N          vertical derivative of order 1, 2 or 3\n"
    "  --azimuth FROM,TO       reject trends of azimuths FROM to TO degrees\n"
    "                          (from the Y axis towards X)\n"
    "\n"
    "  --units map|grid   wavelengths and heights in the units of the grid's\n"
    "                     coordinates (default), or in grid intervals\n"
    "  --edges mirror|none  remove the best-fit plane, extend by mirror\n"
    "                     symmetry and taper (default); or transform the grid\n"
    "                     as it is, periodically\n"
    "  --format NAME      output format: dsaa, dsbb, dsrb or a GDAL driver\n"
    "                     (GTiff, netCDF, ERS, XYZ, ...); default from the\n"
    "                     output file's extension\n"
    "  --quiet            no progress bar\n"
    "\n"
    "Blank nodes (Surfer's 1.70141E+38, GDAL NoData) are filled smoothly for\n"
    "the transform and blank again in the output. The transform works in\n"
    "double precision; grids are stored as 4-byte reals. The output is\n"
    "written whole or not at all.\n";

// What parseFilter hands to the work. The operations stand in command-line order, the order in
// which they are to be applied. Until parsing ends, format is the text of --format, or empty
// without it; then outputFormat's answer replaces it.
struct FilterJob {
  std::string input, output, format;
  std::vector<Operation> ops;
  Treatment treatment;
  bool quiet = false;
};

// Returns v, so that the check can stand inside the initialiser of an operation.
double positive(const std::string& option, double v) {
  if (!(v > 0)) throw UsageError(option + ": the wavelength must be above 0");
  return v;
}

// Builds a band operation from LONG,SHORT, the longer wavelength first: "20,5" gives longest 20
// and shortest 5, while "5,20" and "8,8" are refused.
Operation band(OpKind kind, const std::string& option, const std::string& text) {
  const auto [longest, shortest] = parsePair(option, text);
  positive(option, longest);
  positive(option, shortest);
  if (!(shortest < longest)) throw UsageError(option + ": the second (shorter) wavelength must be below the first");
  return {kind, longest, shortest, 0, {}};
}

// Reads the command line into a job; throws UsageError. Returns false for --help.
bool parseFilter(int argc, char** argv, FilterJob& job) {
  std::vector<std::string> positional;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    // Help ends the reading at once, before missing files or operations are complained of; a wrong
    // option ahead of it is still refused first.
    if (a == "--help" || a == "-h") return false;
    // Words without two leading dashes are file names, and so is "--" by itself, which does not
    // end the options.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0 || a == "--") {
      positional.push_back(a);
      continue;
    }
    if (a == "--quiet") {
      job.quiet = true;
      continue;
    }
    // From here on each option takes a value; one without a value must be handled above, or it
    // would swallow the next word.
    if (k + 1 >= argc) throw UsageError(a + " needs a value");
    // The next word is taken whatever it looks like, so that "--continue -50" gets its negative
    // height.
    const std::string v = argv[++k];
    // Each operation option appends, so a repeated one is applied again; for units, edges and
    // format the last one given holds. The initialisers are the kind, two numbers, the derivative
    // order and the azimuth slice, with 0 or {} where the kind has no use for them.
    if (a == "--lowpass")
      job.ops.push_back({OpKind::LowPass, positive(a, parseNumber(a, v)), 0, 0, {}});
    else if (a == "--highpass")
      job.ops.push_back({OpKind::HighPass, positive(a, parseNumber(a, v)), 0, 0, {}});
    else if (a == "--bandpass")
      job.ops.push_back(band(OpKind::BandPass, a, v));
    else if (a == "--bandreject")
      job.ops.push_back(band(OpKind::BandReject, a, v));
    else if (a == "--continue")
      job.ops.push_back({OpKind::Continue, parseNumber(a, v), 0, 0, {}});
    else if (a == "--derivative") {
      // parseWhole has already refused 1.5; the range is tested on the long, before the cast to
      // int.
      const long n = parseWhole(a, v);
      if (n < 1 || n > 3) {
        std::string why = a;
        why += ": the order is 1, 2 or 3, not ";
        throw UsageError(why += v);
      }
      job.ops.push_back({OpKind::Derivative, 0, 0, static_cast<int>(n), {}});
    } else if (a == "--azimuth") {
      const auto [from, to] = parsePair(a, v);
      SliceOrRefusal s = makeSlice(static_cast<float>(from), static_cast<float>(to));
      // A refused slice is empty and must not be dereferenced below; the reason comes in
      // s.refusal.
      if (!s.slice) throw UsageError(a + ": " + s.refusal);
      job.ops.push_back({OpKind::Azimuth, from, to, 0, *s.slice});
    } else if (a == "--units") {
      if (v != "map" && v != "grid") throw UsageError("--units takes map or grid, not '" + v + "'");
      job.treatment.mapUnits = v == "map";
    } else if (a == "--edges") {
      if (v != "mirror" && v != "none") throw UsageError("--edges takes mirror or none, not '" + v + "'");
      job.treatment.mirror = v == "mirror";
    } else if (a == "--format") {
      job.format = v;
    } else {
      throw UsageError("unknown option '" + a + "'");
    }
  }
  // Counted after the loop, so files and options may be mixed in any order.
  if (positional.size() < 2) throw UsageError("give an input and an output grid file");
  if (positional.size() > 2) throw UsageError("unexpected argument '" + positional[2] + "'");
  if (job.ops.empty()) throw UsageError("give at least one operation (for example --lowpass 8)");
  job.input = positional[0];
  job.output = positional[1];
  // The format is settled while parsing, so a refusal comes before any grid is read. It is
  // rethrown as a UsageError because runVerb gives status 2 to that type alone.
  try {
    job.format = outputFormat(job.output, job.format);
  } catch (const std::invalid_argument& e) {
    throw UsageError(e.what());
  }
  return true;
}

}  // namespace

// Both lambdas and the last argument refer to the same job: runVerb calls the parser first, so the
// work finds it filled, and an out-of-memory message can name the input although job.input is
// empty when the call is made.
int filterCommand(int argc, char** argv) {
  FilterJob job;
  return runVerb(
      "filter", kUsage, [&] { return parseFilter(argc, argv, job); },
      [&] {
        Progress progress("filter", !job.quiet);
        progress.at(0, "reading");
        Grid g = readGrid(job.input);
        // Failures of the filtering get the input's name put in front. Reading and writing stay
        // outside this try, so their messages go out as they are.
        try {
          filterGrid(g, job.ops, job.treatment, progress);
        } catch (const Failure& e) {
          throw Failure(job.input + ": " + e.what());
        }
        progress.at(0.9, "writing");
        // The grid that was read is filtered in place, and the same object is written.
        writeGrid(g, job.output, job.format);
      },
      job.input);
}

}  // namespace bw::wb
