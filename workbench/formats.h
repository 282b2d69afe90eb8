// Choosing the reader and the writer of a grid file. Input formats are told
// by their contents (DSAA by its first word, everything else by GDAL); the
// output format by --format, else by the extension of the output file.
//
//   dsaa          Surfer ASCII (.grd)
//   dsbb          Surfer 6 binary
//   dsrb          Surfer 7
//   any other     a GDAL driver name: GTiff (.tif), netCDF (.nc), ERS (.ers),
//                 XYZ (.xyz), AAIGrid (.asc), ...
#pragma once
#include <string>

#include "workbench/grid.h"

namespace bw::wb {

// The output format of `target`: from `name` when it is not empty, else from
// the extension. Throws std::invalid_argument with the reason for the user.
std::string outputFormat(const std::string& target, const std::string& name);

Grid readGrid(const std::string& path);

// Writes the grid whole or not at all; the grid's values may be changed.
void writeGrid(Grid& g, const std::string& target, const std::string& format);

}  // namespace bw::wb
