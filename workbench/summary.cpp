/*
 * Turns a grid and the facts computed about it into text for the user. gridLines, workLines and
 * gridWarnings return finished lines without line ends, which printLines writes to standard output
 * or standard error. They share small helpers for numbers and units, so a unit that is not known
 * drops out of a length. The rest serves the verbs: readInput loads the grid, commandLine and
 * addHistory record the command in it, and crsWarning returns one string, empty when there is
 * nothing to warn of.
 */
#include "workbench/summary.h"

#include <cmath>
#include <cstdio>

#include "brackwen/io.h"

namespace brackwen::cli {

namespace {

// Counts significant digits, not decimals: with 6, 0.125 stays 0.125 and 1234567 becomes
// 1.23457e+06.
std::string number(double v, int digits = 6) {
  char s[40];
  std::snprintf(s, sizeof s, "%.*g", digits, v);
  return s;
}

// A length followed by its unit ("8000 m"), or alone when the unit is not known.
std::string length(double v, const std::string& unit) { return unit.empty() ? number(v) : number(v) + " " + unit; }

const char* crsName(CrsKind k) {
  switch (k) {
    case CrsKind::Projected: return "projected";
    case CrsKind::Geographic: return "geographic";
    case CrsKind::None: break;
  }
  return "none";
}

// Metres in one unit of the coordinates, or 0 when not known.
double metresPer(const std::string& unit) {
  struct Unit {
    const char* name;
    double metres;
  };
  // Names are matched whole and by case, so "KM" or "degree" ends in the 0 that callers take as
  // not known.
  constexpr Unit kUnits[] = {
      {"metre", 1}, {"meter", 1}, {"m", 1}, {"metres", 1}, {"kilometre", 1e3}, {"kilometer", 1e3}, {"km", 1e3},
  };
  for (const Unit& u : kUnits)
    if (unit == u.name) return u.metres;
  return 0;
}

// Words with a listed shell character, and the empty word, go in single quotes. A quote inside
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\n'\"\\$`*?;&|<>()") == std::string::npos) return word;
  std::string q = "'";
  for (const char ch : word) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

}  // namespace

std::string flatEarthLine(const FlatEarth& e) {
  char s[160];
  std::snprintf(s, sizeof s, "geographic grid: lengths in metres, flat earth at %.2f\u00b0 %s, cells %.0f m by %.0f m",
                std::fabs(e.latitude), e.latitude < 0 ? "S" : "N", e.dx, e.dy);
  return s;
}

std::vector<std::string> gridLines(const std::string& path, const Grid& g, const GridFacts& f) {
  std::vector<std::string> lines{"grid: " + path, "size: " + std::to_string(g.cols) + " by " + std::to_string(g.rows) +
                                                      " nodes (columns by rows)"};
  // The spellings of metre and kilometre shorten to m and km; other names stay as the grid gives
  // them, with perUnit 0.
  const double perUnit = metresPer(g.coordinateUnit);
  const std::string unit = g.coordinateUnit.empty() ? "map units"
                           : perUnit == 1           ? "m"
                           : perUnit == 1e3         ? "km"
                                                    : g.coordinateUnit;
  // Metres follow in brackets only when they add something: 0.5 by 0.5 km gains (500 by 500 m),
  // while a grid in metres or in an unknown unit gets no bracket unless a flat earth supplies the
  // cell size.
  std::string spacing = "spacing: " + number(g.dx) + " by " + number(g.dy) + " " + unit;
  if (f.earth) {
    spacing += " (" + number(f.earth->dx, 4) + " by " + number(f.earth->dy, 4) + " m at the middle latitude)";
  } else if (perUnit > 0 && perUnit != 1) {
    spacing += " (" + number(g.dx * perUnit) + " by " + number(g.dy * perUnit) + " m)";
  }
  lines.push_back(spacing);
  lines.push_back(std::string("crs: ") + crsName(g.crs));
  if (f.earth) lines.push_back(flatEarthLine(*f.earth));
  std::string values = "values: " + (g.units.empty() ? std::string("units not given") : g.units);
  if (!g.longName.empty()) values += " (" + g.longName + ")";
  lines.push_back(values);
  lines.push_back(g.packing.packed ? "packing: " + (g.packing.type.empty() ? "packed" : g.packing.type) + ", scale " +
                                         number(g.packing.scale, 9) + ", offset " + number(g.packing.offset, 9) +
                                         ", read unpacked as 4-byte reals"
                                   : "packing: none");
  lines.push_back("blanks: " + std::to_string(f.blanks) + " of " + std::to_string(g.size()) + " nodes (" +
                  number(100 * f.blankFraction, 3) + " %)");
  // A NaN zmin stands for a grid without values, so it is tested before either end is printed.
  lines.push_back(std::isnan(f.zmin)
                      ? "range: every node blank"
                      : "range: " + number(f.zmin) + " to " + number(f.zmax) + (g.units.empty() ? "" : " " + g.units));
  const char* twoCells = f.lengthUnit == "cells" ? "" : " (two cells)";
  lines.push_back("wavelengths: " + length(f.shortest, f.lengthUnit) + twoCells + " to " +
                  length(f.longest, f.lengthUnit) + " (the grid's longer side)");
  return lines;
}

std::vector<std::string> workLines(const std::vector<Operation>& ops, const Treatment& t, const GridFacts& f) {
  std::vector<std::string> lines{t.mirror ? "edges: mirror (best-fit plane removed, mirror extension, taper)"
                                          : "edges: none (periodic)"};
  for (const Operation& op : ops) {
    std::vector<double> lengths = wavelengthsOf(op);
    // A continuation has a distance, not a wavelength; putting it in lengths lets the unit and
    // cell code below serve it too.
    if (op.kind == OpKind::Continue) lengths = {op.a};
    // The unit after the lengths: "continuation -500 m damped 0.01".
    std::string line = op.kind == OpKind::Continue ? "continuation " + number(op.a) : describe(op);
    if (!lengths.empty() && !f.lengthUnit.empty() && f.lengthUnit != "cells") line += " " + f.lengthUnit;
    if (op.kind == OpKind::Continue && op.b > 0) line += " damped " + number(op.b);
    // Lengths not already in cells are also given in cells: -500 m on cells of 250 by 200 m adds
    // ": -2 cells along X, -2.5 along Y". Equal spacings need one figure.
    if (!lengths.empty() && f.lengthUnit != "cells") {
      auto cells = [&lengths](double spacing) {
        std::string s;
        for (const double l : lengths) s += (s.empty() ? "" : ",") + number(l / spacing, 3);
        return s;
      };
      line += ": " + cells(f.spacing.dx) + " cells";
      if (f.spacing.dx != f.spacing.dy) line += " along X, " + cells(f.spacing.dy) + " along Y";
    } else if (!lengths.empty()) {
      line += " cells";
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> gridWarnings(const GridFacts& f) {
  std::vector<std::string> w;
  // spread is a fraction of 1, so 0.08 prints as 8 %.
  if (f.earth && f.earth->spread > 0.05)
    w.push_back("warning: the X spacing changes by " + number(100 * f.earth->spread, 3) +
                " % from the bottom to the top of the grid, more than a flat earth at one latitude allows; "
                "reproject it to a local projection first (gdalwarp -t_srs)");
  if (f.blankFraction > 0.5)
    w.push_back("warning: " + number(100 * f.blankFraction, 3) +
                " % of the grid is blank: the smooth fill decides much of the result");
  return w;
}

// Returns one warning at most: a format that cannot hold any system is reported before a missing
// datum is looked for.
std::string crsWarning(const Grid& g, const std::string& output, const std::string& format) {
  if (g.crs == CrsKind::None) return {};
  if (!formatKeepsCrs(format))
    return "warning: " + output + ": the " + format + " format cannot hold the coordinate system (" + crsName(g.crs) +
           "); it is left out";
  // Longitude and latitude without a datum: netCDF says so with its axes,
  // other formats need a full definition, which is not invented here.
  if (g.crs == CrsKind::Geographic && g.projection.empty() && format != "netCDF")
    return "warning: " + output + ": the input gives longitude and latitude without a datum; " + output +
           " carries no coordinate system: give it one (gdal_edit.py -a_srs EPSG:4326) or read it with --geographic";
  return {};
}

// argv has to start at the verb, since the program's name is written here and argv[0] is not
// skipped.
std::string commandLine(int argc, char** argv) {
  std::string line = "brackwen";
  for (int k = 0; k < argc; ++k) line += " " + quoted(argv[k]);
  return line;
}

// Newest first, one command a line; a grid without history gets no trailing line end.
void addHistory(Grid& g, const std::string& command) {
  g.history = g.history.empty() ? command : command + "\n" + g.history;
}

Grid readInput(const std::string& path, bool geographic, int band, int threads) {
  Grid g = readGrid(path, band, threads);
  if (!geographic) return g;
  // Only a projected system contradicts the option. A grid with none, or already geographic, goes
  // on, and its coordinate unit becomes degree whatever it was.
  if (g.crs == CrsKind::Projected)
    throw Error(ErrorCode::InvalidArgument, "--geographic: " + path + " has a projected coordinate system");
  g.crs = CrsKind::Geographic;
  g.coordinateUnit = "degree";
  return g;
}

void printLines(const std::vector<std::string>& lines, bool out) {
  // The text goes through %s because lines hold % signs of their own, as the one for blanks does.
  for (const std::string& l : lines) std::fprintf(out ? stdout : stderr, "%s\n", l.c_str());
}

}  // namespace brackwen::cli
