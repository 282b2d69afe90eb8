// A grid written as a classic netCDF file through libnetcdf, with the
// header and the axes of two small files GDAL wrote for the same grid: one
// of its first row (the X axis), one of its first column (the Y axis). The
// file comes out as GDAL writes it, without GDAL's fill of the whole
// variable before it copies the values in one row at a time.
#pragma once
#include <string>

#include "brackwen/grid.h"

namespace brackwen {

// The name of g's variable in a netCDF file: its own, else "z".
inline std::string netcdfVariableOf(const Grid& g) { return g.variable.empty() ? "z" : g.variable; }

// What GDAL's netCDF driver cannot be told, done on the file `id` in
// define mode: x and y axes for a grid that is not geographic, the
// variable's actual_range (when lo <= hi) in doubles, and the attribute
// `room` deleted. Returns a netCDF status.
int finishNetcdfHeader(int id, const Grid& g, double lo, double hi, const char* room);

// Writes g at `path` with the header of `wide` and the axes of `wide` and
// `tall`, then as finishNetcdfHeader says; g's rows from the south, as the
// file's Y axis runs, blanks already written as the NoData value. Returns
// false, having written nothing, when the two files are not of the plain
// form taken here (the grid's variable of 4-byte reals over Y and X, last
// of the file; the others of one dimension at most). Throws Error
// (WriteFailed).
bool writeNetcdfLike(const std::string& path, const std::string& wide, const std::string& tall, const Grid& g,
                     double lo, double hi);

}  // namespace brackwen
