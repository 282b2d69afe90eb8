#include "core/gdalio.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace brackwen {

namespace {

void registerOnce() {
  static const bool done = [] {
    GDALAllRegister();
    CPLSetErrorHandler(CPLQuietErrorHandler);  // reasons are reported by the caller
    return true;
  }();
  (void)done;
}

}  // namespace

void gdalRegister() { registerOnce(); }

std::string gdalLastError() {
  const char* why = CPLGetLastErrorMsg();
  return why && *why ? why : "GDAL gives no reason";
}

namespace {

bool canCreate(GDALDriver* d) {
  return d && d->GetMetadataItem(GDAL_DCAP_RASTER) &&
         (d->GetMetadataItem(GDAL_DCAP_CREATE) || d->GetMetadataItem(GDAL_DCAP_CREATECOPY));
}

// Swaps row r with row rows-1-r, in place.
void flipRows(Grid& g) {
  for (int r = 0; r < g.rows / 2; ++r)
    std::swap_ranges(g.z.begin() + static_cast<std::ptrdiff_t>(r) * g.cols,
                     g.z.begin() + static_cast<std::ptrdiff_t>(r + 1) * g.cols,
                     g.z.begin() + static_cast<std::ptrdiff_t>(g.rows - 1 - r) * g.cols);
}

}  // namespace

GridReader::GridReader(const std::string& path) : path_(path) {
  gdalRegister();
  CPLErrorReset();
  ds_.reset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!ds_) {
    const char* why = CPLGetLastErrorMsg();
    throw Error(ErrorCode::ReadFailed,
                path + (why && *why ? ": cannot read the grid: " + std::string(why)
                                    : ": not a grid format that can be read (DSAA, or one of GDAL's formats)"));
  }
  if (ds_->GetRasterCount() < 1) throw Error(ErrorCode::ReadFailed, path + ": the file holds no grid");
  Grid& g = header_;
  g.cols = ds_->GetRasterXSize();
  g.rows = ds_->GetRasterYSize();
  if (g.cols < 2 || g.rows < 2)
    throw Error(ErrorCode::ReadFailed, path + ": a grid needs at least 2 columns and 2 rows, not " +
                                           std::to_string(g.cols) + " by " + std::to_string(g.rows));
  double gt[6] = {0, 1, 0, 0, 0, 1};
  g.georeferenced = ds_->GetGeoTransform(gt) == CE_None;
  if (gt[2] != 0 || gt[4] != 0)
    throw Error(ErrorCode::ReadFailed, path + ": the grid is rotated; only north-up grids are taken");
  if (!g.georeferenced) {
    gt[0] = -0.5, gt[1] = 1, gt[3] = g.rows - 0.5, gt[5] = -1;  // node (r, c) at X = c, Y = r
  }
  northFirst_ = gt[5] < 0;
  eastFirst_ = gt[1] < 0;
  g.dx = std::fabs(gt[1]);
  g.dy = std::fabs(gt[5]);
  g.xlo = gt[1] > 0 ? gt[0] + 0.5 * gt[1] : gt[0] + (g.cols - 0.5) * gt[1];
  g.ylo = northFirst_ ? gt[3] + (g.rows - 0.5) * gt[5] : gt[3] + 0.5 * gt[5];
  if (const char* wkt = ds_->GetProjectionRef(); wkt) g.projection = wkt;
  int hasNodata = 0;
  const double nodata = ds_->GetRasterBand(1)->GetNoDataValue(&hasNodata);
  if (hasNodata) g.nodata = nodata;
}

GridReader::~GridReader() = default;

void GridReader::read(int row, int col, Grid& tile) {
  tile.xlo = header_.xlo + col * header_.dx;
  tile.ylo = header_.ylo + row * header_.dy;
  // The window in the file's own order of rows and columns.
  const int fileRow = northFirst_ ? header_.rows - row - tile.rows : row;
  const int fileCol = eastFirst_ ? header_.cols - col - tile.cols : col;
  try {
    tile.z.resize(tile.size());
  } catch (const std::bad_alloc&) {
    throw Error(ErrorCode::NoMemory, path_ + ": not enough memory for " + std::to_string(tile.cols) + " by " +
                                         std::to_string(tile.rows) + " values");
  }
  GDALRasterBand* band = ds_->GetRasterBand(1);
  if (band->RasterIO(GF_Read, fileCol, fileRow, tile.cols, tile.rows, tile.z.data(), tile.cols, tile.rows, GDT_Float32,
                     0, 0) != CE_None)
    throw Error(ErrorCode::ReadFailed, path_ + ": cannot read the values: " + gdalLastError());
  if (northFirst_) flipRows(tile);
  if (eastFirst_)
    for (int r = 0; r < tile.rows; ++r) std::reverse(&tile.at(r, 0), &tile.at(r, 0) + tile.cols);
  const double nodata = header_.nodata.value_or(0);
  const float nd = static_cast<float>(nodata);
  for (float& v : tile.z)
    if (isBlank(v) || (header_.nodata && (v == nd || v == nodata))) v = std::numeric_limits<float>::quiet_NaN();
}

Grid readWithGdal(const std::string& path) {
  GridReader in(path);
  Grid g = in.header();
  in.read(0, 0, g);
  return g;
}

void writeWithGdal(Grid& g, const std::string& path, const std::string& driverName) {
  gdalRegister();
  CPLErrorReset();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  if (!canCreate(driver)) throw Error(ErrorCode::WriteFailed, path + ": GDAL cannot write " + driverName + " files");
  const double nodata = g.nodata ? *g.nodata : static_cast<double>(kSurferBlank);
  const bool blanks = countBlanks(g) > 0;
  const float blank = static_cast<float>(nodata);
  for (float& v : g.z)
    if (std::isnan(v)) v = blank;
  flipRows(g);

  // The grid in memory as a GDAL dataset without a copy, then written by the
  // driver in one go.
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDatasetUniquePtr src(mem->Create("", g.cols, g.rows, 0, GDT_Float32, nullptr));
  if (!src) throw Error(ErrorCode::WriteFailed, path + ": " + gdalLastError());
  char pointer[64];
  std::snprintf(pointer, sizeof pointer, "DATAPOINTER=%p", static_cast<void*>(g.z.data()));
  char* options[] = {pointer, nullptr};
  if (src->AddBand(GDT_Float32, options) != CE_None) throw Error(ErrorCode::WriteFailed, path + ": " + gdalLastError());
  double gt[6] = {g.xlo - 0.5 * g.dx, g.dx, 0, g.yhi() + 0.5 * g.dy, 0, -g.dy};
  src->SetGeoTransform(gt);
  if (!g.projection.empty()) src->SetProjection(g.projection.c_str());
  if (g.nodata || blanks) src->GetRasterBand(1)->SetNoDataValue(nodata);

  GDALDatasetUniquePtr out(driver->CreateCopy(path.c_str(), src.get(), FALSE, nullptr, nullptr, nullptr));
  if (!out) throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + gdalLastError());
  out->FlushCache();
  if (CPLGetLastErrorType() >= CE_Failure)
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + gdalLastError());
  out.reset();
  if (CPLGetLastErrorType() >= CE_Failure)
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + gdalLastError());
}

void copyWithGdal(const std::string& from, const std::string& path, const std::string& driverName) {
  gdalRegister();
  CPLErrorReset();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  if (!canCreate(driver)) throw Error(ErrorCode::WriteFailed, path + ": GDAL cannot write " + driverName + " files");
  GDALDatasetUniquePtr src(GDALDataset::Open(from.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!src) throw Error(ErrorCode::WriteFailed, path + ": " + gdalLastError());
  GDALDatasetUniquePtr out(driver->CreateCopy(path.c_str(), src.get(), FALSE, nullptr, nullptr, nullptr));
  if (!out) throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + gdalLastError());
  out.reset();
  if (CPLGetLastErrorType() >= CE_Failure)
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + gdalLastError());
}

std::string gdalDriverForExtension(const std::string& extension) {
  gdalRegister();
  std::string ext = extension;
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  GDALDriverManager* m = GetGDALDriverManager();
  for (int k = 0; k < m->GetDriverCount(); ++k) {
    GDALDriver* d = m->GetDriver(k);
    if (!canCreate(d)) continue;
    const char* list = d->GetMetadataItem(GDAL_DMD_EXTENSIONS);
    if (!list) continue;
    std::istringstream words(list);
    for (std::string w; words >> w;)
      if (w == ext) return d->GetDescription();
  }
  return {};
}

bool gdalCanWrite(const std::string& name) {
  gdalRegister();
  return canCreate(GetGDALDriverManager()->GetDriverByName(name.c_str()));
}

}  // namespace brackwen
