// brackwen filter INPUT OUTPUT OPERATION... [--units map|grid]
//                 [--edges mirror|none] [--geographic] [--format NAME] [--threads N]
//                 [--memory SIZE] [--quiet]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "brackwen/filter.h"
#include "brackwen/geo.h"
#include "brackwen/io.h"
#include "brackwen/tiles.h"
#include "workbench/args.h"
#include "workbench/commands.h"
#include "workbench/options.h"
#include "workbench/progress.h"
#include "workbench/summary.h"

namespace brackwen::cli {

namespace {

constexpr VerbText kText{
    "filter",
    "INPUT OUTPUT OPERATION... [--units map|grid]\n"
    "                       [--edges mirror|none] [--geographic] [--format NAME]\n"
    "                       [--threads N] [--memory SIZE] [--quiet]",
    "Filters a grid in the wavenumber domain; the operations are applied in\n"
    "the order given. Derivatives are per map unit (per grid interval with\n"
    "--units grid), along X east (the columns), Y north (the rows) and Z\n"
    "down; the vertical one is positive over a positive source.",
    "Blank nodes (Surfer's 1.70141E+38, GDAL NoData) are filled smoothly for\n"
    "the transform and blank again in the output. The transform works in\n"
    "double precision; grids are stored as 4-byte reals. The output is\n"
    "written whole or not at all. On a geographic grid every length is in\n"
    "metres, on a flat earth at the grid's middle latitude. To split a grid\n"
    "into a regional and a residual that add back to it, use separate. A\n"
    "grid whose transform does not fit the memory is filtered in overlapping\n"
    "tiles.",
};

// What one run needs. The option handlers fill most of it while the command line is read, and
// parseFilter adds the files and settles the format. The handlers hold a reference to it, so it
// must outlive the option table.
struct FilterJob {
  std::string input, output;
  std::string format;
  std::vector<Operation> ops;
  Treatment treatment;
  std::size_t memory = defaultMemory();
  bool geographic = false;
  // Kept apart from ops until the whole line is read, so that a modifier may stand before or after
  // the operation it changes.
  Modifiers modifiers;  // --damping, --magnetization
  // Stays 0 when --band is not given; the bands themselves count from 1.
  int band = 0;
  bool quiet = false;
};

// Hands the value back so that the check can sit inside an initialiser, as in byWavelength.
double positive(const std::string& option, double v) {
  if (!(v > 0)) throw UsageError(option + ": the wavelength must be above 0");
  return v;
}

// The longer wavelength comes first: 8000,2000 is accepted, while 2000,8000 and 2000,2000 are
// refused.
Operation band(OpKind kind, const std::string& option, const std::string& text) {
  const auto [longest, shortest] = parsePair(option, text);
  positive(option, longest);
  positive(option, shortest);
  if (!(shortest < longest)) throw UsageError(option + ": the second (shorter) wavelength must be below the first");
  return {kind, longest, shortest, 0, {}};
}

Operation derivative(const std::string& option, const std::string& text) {
  const long n = parseWhole(option, text);
  // The range is tested on the long, before the cast to int below could cut it short.
  if (n < 1 || n > 3) throw UsageError(option + ": the order is 1, 2 or 3, not " + text);
  return {OpKind::Derivative, 0, 0, static_cast<int>(n), {}};
}

Operation azimuth(const std::string& option, const std::string& text) {
  const auto [from, to] = parsePair(option, text);
  // makeSlice decides which angles are acceptable and gives either a slice or the reason for its
  // refusal. The operation carries the slice along with the angles as they were typed.
  SliceOrRefusal s = makeSlice(static_cast<float>(from), static_cast<float>(to));
  if (!s.slice) throw UsageError(option + ": " + s.refusal);
  return {OpKind::Azimuth, from, to, 0, *s.slice};
}

// A maker of an operation of one wavelength.
auto byWavelength(OpKind kind, const char* option) {
  // The closure keeps the pointer and not a copy of the text, so option must outlive it; the
  // string literals passed below do.
  return [kind, option](const std::string& v) {
    return Operation{kind, positive(option, parseNumber(option, v)), 0, 0, {}};
  };
}

// Serves both --rtp and --magnetization. Only the inclination is bounded; the declination is taken
// as given.
Direction direction(const std::string& option, const std::string& text) {
  const auto [inc, dec] = parsePair(option, text);
  if (std::fabs(inc) > 90) throw UsageError(option + ": the inclination lies between -90 and 90 degrees");
  return {inc, dec};
}

Operation reduceToPole(const std::string& text) {
  Operation op{OpKind::ReduceToPole, 0, 0, 0, {}};
  // The magnetization starts out along the main field, which stands unless --magnetization gives
  // another direction.
  op.field = op.magnetization = direction("--rtp", text);
  return op;
}

// Builds the option table, whose handlers write straight into job. Each operation's handler
// appends to job.ops when it is called, so the order of the calls is the order of the chain. The
// lambdas add, op and flag are copied into the handlers and may go out of scope here, but job may
// not.
std::vector<Option> filterOptions(FilterJob& job) {
  // An operation joins the chain unless a magnitude has ended it.
  auto add = [&job](const std::string& option, const Operation& o) {
    // Testing the last operation is enough, since nothing gets in behind a magnitude. For example
    // --lowpass 8000 --tilt passes, but --tilt --lowpass 8000 is refused at --lowpass.
    if (!job.ops.empty() && isMagnitude(job.ops.back()))
      throw UsageError(option + ": the " + describe(job.ops.back()) + " ends the chain; nothing can follow it");
    job.ops.push_back(o);
  };
  // Joins a maker to add. The maker runs first, so a malformed value is reported ahead of a chain
  // that has already ended.
  auto op = [add](const char* option, auto make) {
    return [add, option, make](const std::string& v) { add(option, make(v)); };
  };
  // For operations without a value: the handler ignores its argument, and the kind says
  // everything.
  auto flag = [add](const char* option, OpKind kind) {
    return [add, option, kind](const std::string&) { add(option, Operation{kind, 0, 0, 0, {}}); };
  };
  return {
      {"--lowpass", "WL", "pass wavelengths longer than WL (Butterworth)",
       op("--lowpass", byWavelength(OpKind::LowPass, "--lowpass"))},
      {"--highpass", "WL", "pass wavelengths shorter than WL",
       op("--highpass", byWavelength(OpKind::HighPass, "--highpass"))},
      {"--bandpass", "LONG,SHORT", "pass wavelengths between SHORT and LONG",
       op("--bandpass", [](const std::string& v) { return band(OpKind::BandPass, "--bandpass", v); })},
      {"--bandreject", "LONG,SHORT", "reject wavelengths between SHORT and LONG",
       op("--bandreject", [](const std::string& v) { return band(OpKind::BandReject, "--bandreject", v); })},
      {"--continue", "H", "continue up by H (negative: down)",
       op("--continue",
          [](const std::string& v) {
            // The sign picks the direction. The second number stays 0, which warnOfGain reads as a
            // continuation without damping.
            return Operation{OpKind::Continue, parseNumber("--continue", v), 0, 0, {}};
          })},
      {"--derivative", "N", "vertical derivative of order 1, 2 or 3",
       op("--derivative", [](const std::string& v) { return derivative("--derivative", v); })},
      {"--azimuth", "FROM,TO", "reject trends of azimuths FROM to TO degrees\n(from the Y axis towards X)",
       op("--azimuth", [](const std::string& v) { return azimuth("--azimuth", v); })},
      {"--derivative-x", "", "first derivative along X (east)", flag("--derivative-x", OpKind::DerivativeX)},
      {"--derivative-y", "", "first derivative along Y (north)", flag("--derivative-y", OpKind::DerivativeY)},
      {"--gaussian-lowpass", "WL", "Gaussian low-pass, response 1/2 at WL",
       op("--gaussian-lowpass", byWavelength(OpKind::GaussianLowPass, "--gaussian-lowpass"))},
      {"--gaussian-highpass", "WL", "Gaussian high-pass: 1 minus the low-pass",
       op("--gaussian-highpass", byWavelength(OpKind::GaussianHighPass, "--gaussian-highpass"))},
      {"--rtp", "INC,DEC",
       "reduction to the pole; the main field's inclination\nand declination in degrees (amplitude held at 20\ndegrees "
       "of inclination below it)",
       op("--rtp", reduceToPole)},
      {"--magnetization", "INC,DEC",
       "with --rtp: the direction of the magnetization\nwhen it is not along the main field (remanence)",
       [&job](const std::string& v) { job.modifiers.magnetization = direction("--magnetization", v); }},
      {"--damping", "A",
       "with a negative --continue: regularised downward\ncontinuation, gain at most (1+A)/(2 sqrt A);\n0 is the "
       "plain operator",
       [&job](const std::string& v) {
         // For A = 0.001 the bound in the help text is 1.001 / (2 x 0.0316), a gain of about 15.8.
         const double a = parseNumber("--damping", v);
         if (a < 0) throw UsageError("--damping: A must not be negative");
         job.modifiers.damping = a;
       }},
      {},
      {"--horizontal-gradient", "", "sqrt(dx^2 + dy^2), per unit; ends the chain",
       flag("--horizontal-gradient", OpKind::HorizontalGradient)},
      {"--analytic-signal", "", "sqrt(dx^2 + dy^2 + dz^2), per unit; ends the chain",
       flag("--analytic-signal", OpKind::AnalyticSignal)},
      {"--tilt", "", "atan2(dz, horizontal gradient) in degrees,\npositive over the sources; ends the chain",
       flag("--tilt", OpKind::Tilt)},
      {},
      {"--units", "map|grid",
       "wavelengths and heights in the units of the grid's\ncoordinates (default), or in grid intervals",
       [&job](const std::string& v) {
         // Compared exactly, so Map or GRID is refused; after this test anything but map means
         // grid.
         if (v != "map" && v != "grid") throw UsageError("--units takes map or grid, not '" + v + "'");
         job.treatment.mapUnits = v == "map";
       }},
      edgesOption(job.treatment.mirror),
      geographicOption(job.geographic),
      {"--format", "NAME",
       "output format: dsaa, dsbb, dsrb or a GDAL driver\nthat stores 4-byte reals as they are (GTiff,\nnetCDF, HFA, "
       "ERS, XYZ, ...; not PNG, JPEG, MEM,\nVRT and the like); default from the output\nfile's extension",
       [&job](const std::string& v) { job.format = v; }},
      bandOption(job.band),
      threadsOption(job.treatment.threads),
      {"--memory", "SIZE",
       "memory to use (600M, 8G, ...; default half of\nwhat is available): a larger grid is filtered in\noverlapping "
       "tiles",
       [&job](const std::string& v) { job.memory = parseBytes("--memory", v); }},
      {"--quiet", "", "no summary and no progress bar", [&job](const std::string&) { job.quiet = true; }},
  };
}

// --damping and --magnetization change the operations they go with.
void applyModifiers(FilterJob& job) {
  // The qualified name is needed to reach the library's function, as this one has the same name.
  // The result tells which modifiers found an operation to change; one that was given but found
  // none is a usage error, for example --damping with only a --lowpass, so it is not silently
  // ignored.
  const ModifiersUsed used = brackwen::applyModifiers(job.modifiers, job.ops);
  if (job.modifiers.damping && !used.damping) throw UsageError("--damping goes with a negative --continue");
  if (job.modifiers.magnetization && !used.magnetization) throw UsageError("--magnetization goes with --rtp");
}

// Tells what a plain downward continuation does to the shortest wavelength.
void warnOfGain(const FilterJob& job, const Grid& g, ProgressBar& bar) {
  // Here a is the height, negative for down, and a b other than 0 marks a damped continuation.
  // That makes the test valid only after applyModifiers has run, which parseFilter sees to.
  const bool plainDown = std::any_of(job.ops.begin(), job.ops.end(), [](const Operation& o) {
    return o.kind == OpKind::Continue && o.a < 0 && o.b == 0;
  });
  if (!plainDown) return;
  const auto [dx, dy] = lengthSpacing(g, !job.treatment.mapUnits);
  const double gain = continuationGain(job.ops, dx, dy);
  char text[200];
  // The shortest wavelength a grid can hold spans two intervals, so the finer spacing decides: 50
  // by 100 gives 100. The advice on --damping is added only above a gain of 100.
  std::snprintf(text, sizeof text, "continuing down multiplies the shortest wavelength of the grid (%g) by %.3g%s",
                2 * std::min(dx, dy), gain,
                gain > 100 ? "; noise will swamp the result: --damping A (try 0.001) keeps it bounded" : "");
  bar.note(text);
}

// Tells when a reduction to the pole holds its amplitude at the stated
// inclination.
void warnOfLowInclination(const FilterJob& job, ProgressBar& bar) {
  // Both directions count, as a shallow magnetization matters even under a steep field. The
  // absolute value is needed because inclinations are negative in the southern hemisphere.
  const bool low = std::any_of(job.ops.begin(), job.ops.end(), [](const Operation& o) {
    return o.kind == OpKind::ReduceToPole && (std::fabs(o.field.inc) < kPoleAmplitudeInclination ||
                                              std::fabs(o.magnetization.inc) < kPoleAmplitudeInclination);
  });
  if (!low) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "--rtp: below %g degrees of inclination the amplitude is held at %g degrees, which keeps the "
                "reduction stable but not exact near the magnetic equator",
                kPoleAmplitudeInclination, kPoleAmplitudeInclination);
  bar.note(text);
}

// What the tiles are: "in.tif, 8192 x 8192 nodes: 9 tiles of 2816 x 2816,
// each read with 800 x 800 nodes of overlap".
std::string tileLine(const std::string& input, const TileLayout& l) {
  return input + ", " + std::to_string(l.gridCols) + " x " + std::to_string(l.gridRows) +
         " nodes: " + std::to_string(l.count) + " tiles of " + std::to_string(l.cols) + " x " + std::to_string(l.rows) +
         ", each read with " + std::to_string(l.overlap.cols) + " x " + std::to_string(l.overlap.rows) +
         " nodes of overlap";
}

// Reads the command line into a job; throws UsageError. Returns false for --help.
bool parseFilter(int argc, char** argv, FilterJob& job, const std::vector<Option>& options) {
  std::vector<std::string> files;
  // The option handlers fill job during this call, and the arguments that belong to no option are
  // left in files. The checks below therefore see the complete command line.
  if (!parseOptions(argc, argv, options, files)) return false;
  if (files.size() < 2) throw UsageError("give an input and an output grid file");
  if (files.size() > 2) throw UsageError("unexpected argument '" + files[2] + "'");
  if (job.ops.empty()) throw UsageError("give at least one operation (for example --lowpass 8000)");
  // Only now is the chain complete, so a modifier can be matched to an operation on either side of
  // it.
  applyModifiers(job);
  job.input = files[0];
  job.output = files[1];
  // Settled while still parsing, from the output's name and any --format, so both ways of
  // filtering get the same format.
  job.format = outputFormat(job.output, job.format);
  return true;
}

}  // namespace

// The closures share job and options by reference, and runVerb calls parse before work, so the
// work finds the job filled. job.input is still empty when it is passed to runVerb, but it goes by
// reference: once parse has set it, a failure can be reported with the file's name.
int filterCommand(int argc, char** argv) {
  const std::string command = commandLine(argc, argv);
  FilterJob job;
  const std::vector<Option> options = filterOptions(job);
  return runVerb(
      kText.verb, usage(kText, options), [&] { return parseFilter(argc, argv, job, options); },
      [&] {
        // Made inside the work, because job.quiet is known only after parsing.
        ProgressBar bar("filter", !job.quiet);
        // Chooses between two ways before any node is read: a layout that is whole goes on to the
        // single transform in memory below, and any other is filtered in tiles and returns from
        // this block.
        if (const TileLayout layout = tileLayout(job.input, job.ops, job.treatment, job.memory, job.band);
            !layout.whole) {
          // Too large for one transform: in tiles, from the header alone.
          if (job.geographic)
            throw Error(ErrorCode::InvalidArgument,
                        "--geographic: " + job.input + " does not fit the memory in one transform; allow more memory");
          // Serves the warnings only; filterFile is given the file's name and not this grid.
          const Grid header = readGridHeader(job.input, job.band);
          if (!job.quiet) printLines({tileLine(job.input, layout)});
          warnOfGain(job, header, bar);
          warnOfLowInclination(job, bar);
          if (const std::string w = crsWarning(header, job.output, job.format); !w.empty()) printLines({w});
          filterFile(job.input, job.output, job.format, job.ops, job.treatment, job.memory, bar.callback(), command,
                     job.band);
          return;
        }
        bar.at(0, "reading");
        Grid g = readInput(job.input, job.geographic, job.band, job.treatment.threads);
        warnOfGain(job, g, bar);
        warnOfLowInclination(job, bar);
        try {
          // The facts must be gathered before filterGrid, which replaces the values of g with the
          // filtered ones.
          const GridFacts facts = gridFacts(g, !job.treatment.mapUnits, job.treatment.threads);
          if (!job.quiet) {
            printLines(gridLines(job.input, g, facts));
            printLines(workLines(job.ops, job.treatment, facts));
          }
          // Printed even with --quiet, which silences the summary above but not the warnings.
          printLines(gridWarnings(facts));
          filterGrid(g, job.ops, job.treatment, bar.callback());
        } catch (const Error& e) {
          // Adds the input's name but keeps the code, because runVerb turns InvalidArgument into
          // exit status 2 and a failure of the work into 1.
          throw Error(e.code(), job.input + ": " + e.what());
        }
        bar.at(0.9, "writing");
        if (const std::string w = crsWarning(g, job.output, job.format); !w.empty()) printLines({w});
        // Must come before writeGrid, so that the command line goes out with the grid.
        addHistory(g, command);
        writeGrid(g, job.output, job.format);
      },
      job.input);
}

}  // namespace brackwen::cli
