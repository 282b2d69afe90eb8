// The netCDF-4 chunk reader against GDAL's read of the same grid: each
// case is written twice, once chunked and compressed as the case says and
// once contiguous, which only GDAL reads; the two reads must agree bit for
// bit, and the chunk reader must take just the files it is meant to.
#include <gtest/gtest.h>
#include <hdf5.h>
#include <netcdf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "core/netcdfchunks.h"
#include "tests/support/session.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;

// A grid variable z(y, x) of a netCDF-4 file, and how it is stored.
struct Case {
  const char* name;
  int rows, cols;
  std::size_t chunkRows, chunkCols;
  // From here on the fields have defaults, so an entry of kCases stops after the last one it
  // changes. Entries are filled by position: a field put in between would shift the values that
  // follow it.
  bool shuffle = true;
  int deflate = 3;
  bool yDown = false;  // the Y axis runs north to south
  nc_type type = NC_FLOAT;
  std::optional<double> fill = std::nullopt;  // _FillValue
  bool packed = false;                        // scale_factor and add_offset
  bool unwritten = false;                     // the first chunk never written
  bool third = false;                         // z(t, y, x) with one t
  bool fletcher = false;                      // a checksum filter besides
  bool chunked = true;                        // the chunk reader takes the file
};

// A function of its own because ASSERT_EQ needs one that returns void. It leaves only this
// function: write goes on to its next call, with the test marked as failed.
void check(int status, const char* what) { ASSERT_EQ(status, NC_NOERR) << what << ": " << nc_strerror(status); }

// A value for node (r, c): fractions, the fill value and a NaN among them.
double valueAt(const Case& k, int r, int c) {
  // Asked first, so that integers get fill nodes too: (0, 0), (0, 23) and (3, 2), where 3 * 7 + 2
  // = 23, are among them.
  if (k.fill && (r * 7 + c) % 23 == 0) return *k.fill;
  // Whole numbers from -30000 to 29999 fit two bytes and never meet the fill value -32768; node
  // (1, 2) gives 131 + 34 - 30000 = -29835. Integers return here, before the NaN they could not
  // hold.
  if (k.type == NC_SHORT) return ((r * 131 + c * 17) % 60000) - 30000;
  if (r == 1 && c == 2) return std::numeric_limits<double>::quiet_NaN();
  return std::sin(r * 0.37) * 1000 + c * 0.125 + 1e-3 * r;
}

// Writes the case at `path`, chunked as it says or contiguous.
void write(const Case& k, const std::string& path, bool chunked) {
  int nc = 0, dims[3] = {0, 0, 0}, y = 0, x = 0, z = 0;
  check(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &nc), "create");
  // Where y stands in dims: 1 behind t, else 0. It also makes z three-dimensional or
  // two-dimensional below.
  const int spatial = k.third ? 1 : 0;
  if (k.third) check(nc_def_dim(nc, "t", 1, &dims[0]), "t");
  check(nc_def_dim(nc, "y", static_cast<std::size_t>(k.rows), &dims[spatial]), "y");
  check(nc_def_dim(nc, "x", static_cast<std::size_t>(k.cols), &dims[spatial + 1]), "x");
  check(nc_def_var(nc, "y", NC_DOUBLE, 1, &dims[spatial], &y), "y var");
  check(nc_def_var(nc, "x", NC_DOUBLE, 1, &dims[spatial + 1], &x), "x var");
  check(nc_def_var(nc, "z", k.type, spatial + 2, dims, &z), "z var");
  check(nc_put_att_text(nc, y, "axis", 1, "Y"), "y axis");
  check(nc_put_att_text(nc, x, "axis", 1, "X"), "x axis");
  if (chunked) {
    // The list starts with the size along t; without that dimension sizes + 1 passes only the rows
    // and columns.
    const std::size_t sizes[3] = {1, k.chunkRows, k.chunkCols};
    check(nc_def_var_chunking(nc, z, NC_CHUNKED, k.third ? sizes : sizes + 1), "chunking");
    // Shuffle and deflate are switched separately, so level 0 with shuffle on stores shuffled but
    // uncompressed chunks. HDF5 applies filters to chunked storage only, which is why the
    // contiguous copy has none.
    if (k.deflate > 0 || k.shuffle) check(nc_def_var_deflate(nc, z, k.shuffle, k.deflate > 0, k.deflate), "deflate");
    if (k.fletcher) check(nc_def_var_fletcher32(nc, z, NC_FLETCHER32), "fletcher32");
  } else {
    check(nc_def_var_chunking(nc, z, NC_CONTIGUOUS, nullptr), "contiguous");
  }
  // netCDF-4 wants _FillValue in the variable's own type and before any data are written, hence
  // the two branches ahead of nc_enddef.
  if (k.fill) {
    if (k.type == NC_SHORT) {
      const short f = static_cast<short>(*k.fill);
      check(nc_put_att_short(nc, z, "_FillValue", NC_SHORT, 1, &f), "fill");
    } else {
      const float f = static_cast<float>(*k.fill);
      check(nc_put_att_float(nc, z, "_FillValue", NC_FLOAT, 1, &f), "fill");
    }
  }
  if (k.packed) {
    // The library does not apply these on writing: valueAt gives the stored integers, and a reader
    // has to unpack them. A stored -29835 stands for -29835 * 0.25 + 1000.5 = -6458.25, which a
    // float holds exactly.
    const double scale = 0.25, offset = 1000.5;
    check(nc_put_att_double(nc, z, "scale_factor", NC_DOUBLE, 1, &scale), "scale");
    check(nc_put_att_double(nc, z, "add_offset", NC_DOUBLE, 1, &offset), "offset");
  }
  check(nc_enddef(nc), "enddef");
  std::vector<double> ys(static_cast<std::size_t>(k.rows)), xs(static_cast<std::size_t>(k.cols));
  // Only the coordinates tell the direction: 40 rows run from 500 down to 110 or from 0 up to 390,
  // while row r of the file gets the same values either way.
  for (int r = 0; r < k.rows; ++r) ys[static_cast<std::size_t>(r)] = k.yDown ? 500 - 10.0 * r : 10.0 * r;
  for (int c = 0; c < k.cols; ++c) xs[static_cast<std::size_t>(c)] = 20.0 * c;
  check(nc_put_var_double(nc, y, ys.data()), "y values");
  check(nc_put_var_double(nc, x, xs.data()), "x values");
  std::vector<double> values(static_cast<std::size_t>(k.rows) * k.cols);
  for (int r = 0; r < k.rows; ++r)
    for (int c = 0; c < k.cols; ++c) values[static_cast<std::size_t>(r) * k.cols + c] = valueAt(k, r, c);
  // Rows of the first chunk only beyond its columns when it stays unwritten.
  const std::size_t skipRows = k.unwritten ? k.chunkRows : 0;
  for (std::size_t r = 0; r < static_cast<std::size_t>(k.rows); ++r) {
    // With 16 x 16 chunks and 50 columns, rows 0 to 15 are written from column 16 on, 34 values
    // each, and later rows in full. One value written inside the first chunk would make the
    // library store it. The contiguous copy skips the same nodes, so both files lack the same
    // data.
    const std::size_t from = r < skipRows ? k.chunkCols : 0;
    const std::size_t start[3] = {0, r, from}, count[3] = {1, 1, k.cols - from};
    const std::size_t* s = k.third ? start : start + 1;
    const std::size_t* n = k.third ? count : count + 1;
    check(nc_put_vara_double(nc, z, s, n, &values[r * k.cols + from]), "z values");
  }
  // Closing flushes the data to disk, so it has to come before a reader opens the file.
  check(nc_close(nc), "close");
}

// The last three entries set chunked to false: the chunk reader must decline them, yet readGrid
// must still read them rightly. In "edge chunks in part" 37 = 2 * 16 + 5 and 53 = 2 * 20 + 13, so
// the last chunks hold only 5 rows or 13 columns of the grid.
const Case kCases[] = {
    {"shuffle and deflate", 40, 50, 16, 16},
    {"deflate only", 40, 50, 16, 16, false},
    {"shuffle only", 33, 20, 8, 8, true, 0},
    {"y from north to south", 40, 50, 16, 16, true, 3, true},
    {"edge chunks in part", 37, 53, 16, 20},
    {"one chunk, the whole grid", 10, 12, 10, 12},
    {"rows as chunks", 30, 41, 1, 41, true, 1, true},
    {"a fill value", 40, 50, 16, 16, true, 3, false, NC_FLOAT, -99.0},
    {"a chunk never written", 40, 50, 16, 16, true, 3, false, NC_FLOAT, -99.0, false, true},
    {"no fill value, a chunk never written", 40, 50, 16, 16, true, 3, false, NC_FLOAT, std::nullopt, false, true},
    {"packed 2-byte integers", 40, 50, 16, 16, true, 3, false, NC_SHORT, -32768.0, true},
    {"2-byte integers", 40, 50, 16, 16, true, 3, true, NC_SHORT, -32768.0},
    {"a third dimension", 40, 50, 16, 16, true, 3, false, NC_FLOAT, std::nullopt, false, false, true, false, false},
    {"a checksum", 40, 50, 16, 16, true, 3, false, NC_FLOAT, std::nullopt, false, false, false, true, false},
    {"8-byte reals", 40, 50, 16, 16, true, 3, false, NC_DOUBLE, std::nullopt, false, false, false, false, false},
};

bool sameBits(const Grid& a, const Grid& b) {
  // The sizes come first, as memcmp reads the same number of bytes from both. Bits are compared
  // because a NaN never equals itself under ==. Coordinates are not compared.
  return a.rows == b.rows && a.cols == b.cols && a.z.size() == b.z.size() &&
         std::memcmp(a.z.data(), b.z.data(), a.z.size() * sizeof(float)) == 0;
}

// The chunk reader's read of a window, as GDAL's reader asks for it.
std::optional<Grid> chunkRead(const std::string& path, const Grid& header, int row, int col, int rows, int cols,
                              int threads) {
  brackwen::ChunkedRead what;
  what.path = path;
  what.variable = header.variable.empty() ? "z" : header.variable;
  what.rows = header.rows;
  what.cols = header.cols;
  // The top edge lies half a row above yhi(), and the step is negative since y falls from row to
  // row: yhi() 390 and dy 10 give 395 and -10.
  what.top = header.yhi() + 0.5 * header.dy;
  what.rowStep = -header.dy;
  what.row = row;
  what.col = col;
  Grid window = header;
  window.rows = rows;
  window.cols = cols;
  window.z.assign(window.size(), 0);
  // A file of a kind the reader does not take and a chunk it cannot decode both come back as no
  // grid; the tests tell them apart by the file they pass.
  if (!brackwen::readNetcdfChunks(what, brackwen::NodeValues(header.nodata, header.packing), threads, window))
    return std::nullopt;
  return window;
}

TEST(NetcdfChunks, ReadsAsGdalDoes) {
  testing::TempDir dir;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    const std::string chunked = dir.file("chunked.nc"), contiguous = dir.file("contiguous.nc");
    write(k, chunked, true);
    write(k, contiguous, false);
    // Serves twice: as the expected values, and as the header that tells chunkRead the size,
    // nodata value and packing.
    const Grid gdal = brackwen::readGrid(contiguous);
    EXPECT_TRUE(sameBits(brackwen::readGrid(chunked), gdal));
    for (const int threads : {1, 3}) {
      const std::optional<Grid> ours = chunkRead(chunked, gdal, 0, 0, gdal.rows, gdal.cols, threads);
      // Fails both ways: when a file meant for the chunk reader is declined, and when one it
      // should leave alone is taken.
      EXPECT_EQ(ours.has_value(), k.chunked) << threads << " threads";
      if (ours) {
        EXPECT_TRUE(sameBits(*ours, gdal)) << threads << " threads";
      }
    }
  }
}

TEST(NetcdfChunks, ReadsWindowsAsGdalDoes) {
  testing::TempDir dir;
  struct Window {
    int row, col, rows, cols;
  };
  // The whole grid, a piece smaller than a chunk, the far corner, a small window and the last node
  // alone. With y down, rows 15 to 17 cross the chunk border at row 16.
  const Window windows[] = {{0, 0, 37, 53}, {0, 0, 5, 7}, {30, 40, 7, 13}, {15, 15, 3, 3}, {36, 52, 1, 1}};
  for (const bool yDown : {false, true}) {
    Case k{"windows", 37, 53, 16, 20};
    k.yDown = yDown;
    write(k, dir.file("chunked.nc"), true);
    write(k, dir.file("contiguous.nc"), false);
    const Grid header = brackwen::readGridHeader(dir.file("contiguous.nc"));
    for (const Window& w : windows) {
      SCOPED_TRACE(::testing::Message() << (yDown ? "y down" : "y up") << ", window at " << w.row << ", " << w.col
                                        << " of " << w.rows << " x " << w.cols);
      const Grid gdal = brackwen::readGridWindow(dir.file("contiguous.nc"), w.row, w.col, w.rows, w.cols);
      EXPECT_TRUE(sameBits(brackwen::readGridWindow(dir.file("chunked.nc"), w.row, w.col, w.rows, w.cols), gdal));
      const std::optional<Grid> ours = chunkRead(dir.file("chunked.nc"), header, w.row, w.col, w.rows, w.cols, 2);
      ASSERT_TRUE(ours.has_value());
      EXPECT_TRUE(sameBits(*ours, gdal));
    }
  }
}

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The files GMT and GDAL write: each read as GDAL reads a contiguous copy
// that GDAL makes of it. (GMT writes small grids as classic netCDF, larger
// ones as netCDF-4 in chunks.)
TEST(NetcdfChunks, ReadsFilesOfGmtAndGdalAsGdalDoes) {
  if (!have("gmt") || !have("gdal_translate")) GTEST_SKIP() << "needs gmt and gdal_translate (scripts/setup.sh test)";
  testing::TempDir dir;
  // 300 x 200 nodes of 1000 sin(0.013 x y); "0 NAN" turns zeros into NaN, so the column x = 0 and
  // the row y = 0 are blank. Each peer appends its file name after the equals sign.
  const std::string grid = "gmt grdmath -R0/299/0/199 -I1 X Y MUL 0.013 MUL SIN 1000 MUL 0 NAN = ";
  struct Peer {
    const char* name;
    std::string make;  // writes peer.nc
  };
  const Peer peers[] = {
      {"GMT's reals", grid + "peer.nc"},
      {"GMT's packed integers", grid + "peer.nc=ns+s0.5+o10"},
      {"GDAL's netCDF-4, deflated", grid + "gmt.nc && gdal_translate -q -of netCDF -co FORMAT=NC4 -co COMPRESS=DEFLATE "
                                           "gmt.nc peer.nc"},
  };
  for (const Peer& p : peers) {
    SCOPED_TRACE(p.name);
    // The old files go first and && stops at the first failure, so a peer is never compared with
    // files left by the one before.
    const std::string command = "cd '" + dir.path() + "' && rm -f peer.nc twin.nc && " + p.make +
                                " && gdal_translate -q -of netCDF -co FORMAT=NC4 -co CHUNKING=NO peer.nc twin.nc";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Grid gdal = brackwen::readGrid(dir.file("twin.nc"));
    EXPECT_TRUE(sameBits(brackwen::readGrid(dir.file("peer.nc")), gdal));
    // Taken from peer.nc, not the twin: the variable name and packing must be those of the file
    // the chunk reader opens.
    const Grid header = brackwen::readGridHeader(dir.file("peer.nc"));
    const std::optional<Grid> ours = chunkRead(dir.file("peer.nc"), header, 0, 0, header.rows, header.cols, 4);
    ASSERT_TRUE(ours.has_value());
    EXPECT_TRUE(sameBits(*ours, gdal));
  }
}

// Where chunk (0, 0) of z lies in the file.
std::pair<haddr_t, hsize_t> firstChunk(const std::string& path) {
  const hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  const hid_t z = H5Dopen2(file, "z", H5P_DEFAULT);
  const hsize_t offset[2] = {0, 0};
  unsigned mask = 0;
  // Stays undefined if the lookup finds no stored chunk, which the caller checks before using it
  // as a file position.
  haddr_t at = HADDR_UNDEF;
  hsize_t bytes = 0;
  H5Dget_chunk_info_by_coord(z, offset, &mask, &at, &bytes);
  H5Dclose(z);
  H5Fclose(file);
  return {at, bytes};
}

TEST(NetcdfChunks, DamagedChunksAreRefused) {
  testing::TempDir dir;
  // The defaults give shuffle and deflate without a checksum filter, so overwritten bytes must
  // show up in decompression.
  const Case k{"damaged", 40, 50, 16, 16};
  struct Damage {
    const char* name;
    bool truncate;  // else bytes in the middle of the first chunk overwritten
  };
  for (const Damage& d : {Damage{"overwritten", false}, Damage{"truncated", true}}) {
    SCOPED_TRACE(d.name);
    const std::string path = dir.file("damaged.nc");
    write(k, path, true);
    // Read while the file is still whole, since chunkRead needs the header after the damage.
    const Grid header = brackwen::readGridHeader(path);
    const auto [at, bytes] = firstChunk(path);
    ASSERT_NE(at, HADDR_UNDEF);
    if (d.truncate) {
      std::filesystem::resize_file(path, at + bytes / 2);
    } else {
      // Opened for reading as well as writing, because out alone would empty the file. For a chunk
      // of 900 bytes, bytes 300 to 599 are overwritten and the file keeps its length.
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(at + bytes / 3));
      const std::string junk(bytes / 3, '\x5a');
      f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    EXPECT_FALSE(chunkRead(path, header, 0, 0, header.rows, header.cols, 2).has_value());
    // A plain try rather than EXPECT_THROW, so that the error's code can be checked as well as its
    // type.
    try {
      brackwen::readGrid(path);
      ADD_FAILURE() << "a damaged file was read";
    } catch (const brackwen::Error& e) {
      EXPECT_EQ(e.code(), brackwen::ErrorCode::ReadFailed) << e.what();
    }
  }
}

}  // namespace
}  // namespace bw::wbtest
