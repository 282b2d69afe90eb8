// The output of a filter done in tiles: a tiled GeoTIFF of 4-byte reals,
// written a window at a time, with the georeferencing of the input. Blanks
// are written as the input's NoData value (Surfer's blank value when it has
// none), which the file names as its NoData when it has blanks.
#pragma once
#include <gdal_priv.h>

#include <string>

#include "brackwen/grid.h"

namespace brackwen {

class TileSink {
 public:
  // Creates the file at `path` for a grid like `header`. Throws Error (WriteFailed).
  TileSink(const std::string& path, const Grid& header);

  // Writes `rows` x `cols` nodes from node (r0, c0) of the grid, taken from
  // `tile` whose node (0, 0) is node (tileRow, tileCol) of the grid. Changes
  // the tile's values there (blanks become the NoData value). Throws Error
  // (WriteFailed).
  void write(Grid& tile, int tileRow, int tileCol, int r0, int c0, int rows, int cols);

  // Names the NoData value and closes the file. Throws Error (WriteFailed).
  void finish();

  // The limits of the values written (lo > hi when all were blank).
  float lo() const { return lo_; }
  float hi() const { return hi_; }

 private:
  std::string path_;
  GDALDatasetUniquePtr ds_;
  int rows_;
  bool named_;  // the input named a NoData value
  double nodata_;
  bool blanks_ = false;
  float lo_, hi_;
};

}  // namespace brackwen
