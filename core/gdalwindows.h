// The parts of GDAL's module that tiles need: a grid file read a window at
// a time, and the description and copy of a finished file. Only the module
// includes this header; it alone sees GDAL.
#pragma once
#include <gdal_priv.h>

#include <optional>
#include <string>

#include "brackwen/error.h"
#include "brackwen/grid.h"
#include "core/netcdfchunks.h"

namespace brackwen {

// Registers GDAL's drivers, once, with its messages kept for the caller.
void gdalRegister();

// GDAL's reason for the last failure.
std::string gdalLastError();

// Writes out what the dataset holds and closes it (ds is empty after).
// Throws Error (WriteFailed, naming `path`) when GDAL fails on the way.
void closeWritten(GDALDatasetUniquePtr& ds, const std::string& path);

// A grid file open for reading a window at a time.
class GridReader {
 public:
  // Reads band `band` (from 1; 0 where the file must hold one band only) of
  // the file GDAL opens at `path`, named `name` in messages (path when
  // empty). Complex values, a rotated grid (Surfer 7's rotation among it)
  // and a Surfer header that claims more values than its file holds are
  // refused. Throws Error (ReadFailed).
  explicit GridReader(const std::string& path, int band = 0, const std::string& name = {});
  ~GridReader();
  GridReader(const GridReader&) = delete;
  GridReader& operator=(const GridReader&) = delete;

  // The grid without its values (z empty).
  const Grid& header() const { return header_; }

  // Fills tile (its rows and cols given) with the window whose node (0, 0)
  // is node (row, col) of the grid, and sets its xlo and ylo; blanks as NaN.
  // On up to `threads` threads (0: as many as the process may run on).
  // Throws Error (ReadFailed, NoMemory).
  void read(int row, int col, Grid& tile, int threads = 0);

 private:
  std::string path_;
  int band_ = 1;
  GDALDatasetUniquePtr ds_;
  Grid header_;
  bool northFirst_ = true, eastFirst_ = false;
  std::optional<ChunkedRead> chunked_;  // a netCDF-4 variable read chunk by chunk, when it may be
};

// Copies the grid file `from` into `path` with the named GDAL driver, a
// block at a time, described as `header` is (units, names, history), its
// values between lo and hi. Throws Error (WriteFailed).
void copyWithGdal(const std::string& from, const std::string& path, const std::string& driver, const Grid& header,
                  double lo, double hi);

// Puts the description of g (units, names, history) on the dataset, in the
// terms of the driver that will write it.
void describeForGdal(GDALDataset& ds, const Grid& g, const std::string& driver);

// Gives the dataset g's geotransform (node centres, rows from the north)
// and its projection. Changes ds only.
void georeferenceForGdal(GDALDataset& ds, const Grid& g);

}  // namespace brackwen
