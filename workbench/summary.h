// What a verb tells about the grid it works on, made from the facts the
// library returns: the lines of `brackwen info`, the summary that filter
// and separate print on standard error, and the warnings.
#pragma once
#include <string>
#include <vector>

#include "brackwen/facts.h"
#include "brackwen/filter.h"
#include "brackwen/grid.h"
#include "brackwen/operations.h"

namespace brackwen::cli {

// "geographic grid: lengths in metres, flat earth at 55.25° N, cells 2113 m by 3707 m"
std::string flatEarthLine(const FlatEarth& e);

// The lines that describe the grid read from `path`: size, spacing (in map
// units and metres), CRS, the flat earth, units of the values, packing,
// blanks, range and the wavelengths it resolves.
std::vector<std::string> gridLines(const std::string& path, const Grid& g, const GridFacts& f);

// The edge treatment, and each operation in the units of lengths and in cells.
std::vector<std::string> workLines(const std::vector<Operation>& ops, const Treatment& t, const GridFacts& f);

// The warnings about the grid: a flat earth stretched over too much
// latitude, more than half the grid blank.
std::vector<std::string> gridWarnings(const GridFacts& f);

// The warning for an output whose format cannot hold the grid's coordinate
// system, or that gets none because the input's was longitude and latitude
// without a datum; or empty.
std::string crsWarning(const Grid& g, const std::string& output, const std::string& format);

// The command as typed, for the output's history: "brackwen filter in.nc
// out.nc --lowpass 50000" (words with spaces or quotes quoted).
std::string commandLine(int argc, char** argv);

// g's history with `command` put first.
void addHistory(Grid& g, const std::string& command);

// Reads the input of a verb on `threads` threads (0: every processor this
// process may run on), taken as geographic when `geographic` (throws Error
// (InvalidArgument) for a grid whose CRS is projected).
Grid readInput(const std::string& path, bool geographic, int band = 0, int threads = 0);

// Prints lines to standard error, or to standard output when `out`.
void printLines(const std::vector<std::string>& lines, bool out = false);

}  // namespace brackwen::cli
