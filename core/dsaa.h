// Surfer's ASCII grid format, DSAA, for grids of any size:
//
//   DSAA
//   NX NY        columns, rows
//   XLO XHI      X of the first and the last column
//   YLO YHI      Y of the first and the last row
//   ZLO ZHI      value limits
//   NY rows of NX values, the row of YLO first
//
// Blanked nodes hold 1.70141E+38 (Surfer's blank value).
#pragma once
#include <string>

#include "brackwen/error.h"
#include "brackwen/grid.h"

namespace brackwen {

// True when the file starts with "DSAA".
bool looksLikeDsaa(const std::string& path);

// Reads a DSAA file; throws Error naming the line, row and column of a
// value that cannot be read.
Grid readDsaa(const std::string& path);

// Writes a DSAA file at `path` (not atomically: see outputfile.h); blanks as
// Surfer's blank value. Throws Error when the file cannot be written.
void writeDsaa(const Grid& g, const std::string& path);

}  // namespace brackwen
