#include "core/gdalio.h"

#include "core/gdalwindows.h"
#include "core/netcdfchunks.h"
#include "core/netcdfout.h"
#include "core/nodevalues.h"
#include "core/workspace.h"

#include <gdal_priv.h>
#include <netcdf.h>
#include <ogr_spatialref.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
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

std::string lastError() {
  const char* why = CPLGetLastErrorMsg();
  return why && *why ? why : "GDAL gives no reason";
}

bool canCreate(GDALDriver* d) {
  return d && d->GetMetadataItem(GDAL_DCAP_RASTER) &&
         (d->GetMetadataItem(GDAL_DCAP_CREATE) || d->GetMetadataItem(GDAL_DCAP_CREATECOPY));
}

// Drivers that say they take 4-byte reals but write no file of their own
// (MEM, VRT: a VRT of the grid in memory cannot be read back) or quantise
// the values (KMLSUPEROVERLAY, NWT_GRD); and XYZ, which lists no data types
// but writes every value in full.
constexpr const char* kNotReals[] = {"MEM", "VRT", "KMLSUPEROVERLAY", "NWT_GRD"};
constexpr const char* kTextOfReals[] = {"XYZ"};

bool named(GDALDriver* d, const auto& names) {
  return std::any_of(std::begin(names), std::end(names), [d](const char* n) { return EQUAL(d->GetDescription(), n); });
}

// A driver that creates files holding 4-byte reals as they are.
bool holdsReals(GDALDriver* d) {
  if (!canCreate(d) || named(d, kNotReals)) return false;
  if (named(d, kTextOfReals)) return true;
  const char* types = d->GetMetadataItem(GDAL_DMD_CREATIONDATATYPES);
  std::istringstream words(types ? types : "");
  for (std::string w; words >> w;)
    if (w == "Float32") return true;
  return false;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  if (from.empty() || from == to) return text;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A little-endian field of a Surfer binary header.
template <class T>
T field(const std::string& bytes, std::size_t at) {
  T v{};
  if (at + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

std::string firstBytes(const std::string& path, std::size_t n) {
  std::string bytes(n, '\0');
  VSILFILE* f = VSIFOpenL(path.c_str(), "rb");
  if (!f) return {};
  bytes.resize(VSIFReadL(bytes.data(), 1, n, f));
  VSIFCloseL(f);
  return bytes;
}

// The rotation a Surfer 7 grid gives in its GRID section, which GDAL reads
// past: the section's tag and size, then rows and columns (4 bytes each),
// then X and Y of the lower left, the spacings, the value limits (8 bytes
// each), then the rotation.
double surfer7Rotation(const std::string& path) {
  constexpr std::int32_t kGridTag = 0x44495247;  // "GRID"
  const std::string bytes = firstBytes(path, 4096);
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const auto tag = field<std::int32_t>(bytes, at);
    const auto size = field<std::int32_t>(bytes, at + 4);
    if (tag == kGridTag) return field<double>(bytes, at + 8 + 8 + 6 * 8);
    if (size < 0) return 0;
    at += 8 + static_cast<std::size_t>(size);
  }
  return 0;
}

// Refuses a raw Surfer binary grid whose header claims more values than the
// file holds, before memory is set aside for them.
void checkClaim(GDALDataset& ds, const std::string& path, const std::string& name, int cols, int rows) {
  const char* driver = ds.GetDriver() ? ds.GetDriver()->GetDescription() : "";
  const double bytesPerValue = EQUAL(driver, "GSBG") ? 4 : EQUAL(driver, "GS7BG") ? 8 : 0;
  VSIStatBufL st;
  if (bytesPerValue == 0 || VSIStatL(path.c_str(), &st) != 0) return;
  if (bytesPerValue * cols * static_cast<double>(rows) > static_cast<double>(st.st_size))
    throw Error(ErrorCode::ReadFailed, name + ": the header claims " + std::to_string(cols) + " by " +
                                           std::to_string(rows) + " values, more than the file's " +
                                           std::to_string(st.st_size) + " bytes can hold");
}

// The threads worth starting for a pass over g's values.
int threadsOf(const Grid& g) { return threadsForNodes(static_cast<long>(g.size()), workerThreads()); }

// The fresh pages of `bytes` from `p` made present on a few threads at
// once, before the vector's zero-fill touches them on one: the kernel's
// page faults, most of the fill's time, are then taken in parallel. Beyond
// a few threads the faults of one mapping wait on each other. Nothing is
// read or written; where the kernel refuses, the fill faults the pages in
// itself.
void prefault(void* p, std::size_t bytes, int threads) {
  constexpr int kFaultThreads = 4;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t skip = (page - reinterpret_cast<std::uintptr_t>(p) % page) % page;  // to the first whole page
  if (bytes < skip + page) return;
  char* from = static_cast<char*>(p) + skip;
  parallelRows(static_cast<long>((bytes - skip) / page), std::min(threads, kFaultThreads), [&](long a, long b) {
    ::madvise(from + static_cast<std::size_t>(a) * page, static_cast<std::size_t>(b - a) * page, MADV_POPULATE_WRITE);
  });
}

// Swaps row r with row rows-1-r, in place.
void flipRows(Grid& g) {
  parallelRows(g.rows / 2, threadsOf(g), [&g](long from, long to) {
    for (long r = from; r < to; ++r)
      std::swap_ranges(g.z.begin() + r * g.cols, g.z.begin() + (r + 1) * g.cols,
                       g.z.begin() + (g.rows - 1 - r) * g.cols);
  });
}

// Blanks and the range of the values, after each NaN is written as `blank`.
struct Scan {
  std::size_t blanks = 0;
  double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
};

// Writes each NaN of g as `blank`; returns how many there were and the range
// of the rest. Parts of rows in parallel, joined in order: the count, the
// minimum and the maximum are the same however the rows are split.
Scan blankOut(Grid& g, float blank) {
  const int threads = threadsOf(g);
  std::vector<Scan> parts(static_cast<std::size_t>(threads));
  std::atomic<std::size_t> next = 0;
  parallelRows(g.rows, threads, [&](long from, long to) {
    Scan p;
    for (auto k = static_cast<std::size_t>(from) * g.cols; k < static_cast<std::size_t>(to) * g.cols; ++k)
      if (float& v = g.z[k]; std::isnan(v)) {
        v = blank;
        ++p.blanks;
      } else {
        p.lo = std::min(p.lo, static_cast<double>(v));
        p.hi = std::max(p.hi, static_cast<double>(v));
      }
    parts[next++] = p;
  });
  Scan all;
  for (const Scan& p : parts) {
    all.blanks += p.blanks;
    all.lo = std::min(all.lo, p.lo);
    all.hi = std::max(all.hi, p.hi);
  }
  return all;
}

// A metadata item, or empty.
std::string item(GDALMajorObject& o, const char* name) {
  const char* v = o.GetMetadataItem(name);
  return v ? v : "";
}

// The netCDF axis variable along X ("x", "lon", ...) as GDAL lists its
// attributes ("lon#units=degrees_east"), or empty.
std::string xAxisOf(GDALDataset& ds) {
  for (const char* name : {"lon", "longitude", "x", "X"})
    if (!item(ds, (std::string(name) + "#units").c_str()).empty()) return name;
  return {};
}

// What the coordinates are: the spatial reference's own test, else (for a
// netCDF file without one) the units of its X axis.
void readCrs(GDALDataset& ds, Grid& g) {
  if (const OGRSpatialReference* srs = ds.GetSpatialRef(); srs) {
    if (srs->IsGeographic()) {
      g.crs = CrsKind::Geographic;
      g.coordinateUnit = "degree";
      return;
    }
    if (srs->IsProjected() || srs->IsLocal()) {
      g.crs = CrsKind::Projected;
      const char* unit = nullptr;
      srs->GetLinearUnits(&unit);
      if (unit) g.coordinateUnit = unit;
      return;
    }
  }
  const std::string axis = xAxisOf(ds);
  if (axis.empty()) return;
  const std::string units = item(ds, (axis + "#units").c_str());
  // Axes called longitude by a writer that so names every axis are taken
  // for what their values say they are.
  const bool onEarth = g.ylo >= -90 && g.yhi() <= 90 && g.xlo >= -360 && g.xhi() <= 360;
  if (onEarth && units.rfind("degree", 0) == 0 && (units.find("east") != std::string::npos || units.back() == 'E')) {
    g.crs = CrsKind::Geographic;
    g.coordinateUnit = "degree";
  } else if (units.rfind("degree", 0) != 0) {
    g.coordinateUnit = units;
  }
}

// What the file says about the values and where they came from.
void readDescription(GDALDataset& ds, GDALRasterBand& band, Grid& g) {
  g.units = band.GetUnitType() ? band.GetUnitType() : "";
  g.longName = item(band, "long_name");
  if (g.longName.empty() && band.GetDescription()) g.longName = band.GetDescription();
  g.variable = item(band, "NETCDF_VARNAME");
  g.history = item(ds, "NC_GLOBAL#history");
  if (g.history.empty()) g.history = item(ds, "history");
  int hasScale = 0, hasOffset = 0;
  const double scale = band.GetScale(&hasScale), offset = band.GetOffset(&hasOffset);
  if ((hasScale && scale != 1) || (hasOffset && offset != 0)) {
    g.packing.packed = true;
    g.packing.scale = hasScale ? scale : 1;
    g.packing.offset = hasOffset ? offset : 0;
    g.packing.type = GDALGetDataTypeName(band.GetRasterDataType());
  }
}

// The values of the window of `g.rows` x `g.cols` nodes from (row, col) of
// the band, north first, as the file holds them; a packed band is read row
// by row in double precision, for NodeValues to unpack.
void readValues(GDALRasterBand& band, int row, int col, Grid& g, const std::string& path, const NodeValues& values,
                int threads) {
  auto fail = [&path] { return Error(ErrorCode::ReadFailed, path + ": cannot read the values: " + lastError()); };
  if (!values.packed()) {
    if (band.RasterIO(GF_Read, col, row, g.cols, g.rows, g.z.data(), g.cols, g.rows, GDT_Float32, 0, 0) != CE_None)
      throw fail();
    parallelRows(g.rows, threads, [&](long from, long to) {
      for (auto k = static_cast<std::size_t>(from) * g.cols; k < static_cast<std::size_t>(to) * g.cols; ++k)
        g.z[k] = values.plain(g.z[k]);
    });
    return;
  }
  std::vector<double> raw(static_cast<std::size_t>(g.cols));
  for (int r = 0; r < g.rows; ++r) {
    if (band.RasterIO(GF_Read, col, row + r, g.cols, 1, raw.data(), g.cols, 1, GDT_Float64, 0, 0) != CE_None)
      throw fail();
    float* out = &g.z[static_cast<std::size_t>(r) * g.cols];
    for (int c = 0; c < g.cols; ++c) out[c] = values.unpacked(raw[static_cast<std::size_t>(c)]);
  }
}

// What the chunk reader needs to read the band's variable itself: a
// netCDF file on disk holding one band, north up; nothing for any other.
std::optional<ChunkedRead> chunkedRead(GDALDataset& ds, GDALRasterBand& band, const std::string& path,
                                       const double* gt) {
  const char* driver = ds.GetDriver() ? ds.GetDriver()->GetDescription() : "";
  VSIStatBufL st;
  if (!EQUAL(driver, "netCDF") || ds.GetRasterCount() != 1 || gt[1] <= 0 || gt[5] >= 0 || path.rfind("/vsi", 0) == 0 ||
      VSIStatL(path.c_str(), &st) != 0 || !VSI_ISREG(st.st_mode))
    return std::nullopt;
  ChunkedRead what;
  what.path = path;
  what.variable = item(band, "NETCDF_VARNAME");
  what.rows = ds.GetRasterYSize();
  what.cols = ds.GetRasterXSize();
  what.top = gt[3];
  what.rowStep = gt[5];
  if (what.variable.empty()) return std::nullopt;
  return what;
}

}  // namespace

GridReader::GridReader(const std::string& path, int bandNumber, const std::string& shown)
    : path_(shown.empty() ? path : shown) {
  registerOnce();
  CPLErrorReset();
  const std::string& name = path_;
  ds_.reset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!ds_) {
    const char* why = CPLGetLastErrorMsg();
    throw Error(ErrorCode::ReadFailed,
                name + (why && *why ? ": cannot read the grid: " + replaced(why, path, name)
                                    : ": not a grid format that can be read (DSAA, or one of GDAL's formats)"));
  }
  const int bands = ds_->GetRasterCount();
  if (bands < 1) throw Error(ErrorCode::ReadFailed, name + ": the file holds no grid");
  if (bandNumber == 0 && bands > 1)
    throw Error(ErrorCode::ReadFailed,
                name + ": the file holds " + std::to_string(bands) + " bands: choose one with --band N");
  if (bandNumber > bands)
    throw Error(ErrorCode::ReadFailed,
                name + ": there is no band " + std::to_string(bandNumber) + ", only " + std::to_string(bands));
  band_ = bandNumber == 0 ? 1 : bandNumber;
  if (GDALDataTypeIsComplex(ds_->GetRasterBand(band_)->GetRasterDataType()))
    throw Error(ErrorCode::ReadFailed, name + ": the grid holds complex values; only real ones are taken");
  Grid& g = header_;
  g.cols = ds_->GetRasterXSize();
  g.rows = ds_->GetRasterYSize();
  if (g.cols < 2 || g.rows < 2)
    throw Error(ErrorCode::ReadFailed, name + ": a grid needs at least 2 columns and 2 rows, not " +
                                           std::to_string(g.cols) + " by " + std::to_string(g.rows));
  checkClaim(*ds_, path, name, g.cols, g.rows);
  double gt[6] = {0, 1, 0, 0, 0, 1};
  g.georeferenced = ds_->GetGeoTransform(gt) == CE_None;
  const bool surfer7 = ds_->GetDriver() && EQUAL(ds_->GetDriver()->GetDescription(), "GS7BG");
  if (gt[2] != 0 || gt[4] != 0 || (surfer7 && surfer7Rotation(path) != 0))
    throw Error(ErrorCode::ReadFailed, name + ": the grid is rotated; only north-up grids are taken");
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
  readCrs(*ds_, g);

  GDALRasterBand* band = ds_->GetRasterBand(band_);
  int hasNodata = 0;
  const double nodata = band->GetNoDataValue(&hasNodata);
  if (hasNodata) g.nodata = nodata;
  readDescription(*ds_, *band, g);
  if (g.georeferenced) chunked_ = chunkedRead(*ds_, *band, path, gt);
}

GridReader::~GridReader() = default;

void GridReader::read(int row, int col, Grid& tile, int threads) {
  tile.xlo = header_.xlo + col * header_.dx;
  tile.ylo = header_.ylo + row * header_.dy;
  const int workers = threadsForNodes(static_cast<long>(tile.size()), threadsFor(threads));
  try {
    if (tile.z.capacity() < tile.size()) {
      tile.z.reserve(tile.size());
      prefault(tile.z.data(), tile.size() * sizeof(float), workers);
    }
    tile.z.resize(tile.size());
  } catch (const std::exception&) {  // bad_alloc, or length_error past what a vector holds
    throw Error(ErrorCode::NoMemory, path_ + ": not enough memory for " + std::to_string(tile.cols) + " by " +
                                         std::to_string(tile.rows) + " values");
  }
  const NodeValues values(header_.nodata, header_.packing);
  if (chunked_) {
    chunked_->row = row;
    chunked_->col = col;
    if (readNetcdfChunks(*chunked_, values, workers, tile)) return;
  }
  // The window in the file's own order of rows and columns.
  const int fileRow = northFirst_ ? header_.rows - row - tile.rows : row;
  const int fileCol = eastFirst_ ? header_.cols - col - tile.cols : col;
  readValues(*ds_->GetRasterBand(band_), fileRow, fileCol, tile, path_, values, workers);
  if (northFirst_) flipRows(tile);
  if (eastFirst_)
    for (int r = 0; r < tile.rows; ++r) std::reverse(&tile.at(r, 0), &tile.at(r, 0) + tile.cols);
}

Grid readWithGdal(const std::string& path, int band, const std::string& name, int threads) {
  GridReader in(path, band, name);
  Grid g = in.header();
  in.read(0, 0, g, threads);
  return g;
}

Grid readHeaderWithGdal(const std::string& path, int band) { return GridReader(path, band).header(); }

Grid readBytesWithGdal(const std::string& bytes, int band, const std::string& name) {
  registerOnce();
  char path[64];
  std::snprintf(path, sizeof path, "/vsimem/brackwen-input-%p", static_cast<const void*>(bytes.data()));
  VSILFILE* f = VSIFileFromMemBuffer(path, reinterpret_cast<GByte*>(const_cast<char*>(bytes.data())),
                                     static_cast<vsi_l_offset>(bytes.size()), FALSE);
  if (!f) throw Error(ErrorCode::ReadFailed, name + ": cannot read the file");
  VSIFCloseL(f);
  struct Unlink {
    const char* p;
    ~Unlink() { VSIUnlink(p); }
  } unlink{path};
  return readWithGdal(path, band, name, 0);
}

bool gdalHoldsReals(const std::string& name) {
  registerOnce();
  return holdsReals(GetGDALDriverManager()->GetDriverByName(name.c_str()));
}

std::string gdalDriversOfReals() {
  registerOnce();
  std::string list;
  GDALDriverManager* m = GetGDALDriverManager();
  for (int k = 0; k < m->GetDriverCount(); ++k)
    if (GDALDriver* d = m->GetDriver(k); holdsReals(d))
      list += (list.empty() ? "" : ", ") + std::string(d->GetDescription());
  return list;
}

Grid readWindowWithGdal(const std::string& path, int row, int col, int rows, int cols) {
  GridReader in(path);
  Grid g = in.header();
  g.rows = rows;
  g.cols = cols;
  in.read(row, col, g);
  return g;
}

void closeWritten(GDALDatasetUniquePtr& ds, const std::string& path) {
  auto check = [&path] {
    if (CPLGetLastErrorType() >= CE_Failure)
      throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + lastError());
  };
  ds->FlushCache();
  check();
  ds.reset();
  check();
}

void gdalRegister() { registerOnce(); }

std::string gdalLastError() { return lastError(); }

namespace {

// The description of the grid on the dataset GDAL copies into the file, in
// the driver's own terms: netCDF attributes, else the band's unit type and
// description and a dataset item for the history.
void describe(GDALDataset& src, const Grid& g, const std::string& driver) {
  GDALRasterBand& band = *src.GetRasterBand(1);
  if (!g.units.empty()) band.SetUnitType(g.units.c_str());
  if (driver == "netCDF") {
    band.SetMetadataItem("NETCDF_VARNAME", netcdfVariableOf(g).c_str());
    if (!g.units.empty()) band.SetMetadataItem("units", g.units.c_str());
    if (!g.longName.empty()) band.SetMetadataItem("long_name", g.longName.c_str());
    if (!g.history.empty()) src.SetMetadataItem("NC_GLOBAL#history", g.history.c_str());
    return;
  }
  if (!g.longName.empty()) band.SetDescription(g.longName.c_str());
  if (!g.history.empty()) src.SetMetadataItem("history", g.history.c_str());
}

// The attribute that holds room in the header of a netCDF file for what
// finishNetcdf adds: a classic file keeps its data right after the header,
// so a header that grows moves every value of the file. GDAL writes the
// attribute with the rest; finishNetcdf deletes it, and what it adds takes
// the room.
constexpr const char* kRoom = "brackwen_header_room";

// Room for the range and for the two axes' names and units.
void holdRoom(GDALDataset& src, const Grid& g) {
  const std::string room(512 + 2 * g.coordinateUnit.size(), '.');
  src.GetRasterBand(1)->SetMetadataItem(kRoom, room.c_str());
}

// The size of the blocks libnetcdf reads and writes through, should the
// header outgrow its room after all: the move is then a few large reads and
// writes rather than many small ones.
constexpr std::size_t kNetcdfBlock = std::size_t{4} << 20;

// Adds to the netCDF file GDAL wrote at `path` what its driver cannot be
// told (finishNetcdfHeader).
void finishNetcdf(const std::string& path, const Grid& g, double lo, double hi) {
  int id = 0;
  auto fail = [&path](int status) {
    return Error(ErrorCode::WriteFailed, path + ": cannot finish the netCDF file: " + nc_strerror(status));
  };
  std::size_t block = kNetcdfBlock;
  if (const int st = nc__open(path.c_str(), NC_WRITE, &block, &id); st != NC_NOERR) throw fail(st);
  int status = nc_redef(id);
  if (status == NC_NOERR) status = finishNetcdfHeader(id, g, lo, hi, kRoom);
  const int closing = nc_close(id);
  if (status != NC_NOERR) throw fail(status);
  if (closing != NC_NOERR) throw fail(closing);
}

// Writes the dataset `src` at `path` with the driver, whole. The driver's
// own history line would name the file being written, which is a temporary
// name until the output is put in place: netCDF is asked to leave it out.
void writeCopy(GDALDriver& driver, const std::string& driverName, GDALDataset& src, const std::string& path) {
  char noHistory[] = "WRITE_GDAL_HISTORY=NO";
  char* creation[] = {driverName == "netCDF" ? noHistory : nullptr, nullptr};
  GDALDatasetUniquePtr out(driver.CreateCopy(path.c_str(), &src, FALSE, creation, nullptr, nullptr));
  if (!out) throw Error(ErrorCode::WriteFailed, path + ": cannot write the grid: " + lastError());
  closeWritten(out, path);
}

// A grid to write and how GDAL is to describe it.
struct Described {
  const Grid* grid;
  std::string driver;
  double nodata;
  bool namesNodata;  // the file names its NoData value
};

// A dataset in memory of `cols` x `rows` nodes of the grid from its
// north-west corner, described as the grid, holding `values` (north first)
// without a copy, or values of its own when null.
GDALDatasetUniquePtr inMemory(const Described& d, int cols, int rows, float* values, const std::string& path) {
  const Grid& g = *d.grid;
  GDALDriver* mem = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDatasetUniquePtr src(mem->Create("", cols, rows, values ? 0 : 1, GDT_Float32, nullptr));
  if (!src) throw Error(ErrorCode::WriteFailed, path + ": " + lastError());
  if (values) {
    char pointer[64];
    std::snprintf(pointer, sizeof pointer, "DATAPOINTER=%p", static_cast<void*>(values));
    char* options[] = {pointer, nullptr};
    if (src->AddBand(GDT_Float32, options) != CE_None) throw Error(ErrorCode::WriteFailed, path + ": " + lastError());
  }
  georeferenceForGdal(*src, g);
  if (d.namesNodata) src->GetRasterBand(1)->SetNoDataValue(d.nodata);
  describe(*src, g, d.driver);
  return src;
}

// Removes the files named when it goes, with GDAL's side files.
struct Scratch {
  std::vector<std::string> paths;
  ~Scratch() {
    for (const std::string& p : paths) {
      VSIUnlink(p.c_str());
      VSIUnlink((p + ".aux.xml").c_str());
    }
  }
};

// Writes the grid as netCDF with the header and axes GDAL writes for its
// first row and its first column (writeNetcdfLike), its values in one go.
// False when GDAL's files are not of the form that is copied so.
bool writeNetcdfDirect(const Described& d, GDALDriver& driver, const std::string& path, double lo, double hi) {
  const Grid& g = *d.grid;
  Scratch scratch{{path + ".wide.nc", path + ".tall.nc"}};
  try {
    writeCopy(driver, d.driver, *inMemory(d, g.cols, 1, nullptr, path), scratch.paths[0]);
    writeCopy(driver, d.driver, *inMemory(d, 1, g.rows, nullptr, path), scratch.paths[1]);
  } catch (const Error&) {
    return false;  // (a name too long for the small files' longer names): the grid is written by GDAL whole
  }
  try {
    return writeNetcdfLike(path, scratch.paths[0], scratch.paths[1], g, lo, hi);
  } catch (const Error& e) {  // the messages name the output, not the small files
    throw Error(e.code(), replaced(replaced(e.what(), scratch.paths[0], path), scratch.paths[1], path));
  }
}

// The driver that writes `path` as `driverName`; throws Error (WriteFailed)
// when GDAL has none that writes files.
GDALDriver& writerFor(const std::string& driverName, const std::string& path) {
  registerOnce();
  CPLErrorReset();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  if (!canCreate(driver)) throw Error(ErrorCode::WriteFailed, path + ": GDAL cannot write " + driverName + " files");
  return *driver;
}

// Writes `src`, described as g, at `path` with the driver; a netCDF file is
// then given what its driver cannot write (finishNetcdf).
void writeDescribed(GDALDriver& driver, const std::string& driverName, GDALDataset& src, const std::string& path,
                    const Grid& g, double lo, double hi) {
  if (driverName == "netCDF") holdRoom(src, g);
  writeCopy(driver, driverName, src, path);
  if (driverName == "netCDF") finishNetcdf(path, g, lo, hi);
}

}  // namespace

void writeWithGdal(Grid& g, const std::string& path, const std::string& driverName) {
  GDALDriver& driver = writerFor(driverName, path);
  const double nodata = g.nodata ? *g.nodata : static_cast<double>(kSurferBlank);
  const Scan scan = blankOut(g, static_cast<float>(nodata));
  const bool blanks = scan.blanks > 0;
  const double lo = scan.lo, hi = scan.hi;
  const Described d{&g, driverName, nodata, g.nodata || blanks};
  if (driverName == "netCDF" && writeNetcdfDirect(d, driver, path, lo, hi)) return;
  flipRows(g);

  // The grid in memory as a GDAL dataset without a copy, then written by the
  // driver in one go.
  const GDALDatasetUniquePtr src = inMemory(d, g.cols, g.rows, g.z.data(), path);
  writeDescribed(driver, driverName, *src, path, g, lo, hi);
}

void describeForGdal(GDALDataset& ds, const Grid& g, const std::string& driver) { describe(ds, g, driver); }

void georeferenceForGdal(GDALDataset& ds, const Grid& g) {
  double gt[6] = {g.xlo - 0.5 * g.dx, g.dx, 0, g.yhi() + 0.5 * g.dy, 0, -g.dy};
  ds.SetGeoTransform(gt);
  if (!g.projection.empty()) ds.SetProjection(g.projection.c_str());
}

void copyWithGdal(const std::string& from, const std::string& path, const std::string& driverName, const Grid& header,
                  double lo, double hi) {
  GDALDriver& driver = writerFor(driverName, path);
  GDALDatasetUniquePtr src(GDALDataset::Open(from.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!src) throw Error(ErrorCode::WriteFailed, path + ": " + lastError());
  describe(*src, header, driverName);
  writeDescribed(driver, driverName, *src, path, header, lo, hi);
}

std::string gdalDriverForExtension(const std::string& extension) {
  registerOnce();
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
  registerOnce();
  return canCreate(GetGDALDriverManager()->GetDriverByName(name.c_str()));
}

}  // namespace brackwen
