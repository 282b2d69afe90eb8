/*
 * Writes a grid to a tiled GeoTIFF window by window, keeping the limits of the values and whether
 * a blank occurred. The constructor creates and describes the file, write() then fills it, and
 * finish() comes last because it closes the dataset.
 */
#include "core/tilesink.h"

#include <cmath>
#include <limits>

#include "brackwen/error.h"
#include "core/gdalwindows.h"

namespace brackwen {

TileSink::TileSink(const std::string& path, const Grid& header)
    : path_(path),
      rows_(header.rows),
      named_(header.nodata.has_value()),
      nodata_(header.nodata.value_or(static_cast<double>(kSurferBlank))),
      lo_(std::numeric_limits<float>::infinity()),
      hi_(-std::numeric_limits<float>::infinity()) {
  gdalRegister();
  CPLErrorReset();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  // Blocks of 256 nodes square, as the tiles are cut; BigTIFF when the grid
  // passes 4 GB.
  const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", "BIGTIFF=IF_SAFER", nullptr};
  // Without a driver ds_ stays empty, so the check below reports that failure as well.
  if (driver)
    ds_.reset(driver->Create(path.c_str(), header.cols, header.rows, 1, GDT_Float32, const_cast<char**>(options)));
  if (!ds_) throw Error(ErrorCode::WriteFailed, path + ": cannot create the grid: " + gdalLastError());
  georeferenceForGdal(*ds_, header);
  describeForGdal(*ds_, header, "GTiff");
}

void TileSink::write(Grid& tile, int tileRow, int tileCol, int r0, int c0, int rows, int cols) {
  const auto blank = static_cast<float>(nodata_);
  GDALRasterBand* band = ds_->GetRasterBand(1);
  for (int r = r0; r < r0 + rows; ++r) {
    // Grid indices less the tile's origin: with tileRow 240, grid row 256 is row 16 of the tile.
    float* row = &tile.at(r - tileRow, c0 - tileCol);
    for (int c = 0; c < cols; ++c) {
      if (std::isnan(row[c])) {
        row[c] = blank;
        blanks_ = true;
      } else {
        lo_ = std::min(lo_, row[c]);
        hi_ = std::max(hi_, row[c]);
      }
    }
    // The file's rows run from the north.
    if (band->RasterIO(GF_Write, c0, rows_ - 1 - r, cols, 1, row, cols, 1, GDT_Float32, 0, 0) != CE_None)
      throw Error(ErrorCode::WriteFailed, path_ + ": cannot write the grid: " + gdalLastError());
  }
}

void TileSink::finish() {
  // Whether a blank occurred is known only after the last window, so NoData is named here and not
  // at creation.
  if (named_ || blanks_) ds_->GetRasterBand(1)->SetNoDataValue(nodata_);
  closeWritten(ds_, path_);
}

}  // namespace brackwen
