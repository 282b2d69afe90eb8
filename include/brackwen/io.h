// Reading and writing grid files. Input formats are told by their contents
// (DSAA by its first word, everything else by GDAL); the output format by
// name, else by the extension of the output file.
//
//   dsaa          Surfer ASCII (.grd)
//   dsbb          Surfer 6 binary
//   dsrb          Surfer 7
//   any other     a GDAL driver that creates files holding 4-byte reals as
//                 they are: GTiff (.tif), netCDF (.nc), ERS (.ers), HFA
//                 (.img), XYZ (.xyz), AAIGrid (.asc), ...; drivers that
//                 quantise (PNG, JPEG, PDF, ...) or write no file of their
//                 own (MEM, VRT) are refused.
#pragma once
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/grid.h"

namespace brackwen {

// The output format of `target`: `name` when it is not empty, else the one
// its extension names. Throws Error (InvalidArgument) naming the reason and
// the formats that can be taken.
std::string outputFormat(const std::string& target, const std::string& name);

// The grid of the file at `path`, blanks as NaN; of band `band` (from 1) of
// a file of several bands, which 0 refuses. A pipe or /dev/stdin is read
// once. Throws Error (ReadFailed naming the file, the line or field and the
// reason; NoMemory).
Grid readGrid(const std::string& path, int band = 0);

// The same on up to `threads` threads (0: as many as the process may run
// on, as readGrid above).
Grid readGrid(const std::string& path, int band, int threads);

// The grid of the file at `path` without its values (z empty): its size,
// spacing and georeferencing, the values left unread. Throws Error as
// readGrid does.
Grid readGridHeader(const std::string& path, int band = 0);

// The window of `rows` x `cols` nodes of the file at `path` whose node
// (0, 0) is node (row, col) of the grid (row 0 the southern row), with the
// grid's description and the window's own xlo and ylo; blanks as NaN. Reads
// only the window from a GDAL file (a DSAA file is read whole). Throws Error
// (InvalidArgument when the window does not lie in the grid; as readGrid
// does).
Grid readGridWindow(const std::string& path, int row, int col, int rows, int cols);

// True when files of `format` (as outputFormat gives it) hold the grid's
// coordinate system: false for dsaa, dsbb, dsrb, XYZ and ERS. Changes nothing.
bool formatKeepsCrs(const std::string& format);

// Writes g to `target` in `format` (as outputFormat gives it), whole or not
// at all, with its units, names, history, CRS and NoData as the format can
// hold them; a stale GDAL side file (target.aux.xml) is removed. May change
// g.z (rows reordered, blanks as NoData). The output policy is the
// program's one (files/output.h). Throws Error (WriteFailed; nothing is put
// in place).
void writeGrid(Grid& g, const std::string& target, const std::string& format);

// One of several outputs written together.
struct GridOutput {
  Grid* grid;
  std::string target, format;
};

// Writes every output as writeGrid does, and puts them in place only when
// all are written: all or none. Throws Error (WriteFailed).
void writeGrids(const std::vector<GridOutput>& outputs);

}  // namespace brackwen
