// Fuzz target: the compressed chunks of a netCDF-4 grid. A grid of 20 x 20
// values in chunks of 8 x 8 (those at the edges in part), shuffled and
// deflated, is written once; each input is laid over the bytes of its
// chunks (byte k of the input changes byte k of the chunks, all of them in
// the order they lie in the file), so that an empty input is the file as
// written and every input reaches the reader's inflate and un-shuffle. The
// file's own structures stay as written: HDF5's are HDF5's to fuzz. The grid
// is read whole or refused with an Error.
#include <hdf5.h>
#include <netcdf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/io.h"
#include "fuzz/scratch.h"

namespace {

constexpr int kSide = 20;
constexpr std::size_t kChunk = 8;

// The file as written, and where its chunks' bytes lie.
struct Original {
  std::string bytes;
  std::vector<std::pair<std::size_t, std::size_t>> chunks;  // offset and size
};

void must(bool ok) {
  if (!ok) std::abort();
}

void writeGrid(const std::string& path) {
  int nc = 0, dims[2] = {0, 0}, axes[2] = {0, 0}, z = 0;
  must(nc_create(path.c_str(), NC_CLOBBER | NC_NETCDF4, &nc) == NC_NOERR);
  for (int d = 0; d < 2; ++d) {
    const char* name = d == 0 ? "y" : "x";
    must(nc_def_dim(nc, name, kSide, &dims[d]) == NC_NOERR);
    must(nc_def_var(nc, name, NC_DOUBLE, 1, &dims[d], &axes[d]) == NC_NOERR);
    must(nc_put_att_text(nc, axes[d], "axis", 1, d == 0 ? "Y" : "X") == NC_NOERR);
  }
  must(nc_def_var(nc, "z", NC_FLOAT, 2, dims, &z) == NC_NOERR);
  const std::size_t chunks[2] = {kChunk, kChunk};
  must(nc_def_var_chunking(nc, z, NC_CHUNKED, chunks) == NC_NOERR);
  must(nc_def_var_deflate(nc, z, 1, 1, 3) == NC_NOERR);
  must(nc_enddef(nc) == NC_NOERR);
  std::vector<double> axis(kSide), values(kSide * kSide);
  for (int k = 0; k < kSide; ++k) axis[static_cast<std::size_t>(k)] = 10.0 * k;
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = std::sin(0.1 * static_cast<double>(k)) * 100;
  for (const int a : axes) must(nc_put_var_double(nc, a, axis.data()) == NC_NOERR);
  must(nc_put_var_double(nc, z, values.data()) == NC_NOERR);
  must(nc_close(nc) == NC_NOERR);
}

Original makeOriginal() {
  char folder[] = "/tmp/brackwen-fuzz-chunks-XXXXXX";
  must(mkdtemp(folder) != nullptr);
  const std::string path = std::string(folder) + "/grid.nc";
  writeGrid(path);
  Original o;
  const hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  const hid_t z = H5Dopen2(file, "z", H5P_DEFAULT);
  must(file >= 0 && z >= 0);
  for (hsize_t r = 0; r < kSide; r += kChunk)
    for (hsize_t c = 0; c < kSide; c += kChunk) {
      const hsize_t offset[2] = {r, c};
      unsigned mask = 0;
      haddr_t at = HADDR_UNDEF;
      hsize_t size = 0;
      must(H5Dget_chunk_info_by_coord(z, offset, &mask, &at, &size) >= 0 && at != HADDR_UNDEF);
      o.chunks.emplace_back(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
    }
  H5Dclose(z);
  H5Fclose(file);
  std::sort(o.chunks.begin(), o.chunks.end());
  std::ifstream in(path, std::ios::binary);
  o.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  unlink(path.c_str());
  rmdir(folder);
  return o;
}

// The scratch file by a name that GDAL reads as netCDF, which it tells by
// the extension: a link to it in a folder of its own, both removed at exit.
class NetcdfName {
 public:
  explicit NetcdfName(const std::string& target) {
    must(mkdtemp(folder_) != nullptr);
    path_ = std::string(folder_) + "/grid.nc";
    must(symlink(target.c_str(), path_.c_str()) == 0);
  }
  ~NetcdfName() {
    unlink(path_.c_str());
    rmdir(folder_);
  }
  NetcdfName(const NetcdfName&) = delete;
  NetcdfName& operator=(const NetcdfName&) = delete;
  const std::string& path() const { return path_; }

 private:
  char folder_[40] = "/tmp/brackwen-fuzz-name-XXXXXX";
  std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Original original = makeOriginal();
  std::string bytes = original.bytes;
  std::size_t k = 0;
  for (const auto& [at, length] : original.chunks)
    for (std::size_t b = 0; b < length && k < size; ++b) bytes[at + b] = static_cast<char>(bytes[at + b] ^ data[k++]);
  const std::string scratch = fuzzing::scratchFile(bytes.data(), bytes.size());
  static const NetcdfName name(scratch);  // the scratch file keeps its name
  try {
    const brackwen::Grid g = brackwen::readGrid(name.path());
    if (g.rows != kSide || g.cols != kSide || g.z.size() != g.size()) std::abort();
  } catch (const brackwen::Error&) {
    // refused, with its reason
  }
  return 0;
}
