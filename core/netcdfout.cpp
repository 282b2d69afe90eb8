#include "core/netcdfout.h"

#include <fcntl.h>
#include <netcdf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "brackwen/error.h"
#include "core/handle.h"
#include "files/fd.h"

namespace brackwen {

namespace {

using NetcdfId = Handle<int, nc_close>;
using bw::files::Fd;

// The size of the blocks libnetcdf writes through: the values go out in a
// few large writes.
constexpr std::size_t kBlock = std::size_t{4} << 20;

// The creation mode of a file of the same format as `id`, or -1 for a
// format that is not classic.
int createMode(int id) {
  int format = 0;
  if (nc_inq_format(id, &format) != NC_NOERR) return -1;
  switch (format) {
    case NC_FORMAT_CLASSIC: return NC_CLOBBER;
    case NC_FORMAT_64BIT_OFFSET: return NC_CLOBBER | NC_64BIT_OFFSET;
    case NC_FORMAT_CDF5: return NC_CLOBBER | NC_64BIT_DATA;
    default: return -1;
  }
}

int copyAttributes(int from, int var, int to, int toVar, int count) {
  int st = NC_NOERR;
  for (int k = 0; k < count && st == NC_NOERR; ++k) {
    char name[NC_MAX_NAME + 1];
    st = nc_inq_attname(from, var, k, name);
    if (st == NC_NOERR) st = nc_copy_att(from, var, name, to, toVar);
  }
  return st;
}

// The shape of the files GDAL wrote: the grid's variable and its two
// dimensions, and that the tall file lists the same variables.
struct Shape {
  int dims = 0, vars = 0, globals = 0;
  int z = -1, y = -1, x = -1;
};

bool plain(int wide, int tall, const std::string& variable, Shape& s) {
  int unlimited = -1;
  if (nc_inq(wide, &s.dims, &s.vars, &s.globals, &unlimited) != NC_NOERR || unlimited != -1) return false;
  int dims = 0, vars = 0;
  if (nc_inq(tall, &dims, &vars, nullptr, &unlimited) != NC_NOERR || dims != s.dims || vars != s.vars) return false;
  if (nc_inq_varid(wide, variable.c_str(), &s.z) != NC_NOERR) return false;
  nc_type type = 0;
  int rank = 0, ids[NC_MAX_VAR_DIMS];
  if (nc_inq_var(wide, s.z, nullptr, &type, &rank, ids, nullptr) != NC_NOERR || type != NC_FLOAT || rank != 2)
    return false;
  s.y = ids[0];
  s.x = ids[1];
  if (s.z != s.vars - 1) return false;  // its values end the file
  for (int v = 0; v < s.vars; ++v) {
    char a[NC_MAX_NAME + 1], b[NC_MAX_NAME + 1];
    if (nc_inq_varname(wide, v, a) != NC_NOERR || nc_inq_varname(tall, v, b) != NC_NOERR || std::strcmp(a, b) != 0)
      return false;
    if (v == s.z) continue;
    // Every other variable lies along one axis at most.
    if (nc_inq_varndims(wide, v, &rank) != NC_NOERR || rank > 1) return false;
  }
  return true;
}

// The dimensions, variables and attributes of `wide` defined in `out`, the
// dimensions of the grid's rows and columns as long as g's.
int defineLike(int wide, const Shape& s, const Grid& g, int out) {
  int st = NC_NOERR;
  for (int d = 0; d < s.dims && st == NC_NOERR; ++d) {
    char name[NC_MAX_NAME + 1];
    std::size_t length = 0;
    int id = -1;
    st = nc_inq_dim(wide, d, name, &length);
    if (d == s.y) length = static_cast<std::size_t>(g.rows);
    if (d == s.x) length = static_cast<std::size_t>(g.cols);
    if (st == NC_NOERR) st = nc_def_dim(out, name, length, &id);
    if (st == NC_NOERR && id != d) st = NC_EBADDIM;
  }
  for (int v = 0; v < s.vars && st == NC_NOERR; ++v) {
    char name[NC_MAX_NAME + 1];
    nc_type type = 0;
    int rank = 0, ids[NC_MAX_VAR_DIMS], atts = 0, id = -1;
    st = nc_inq_var(wide, v, name, &type, &rank, ids, &atts);
    if (st == NC_NOERR) st = nc_def_var(out, name, type, rank, ids, &id);
    if (st == NC_NOERR && id != v) st = NC_EBADID;
    if (st == NC_NOERR) st = copyAttributes(wide, v, out, id, atts);
  }
  if (st == NC_NOERR) st = copyAttributes(wide, NC_GLOBAL, out, NC_GLOBAL, s.globals);
  return st;
}

// The values of every variable but the grid's, from the file that holds
// them whole: `tall` for those along the rows, `wide` for the rest.
int copyAxes(int wide, int tall, const Shape& s, int out) {
  int st = NC_NOERR;
  for (int v = 0; v < s.vars && st == NC_NOERR; ++v) {
    if (v == s.z) continue;
    int rank = 0, dim = -1;
    nc_type type = 0;
    st = nc_inq_var(wide, v, nullptr, &type, &rank, &dim, nullptr);
    const int from = rank == 1 && dim == s.y ? tall : wide;
    std::size_t count = 1, size = 0;
    if (st == NC_NOERR && rank == 1) st = nc_inq_dimlen(from, dim, &count);
    if (st == NC_NOERR) st = nc_inq_type(from, type, nullptr, &size);
    std::vector<unsigned char> values(count * size);
    if (st == NC_NOERR) st = nc_get_var(from, v, values.data());
    if (st == NC_NOERR) st = nc_put_var(out, v, values.data());
  }
  return st;
}

// A 4-byte real as the file holds it: big-endian.
std::uint32_t stored(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  if constexpr (std::endian::native == std::endian::big) return bits;
  return __builtin_bswap32(bits);
}

// Where the grid's values begin in the closed file at `path`, whose last
// variable is the grid's, so that its values end the file: its first value
// (put there by libnetcdf, as the last one) is where it is looked for. -1
// when it is not.
long long valuesAt(const std::string& path, const Grid& g) {
  const Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!f.ok() || ::fstat(f.get(), &st) != 0) return -1;
  const auto bytes = static_cast<long long>(g.size()) * 4;
  const long long at = static_cast<long long>(st.st_size) - bytes;
  std::uint32_t first = 0;
  if (at < 0 || ::pread(f.get(), &first, sizeof first, at) != static_cast<ssize_t>(sizeof first)) return -1;
  return first == stored(g.z.front()) ? at : -1;
}

// The grid's values written at `at` of the file, big-endian, a block at a
// time; the system is asked to start writing each block to the disk while
// the next is made, so that the flush of the whole file that follows has
// little left to wait for. False when a write fails (errno tells why).
bool writeValues(const std::string& path, long long at, const Grid& g) {
  Fd f(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!f.ok()) return false;
  constexpr std::size_t kValues = kBlock / 4;
  std::vector<std::uint32_t> buffer(std::min(kValues, g.size()));
  for (std::size_t k = 0; k < g.size(); k += kValues) {
    const std::size_t n = std::min(kValues, g.size() - k);
    std::transform(g.z.begin() + static_cast<std::ptrdiff_t>(k), g.z.begin() + static_cast<std::ptrdiff_t>(k + n),
                   buffer.begin(), stored);
    const auto offset = static_cast<off_t>(at + static_cast<long long>(k) * 4);
    const auto* bytes = reinterpret_cast<const char*>(buffer.data());
    for (std::size_t done = 0; done < n * 4;) {
      const ssize_t w = ::pwrite(f.get(), bytes + done, n * 4 - done, offset + static_cast<off_t>(done));
      if (w <= 0) return false;
      done += static_cast<std::size_t>(w);
    }
    ::sync_file_range(f.get(), offset, static_cast<off_t>(n * 4), SYNC_FILE_RANGE_WRITE);
  }
  return f.close() == 0;
}

}  // namespace

int finishNetcdfHeader(int id, const Grid& g, double lo, double hi, const char* room) {
  const std::string variable = netcdfVariableOf(g);
  int var = 0;
  int status = nc_inq_varid(id, variable.c_str(), &var);
  if (status == NC_NOERR && nc_inq_attid(id, var, room, nullptr) == NC_NOERR) status = nc_del_att(id, var, room);
  if (status == NC_NOERR && lo <= hi) {
    const double range[2] = {lo, hi};
    status = nc_put_att_double(id, var, "actual_range", NC_DOUBLE, 2, range);
  }
  struct Axis {
    const char *from, *to, *name;
  };
  const bool cartesian = g.crs != CrsKind::Geographic;
  for (const Axis& a : {Axis{"lon", "x", "projection_x_coordinate"}, Axis{"lat", "y", "projection_y_coordinate"}}) {
    int dim = 0, axis = 0;
    if (!cartesian || status != NC_NOERR || nc_inq_dimid(id, a.from, &dim) != NC_NOERR) continue;
    status = nc_rename_dim(id, dim, a.to);
    if (status == NC_NOERR && nc_inq_varid(id, a.from, &axis) == NC_NOERR) {
      status = nc_rename_var(id, axis, a.to);
      const std::string longName = std::string(a.to) + " coordinate";
      if (status == NC_NOERR) status = nc_put_att_text(id, axis, "standard_name", std::strlen(a.name), a.name);
      if (status == NC_NOERR) status = nc_put_att_text(id, axis, "long_name", longName.size(), longName.c_str());
      if (status == NC_NOERR) {
        if (g.coordinateUnit.empty()) {
          nc_del_att(id, axis, "units");
        } else {
          status = nc_put_att_text(id, axis, "units", g.coordinateUnit.size(), g.coordinateUnit.c_str());
        }
      }
    }
  }
  return status;
}

bool writeNetcdfLike(const std::string& path, const std::string& wide, const std::string& tall, const Grid& g,
                     double lo, double hi) {
  auto fail = [&path](int status) {
    return Error(ErrorCode::WriteFailed, path + ": cannot write the netCDF file: " + nc_strerror(status));
  };
  NetcdfId a, b, out;
  if (const int st = nc_open(wide.c_str(), NC_NOWRITE, a.out()); st != NC_NOERR) throw fail(st);
  if (const int st = nc_open(tall.c_str(), NC_NOWRITE, b.out()); st != NC_NOERR) throw fail(st);
  Shape s;
  const int mode = createMode(*a);
  if (mode < 0 || !plain(*a, *b, netcdfVariableOf(g), s)) return false;
  std::size_t block = kBlock;
  if (const int st = nc__create(path.c_str(), mode, 0, &block, out.out()); st != NC_NOERR) throw fail(st);
  int st = defineLike(*a, s, g, *out);
  if (st == NC_NOERR) st = finishNetcdfHeader(*out, g, lo, hi, "");
  int fill = 0;
  if (st == NC_NOERR) st = nc_set_fill(*out, NC_NOFILL, &fill);
  if (st == NC_NOERR) st = nc_enddef(*out);
  if (st == NC_NOERR) st = copyAxes(*a, *b, s, *out);
  // The last value and the first, which then end the file and tell where
  // the values lie, for them all to be written in large blocks.
  const std::size_t last[2] = {static_cast<std::size_t>(g.rows) - 1, static_cast<std::size_t>(g.cols) - 1};
  const std::size_t first[2] = {0, 0};
  if (st == NC_NOERR) st = nc_put_var1_float(*out, s.z, last, &g.z.back());
  if (st == NC_NOERR) st = nc_put_var1_float(*out, s.z, first, &g.z.front());
  const int closing = out.close();
  if (st != NC_NOERR) throw fail(st);
  if (closing != NC_NOERR) throw fail(closing);
  const long long at = valuesAt(path, g);
  if (at < 0)
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the netCDF file: its values are not where they belong");
  if (!writeValues(path, at, g))
    throw Error(ErrorCode::WriteFailed, path + ": cannot write the netCDF file: " + std::strerror(errno));
  return true;
}

}  // namespace brackwen
