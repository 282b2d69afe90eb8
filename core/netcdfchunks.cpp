#include "core/netcdfchunks.h"

#include <fcntl.h>
#include <hdf5.h>
#include <netcdf.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/handle.h"
#include "core/workspace.h"
#include "files/fd.h"

namespace brackwen {

namespace {

// Chunks bigger than this are left to HDF5.
constexpr std::size_t kLargestChunk = std::size_t{16} << 20;
// What the threads' buffers may hold together: each thread holds one chunk
// at a time, in up to four times its size.
constexpr std::size_t kScratchBytes = std::size_t{64} << 20;
// No more chunk records than this are gathered for one window.
constexpr std::size_t kMostChunks = std::size_t{1} << 20;

using bw::files::Fd;
using NetcdfId = Handle<int, nc_close>;
template <auto Close>
using Hdf5Id = Handle<hid_t, Close>;

std::string textAttribute(int nc, int var, const char* name) {
  std::size_t length = 0;
  nc_type type = NC_NAT;
  if (nc_inq_att(nc, var, name, &type, &length) != NC_NOERR || type != NC_CHAR || length > 256) return {};
  std::string text(length, '\0');
  if (nc_get_att_text(nc, var, name, text.data()) != NC_NOERR) return {};
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return text;
}

// Attributes by which the other reader changes values as it reads them: a
// valid range blanks what lies outside it, _Unsigned reads integers as
// unsigned, and a variable of longitudes is brought into -180..180.
bool changedWhenRead(int nc, int var, const std::string& name) {
  for (const char* attribute : {"valid_range", "valid_min", "valid_max", "_Unsigned"})
    if (nc_inq_attid(nc, var, attribute, nullptr) == NC_NOERR) return true;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return lower.rfind("lon", 0) == 0 || textAttribute(nc, var, "units").rfind("degree", 0) == 0 ||
         textAttribute(nc, var, "standard_name").find("longitude") != std::string::npos;
}

// Whether the file's first row is the northern one, from the variable's
// axis of Y (its first dimension's coordinate variable); nothing when the
// file does not say so plainly or disagrees with the other reader.
std::optional<bool> northFirstOf(int nc, int var, const ChunkedRead& what) {
  int dims = 0, dim[2] = {0, 0};
  if (nc_inq_varndims(nc, var, &dims) != NC_NOERR || dims != 2 || nc_inq_vardimid(nc, var, dim) != NC_NOERR)
    return std::nullopt;
  std::size_t rows = 0, cols = 0;
  if (nc_inq_dimlen(nc, dim[0], &rows) != NC_NOERR || nc_inq_dimlen(nc, dim[1], &cols) != NC_NOERR ||
      rows != static_cast<std::size_t>(what.rows) || cols != static_cast<std::size_t>(what.cols))
    return std::nullopt;
  char axisName[NC_MAX_NAME + 1] = {};
  int axis = 0, axisDims = 0, axisDim = 0;
  if (nc_inq_dimname(nc, dim[0], axisName) != NC_NOERR || nc_inq_varid(nc, axisName, &axis) != NC_NOERR ||
      nc_inq_varndims(nc, axis, &axisDims) != NC_NOERR || axisDims != 1 ||
      nc_inq_vardimid(nc, axis, &axisDim) != NC_NOERR || axisDim != dim[0])
    return std::nullopt;
  const std::size_t first = 0, last = rows - 1;
  double y0 = 0, y1 = 0;
  if (nc_get_var1_double(nc, axis, &first, &y0) != NC_NOERR || nc_get_var1_double(nc, axis, &last, &y1) != NC_NOERR ||
      !std::isfinite(y0) || !std::isfinite(y1) || y0 == y1)
    return std::nullopt;
  // The other reader puts the northern row first: its top edge lies half a
  // row beyond the largest Y.
  const double step = std::fabs(what.rowStep);
  if (!(what.rowStep < 0) || !(std::fabs(what.top - 0.5 * step - std::max(y0, y1)) <= 0.25 * step)) return std::nullopt;
  return y0 > y1;
}

enum class Stored { Int16, Int32, Float32, Float64 };

// How the variable's chunks are stored.
struct Layout {
  Stored type = Stored::Float32;
  std::size_t elementSize = 4;
  long chunkRows = 0, chunkCols = 0;
  std::vector<H5Z_filter_t> filters;  // in the order they were applied when writing
  std::vector<unsigned char> fill;    // the value of a chunk never written, if HDF5 gives one
  std::size_t chunkBytes() const { return static_cast<std::size_t>(chunkRows) * chunkCols * elementSize; }
};

std::optional<Stored> storedType(hid_t type, bool packed) {
  if (H5Tequal(type, H5T_STD_I16LE) > 0) return Stored::Int16;
  if (H5Tequal(type, H5T_STD_I32LE) > 0) return Stored::Int32;
  if (H5Tequal(type, H5T_IEEE_F32LE) > 0) return Stored::Float32;
  // 8-byte reals are taken only when packed, where the other reader keeps them.
  if (packed && H5Tequal(type, H5T_IEEE_F64LE) > 0) return Stored::Float64;
  return std::nullopt;
}

std::optional<Layout> layoutOf(hid_t dataset, const ChunkedRead& what, bool packed) {
  const Hdf5Id<H5Sclose> space(H5Dget_space(dataset));
  hsize_t dims[2] = {0, 0};
  if (!space.ok() || H5Sget_simple_extent_ndims(*space) != 2 || H5Sget_simple_extent_dims(*space, dims, nullptr) != 2 ||
      dims[0] != static_cast<hsize_t>(what.rows) || dims[1] != static_cast<hsize_t>(what.cols))
    return std::nullopt;
  Layout l;
  const Hdf5Id<H5Tclose> type(H5Dget_type(dataset));
  const std::optional<Stored> stored = type.ok() ? storedType(*type, packed) : std::nullopt;
  if (!stored) return std::nullopt;
  l.type = *stored;
  l.elementSize = H5Tget_size(*type);

  const Hdf5Id<H5Pclose> create(H5Dget_create_plist(dataset));
  hsize_t chunk[2] = {0, 0};
  unsigned options = 0;
  if (!create.ok() || H5Pget_layout(*create) != H5D_CHUNKED || H5Pget_chunk(*create, 2, chunk) != 2 ||
      H5Pget_chunk_opts(*create, &options) < 0 || options != 0 || chunk[0] < 1 || chunk[1] < 1 ||
      chunk[0] > kLargestChunk || chunk[1] > kLargestChunk / chunk[0] / l.elementSize)
    return std::nullopt;
  l.chunkRows = static_cast<long>(chunk[0]);
  l.chunkCols = static_cast<long>(chunk[1]);
  const int filters = H5Pget_nfilters(*create);
  if (filters < 0 || filters > 8) return std::nullopt;
  for (int k = 0; k < filters; ++k) {
    unsigned flags = 0, values[4] = {};
    std::size_t count = std::size(values);
    const H5Z_filter_t id =
        H5Pget_filter2(*create, static_cast<unsigned>(k), &flags, &count, values, 0, nullptr, nullptr);
    if (id != H5Z_FILTER_DEFLATE && id != H5Z_FILTER_SHUFFLE) return std::nullopt;
    if (id == H5Z_FILTER_SHUFFLE && count >= 1 && values[0] != l.elementSize) return std::nullopt;
    l.filters.push_back(id);
  }
  H5D_fill_time_t when = H5D_FILL_TIME_NEVER;
  H5D_fill_value_t status = H5D_FILL_VALUE_UNDEFINED;
  if (H5Pget_fill_time(*create, &when) >= 0 && H5Pfill_value_defined(*create, &status) >= 0 &&
      when != H5D_FILL_TIME_NEVER && status != H5D_FILL_VALUE_UNDEFINED) {
    l.fill.resize(l.elementSize);
    if (H5Pget_fill_value(*create, *type, l.fill.data()) < 0) l.fill.clear();
  }
  return l;
}

// A chunk of the window: its first row and column in the file, and where
// its bytes lie (none for a chunk never written).
struct Chunk {
  long row, col;
  std::uint64_t at = 0, bytes = 0;
  unsigned skipped = 0;  // bit k set: filter k was not applied to this chunk
  bool written = false;
};

// The file rows [first, end) that hold the window's rows.
struct Span {
  long first, end;
};

Span fileRows(const ChunkedRead& what, int windowRows, bool northFirst) {
  return northFirst ? Span{what.rows - what.row - windowRows, what.rows - what.row}
                    : Span{what.row, what.row + windowRows};
}

std::optional<std::vector<Chunk>> chunksOf(hid_t dataset, const Layout& l, Span rows, Span cols,
                                           std::uint64_t fileSize) {
  const long down = (rows.end - 1) / l.chunkRows - rows.first / l.chunkRows + 1;
  const long across = (cols.end - 1) / l.chunkCols - cols.first / l.chunkCols + 1;
  if (static_cast<std::size_t>(down) * static_cast<std::size_t>(across) > kMostChunks) return std::nullopt;
  std::vector<Chunk> chunks;
  chunks.reserve(static_cast<std::size_t>(down * across));
  // Deflate makes a stream at most a little longer than what it holds.
  const std::uint64_t longest = 2 * l.chunkBytes() + 4096;
  for (long r = rows.first / l.chunkRows * l.chunkRows; r < rows.end; r += l.chunkRows)
    for (long c = cols.first / l.chunkCols * l.chunkCols; c < cols.end; c += l.chunkCols) {
      Chunk k{r, c};
      hsize_t offset[2] = {static_cast<hsize_t>(r), static_cast<hsize_t>(c)};
      haddr_t at = HADDR_UNDEF;
      hsize_t bytes = 0;
      if (H5Dget_chunk_info_by_coord(dataset, offset, &k.skipped, &at, &bytes) < 0) return std::nullopt;
      k.written = at != HADDR_UNDEF;
      if (k.written) {
        if (bytes == 0 || bytes > longest || at > fileSize || bytes > fileSize - at) return std::nullopt;
        k.at = at;
        k.bytes = bytes;
      } else if (l.fill.empty()) {
        return std::nullopt;  // what HDF5 would give for it is not defined
      }
      chunks.push_back(k);
    }
  return chunks;
}

// The buffers of one thread.
struct Scratch {
  std::vector<unsigned char> stored, a, b;
};

bool readAt(int fd, unsigned char* to, std::size_t n, std::uint64_t at) {
  while (n > 0) {
    const ssize_t got = pread(fd, to, n, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got, at += static_cast<std::uint64_t>(got), n -= static_cast<std::size_t>(got);
  }
  return true;
}

// A zlib stream that inflates to exactly `size` bytes, and no more.
bool inflateExactly(const unsigned char* from, std::size_t n, unsigned char* to, std::size_t size) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<unsigned char*>(from);
  z.avail_in = static_cast<uInt>(n);
  z.next_out = to;
  z.avail_out = static_cast<uInt>(size);
  const int status = inflate(&z, Z_FINISH);
  const bool whole = status == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return whole;
}

// Byte k of every element stored together, as shuffle leaves them: each
// element gathered from its `size` runs of bytes.
template <std::size_t size>
void unshuffle(const unsigned char* from, std::size_t elements, unsigned char* to) {
  for (std::size_t e = 0; e < elements; ++e)
    for (std::size_t k = 0; k < size; ++k) to[e * size + k] = from[k * elements + e];
}

// For elements of the stored types: 2, 4 or 8 bytes.
void unshuffle(const unsigned char* from, std::size_t elements, std::size_t size, unsigned char* to) {
  if (size == 2) return unshuffle<2>(from, elements, to);
  if (size == 4) return unshuffle<4>(from, elements, to);
  unshuffle<8>(from, elements, to);
}

// The chunk's values as the file's elements, its filters undone in the
// reverse of their order; null when the chunk is damaged.
const unsigned char* unfiltered(const Chunk& k, int fd, const Layout& l, Scratch& s) {
  s.stored.resize(k.bytes);
  if (!readAt(fd, s.stored.data(), k.bytes, k.at)) return nullptr;
  const std::size_t size = l.chunkBytes();
  const unsigned char* now = s.stored.data();
  std::size_t bytes = k.bytes;
  for (std::size_t f = l.filters.size(); f-- > 0;) {
    if (k.skipped & (1u << f)) continue;
    std::vector<unsigned char>& next = now == s.a.data() ? s.b : s.a;
    next.resize(size);
    if (l.filters[f] == H5Z_FILTER_DEFLATE) {
      if (!inflateExactly(now, bytes, next.data(), size)) return nullptr;
    } else {
      if (bytes != size) return nullptr;
      unshuffle(now, size / l.elementSize, l.elementSize, next.data());
    }
    now = next.data();
    bytes = size;
  }
  return bytes == size ? now : nullptr;
}

// Where each of the chunk's elements goes in the window.
struct Placing {
  const ChunkedRead& what;
  const Layout& layout;
  Span rows;  // the window's rows in the file
  bool northFirst;
  Grid& window;
};

template <class T>
T element(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Writes the part of the chunk (elements from `raw`, or its one fill value
// when `step` is 0) that lies in the window.
template <class T>
void place(const Chunk& k, const unsigned char* raw, std::size_t step, const Placing& p, const NodeValues& values) {
  const long lastRow = std::min({k.row + p.layout.chunkRows, p.rows.end, static_cast<long>(p.what.rows)});
  const long firstCol = std::max(k.col, static_cast<long>(p.what.col));
  const long endCol = std::min(
      {k.col + p.layout.chunkCols, static_cast<long>(p.what.col) + p.window.cols, static_cast<long>(p.what.cols)});
  for (long r = std::max(k.row, p.rows.first); r < lastRow; ++r) {
    const long gridRow = p.northFirst ? p.what.rows - 1 - r : r;
    float* out = &p.window.z[static_cast<std::size_t>(gridRow - p.what.row) * p.window.cols];
    const unsigned char* in = raw + step * static_cast<std::size_t>((r - k.row) * p.layout.chunkCols);
    for (long c = firstCol; c < endCol; ++c) {
      const T v = element<T>(in + step * static_cast<std::size_t>(c - k.col));
      out[c - p.what.col] =
          values.packed() ? values.unpacked(static_cast<double>(v)) : values.plain(static_cast<float>(v));
    }
  }
}

void placeAny(const Chunk& k, const unsigned char* raw, std::size_t step, const Placing& p, const NodeValues& values) {
  switch (p.layout.type) {
    case Stored::Int16: return place<std::int16_t>(k, raw, step, p, values);
    case Stored::Int32: return place<std::int32_t>(k, raw, step, p, values);
    case Stored::Float32: return place<float>(k, raw, step, p, values);
    case Stored::Float64: return place<double>(k, raw, step, p, values);
  }
}

// Reads, inflates and places the chunks, several threads taking the next
// chunk in turn; false when one of them is damaged.
bool placeAll(const std::vector<Chunk>& chunks, int fd, const Placing& p, const NodeValues& values, int threads) {
  std::atomic<std::size_t> next = 0;
  std::atomic<bool> damaged = false;
  const auto fit = static_cast<long>(std::max<std::size_t>(1, kScratchBytes / (4 * p.layout.chunkBytes())));
  const long workers = std::clamp<long>(threads, 1, std::min(fit, static_cast<long>(chunks.size())));
  runEach(workers, [&](long) {
    try {
      Scratch s;
      for (std::size_t k; !damaged && (k = next++) < chunks.size();) {
        const Chunk& c = chunks[k];
        const unsigned char* raw = c.written ? unfiltered(c, fd, p.layout, s) : p.layout.fill.data();
        if (!raw) {
          damaged = true;
          break;
        }
        placeAny(c, raw, c.written ? p.layout.elementSize : 0, p, values);
      }
    } catch (const std::bad_alloc&) {
      damaged = true;
    }
  });
  return !damaged;
}

bool readChunks(const ChunkedRead& what, const NodeValues& values, int threads, Grid& window) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (window.rows < 1 || window.cols < 1 || window.z.size() != window.size()) return false;
  NetcdfId nc;
  int format = 0, var = 0;
  if (nc_open(what.path.c_str(), NC_NOWRITE, nc.out()) != NC_NOERR || nc_inq_format(*nc, &format) != NC_NOERR ||
      (format != NC_FORMAT_NETCDF4 && format != NC_FORMAT_NETCDF4_CLASSIC) ||
      what.variable.find('/') != std::string::npos || nc_inq_varid(*nc, what.variable.c_str(), &var) != NC_NOERR ||
      changedWhenRead(*nc, var, what.variable))
    return false;
  const std::optional<bool> northFirst = northFirstOf(*nc, var, what);
  if (!northFirst) return false;

  const Fd fd(open(what.path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd.ok() || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const Hdf5Id<H5Fclose> file(H5Fopen(what.path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT));
  if (!file.ok()) return false;
  const Hdf5Id<H5Pclose> creation(H5Fget_create_plist(*file));
  hsize_t userBlock = 1;
  if (!creation.ok() || H5Pget_userblock(*creation, &userBlock) < 0 || userBlock != 0) return false;
  const Hdf5Id<H5Dclose> dataset(H5Dopen2(*file, what.variable.c_str(), H5P_DEFAULT));
  if (!dataset.ok()) return false;
  const std::optional<Layout> layout = layoutOf(*dataset, what, values.packed());
  if (!layout) return false;
  const Span rows = fileRows(what, window.rows, *northFirst);
  const Span cols{what.col, what.col + window.cols};
  if (rows.first < 0 || rows.end > what.rows || cols.first < 0 || cols.end > what.cols) return false;
  const auto chunks = chunksOf(*dataset, *layout, rows, cols, static_cast<std::uint64_t>(st.st_size));
  if (!chunks) return false;
  return placeAll(*chunks, fd.get(), Placing{what, *layout, rows, *northFirst, window}, values, threads);
}

}  // namespace

bool readNetcdfChunks(const ChunkedRead& what, const NodeValues& values, int threads, Grid& window) noexcept {
  bool done = false;
  // HDF5 keeps quiet: a file it does not take is read another way.
  H5E_BEGIN_TRY {
    try {
      done = readChunks(what, values, threads, window);
    } catch (const std::exception&) {  // no memory for the chunks' records
      done = false;
    }
  }
  H5E_END_TRY;
  return done;
}

}  // namespace brackwen
