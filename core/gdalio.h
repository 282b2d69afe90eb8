// Grids read and written through the GDAL library: GeoTIFF, netCDF and GMT
// grids, Surfer 6 binary (DSBB) and Surfer 7 (DSRB), ER Mapper, XYZ and
// everything else GDAL offers. The first band is the grid.
#pragma once
#include <gdal_priv.h>

#include <string>

#include "brackwen/error.h"
#include "brackwen/grid.h"

namespace brackwen {

// Registers GDAL's drivers, once, with its messages kept for the caller.
void gdalRegister();

// GDAL's reason for the last failure.
std::string gdalLastError();

// Reads the file; GDAL's NoData and Surfer's blank value become blanks.
// Throws Error with GDAL's reason.
Grid readWithGdal(const std::string& path);

// A grid file open for reading a window at a time.
class GridReader {
 public:
  explicit GridReader(const std::string& path);  // throws Error (ReadFailed)
  ~GridReader();
  GridReader(const GridReader&) = delete;
  GridReader& operator=(const GridReader&) = delete;

  // The grid without its values (z empty).
  const Grid& header() const { return header_; }

  // Fills tile (its rows and cols given) with the window whose node (0, 0)
  // is node (row, col) of the grid, and sets its xlo and ylo; blanks as NaN.
  // Throws Error (ReadFailed, NoMemory).
  void read(int row, int col, Grid& tile);

 private:
  std::string path_;
  GDALDatasetUniquePtr ds_;
  Grid header_;
  bool northFirst_ = true, eastFirst_ = false;
};

// Writes the grid as 4-byte reals with the named GDAL driver, keeping the
// georeferencing and the NoData value (Surfer's blank value when the grid
// has blanks and no NoData of its own). Changes g.z: the rows are put in
// GDAL's order (north first) and blanks become the NoData value.
void writeWithGdal(Grid& g, const std::string& path, const std::string& driver);

// Copies the grid file `from` into `path` with the named GDAL driver, a
// block at a time. Throws Error (WriteFailed).
void copyWithGdal(const std::string& from, const std::string& path, const std::string& driver);

// The GDAL driver that writes files of this extension (without the dot),
// or empty.
std::string gdalDriverForExtension(const std::string& extension);

// True when GDAL has a driver of this name that can write files.
bool gdalCanWrite(const std::string& driver);

}  // namespace brackwen
