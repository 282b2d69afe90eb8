// Grids read and written through the GDAL library: GeoTIFF, netCDF and GMT
// grids, Surfer 6 binary (DSBB) and Surfer 7 (DSRB), ER Mapper, XYZ and
// everything else GDAL offers. A file of several bands is read a band at a
// time, as the caller chooses.
#pragma once
#include <string>

#include "brackwen/error.h"
#include "brackwen/grid.h"
#include "brackwen/progress.h"
#include "core/tiling.h"

namespace brackwen {

// Reads band `band` (from 1; 0 where the file must hold one band only) of
// the file at `path`, named `name` in messages; GDAL's NoData and Surfer's
// blank value become blanks. Throws Error with GDAL's reason; complex
// values, rotated grids and headers that claim more than the file holds
// are refused (gdalwindows.h). On up to `threads` threads (0: as many as
// the process may run on).
Grid readWithGdal(const std::string& path, int band, const std::string& name, int threads);

// The grid of the file without its values; throws as readWithGdal does.
Grid readHeaderWithGdal(const std::string& path, int band);

// The same as readWithGdal from a file's bytes held in memory (a pipe's).
Grid readBytesWithGdal(const std::string& bytes, int band, const std::string& name);

// The window of rows x cols nodes from node (row, col) (row 0 southern),
// which must lie in the grid; throws as readWithGdal does.
Grid readWindowWithGdal(const std::string& path, int row, int col, int rows, int cols);

// Writes the grid as 4-byte reals with the named GDAL driver, keeping the
// georeferencing and the NoData value (Surfer's blank value when the grid
// has blanks and no NoData of its own). Changes g.z: the rows are put in
// GDAL's order (north first) and blanks become the NoData value.
void writeWithGdal(Grid& g, const std::string& path, const std::string& driver);

// The GDAL driver that writes files of this extension (without the dot),
// or empty.
std::string gdalDriverForExtension(const std::string& extension);

// True when GDAL has a driver of this name that can write files.
bool gdalCanWrite(const std::string& driver);

// True when that driver creates files that hold 4-byte reals as they are.
bool gdalHoldsReals(const std::string& driver);

// The names of all such drivers, separated by ", ".
std::string gdalDriversOfReals();

// Filters the grid file in tiles as the job says (tiling.h); throws Error.
void filterTilesWithGdal(const TileJob& job, const ProgressCallback& progress);

}  // namespace brackwen
