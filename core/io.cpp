#include "brackwen/io.h"

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/dsaa.h"
#include "core/formats.h"
#include "core/gdalmodule.h"
#include "core/staged.h"

namespace brackwen {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return s;
}

// The Surfer formats by their own names, and the GDAL drivers that write them.
struct Named {
  const char* name;
  const char* driver;
};
constexpr Named kNamed[] = {
    {"dsaa", ""},
    {"dsbb", "GSBG"},
    {"dsrb", "GS7BG"},
};

// Extensions taken before GDAL is asked: .grd is Surfer's ASCII grid here.
struct ByExtension {
  const char* extension;
  const char* format;
};
constexpr ByExtension kExtensions[] = {
    {"grd", "dsaa"}, {"dat", "dsaa"}, {"tif", "GTiff"}, {"tiff", "GTiff"}, {"nc", "netCDF"},
};

}  // namespace

std::string outputFormat(const std::string& target, const std::string& name) {
  if (!name.empty()) {
    const std::string n = lower(name);
    for (const Named& f : kNamed)
      if (n == f.name) return f.name;
    if (gdal(ErrorCode::InvalidArgument).canWrite(name)) return name;
    throw Error(ErrorCode::InvalidArgument, "--format: '" + name +
                                                "' is not a format that can be written (dsaa, dsbb, dsrb, "
                                                "or a GDAL driver such as GTiff or netCDF)");
  }
  std::string ext = std::filesystem::path(target).extension().string();
  if (!ext.empty()) ext = lower(ext.substr(1));
  for (const ByExtension& e : kExtensions)
    if (ext == e.extension) return e.format;
  if (!ext.empty())
    if (std::string driver = gdal(ErrorCode::InvalidArgument).driverForExtension(ext); !driver.empty()) return driver;
  throw Error(ErrorCode::InvalidArgument, "cannot tell the output format from '" + target + "': give --format");
}

Grid readGrid(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw Error(ErrorCode::ReadFailed, path + ": no such file");
  if (std::filesystem::is_directory(path, ec))
    throw Error(ErrorCode::ReadFailed, path + ": is a folder, not a grid file");
  if (looksLikeDsaa(path)) return readDsaa(path);
  Grid g = gdal(ErrorCode::ReadFailed).read(path);
  // GDAL's block cache, freed when the file closed, goes back to the system
  // before the transform's array is taken.
  malloc_trim(0);
  return g;
}

std::string gdalDriverOf(const std::string& format) {
  for (const Named& f : kNamed)
    if (format == f.name) return f.driver;
  return format;
}

Grid readGridWindow(const std::string& path, int row, int col, int rows, int cols) {
  const Grid header = readGridHeader(path);
  if (row < 0 || col < 0 || rows < 1 || cols < 1 || rows > header.rows - row || cols > header.cols - col)
    throw Error(ErrorCode::InvalidArgument, path + ": the window of " + std::to_string(rows) + " by " +
                                                std::to_string(cols) + " nodes from row " + std::to_string(row) +
                                                ", column " + std::to_string(col) + " does not lie in the grid of " +
                                                std::to_string(header.rows) + " by " + std::to_string(header.cols));
  if (!looksLikeDsaa(path)) return gdal(ErrorCode::ReadFailed).window(path, row, col, rows, cols);
  const Grid whole = readGrid(path);
  Grid g = whole;
  g.rows = rows;
  g.cols = cols;
  g.xlo = whole.xlo + col * whole.dx;
  g.ylo = whole.ylo + row * whole.dy;
  g.z.resize(g.size());
  for (int r = 0; r < rows; ++r)
    std::copy_n(whole.z.begin() + static_cast<std::ptrdiff_t>(row + r) * whole.cols + col, cols, &g.at(r, 0));
  return g;
}

Grid readGridHeader(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw Error(ErrorCode::ReadFailed, path + ": no such file");
  if (std::filesystem::is_directory(path, ec))
    throw Error(ErrorCode::ReadFailed, path + ": is a folder, not a grid file");
  if (looksLikeDsaa(path)) return readDsaaHeader(path);
  return gdal(ErrorCode::ReadFailed).header(path);
}

bool formatKeepsCrs(const std::string& format) {
  for (const char* f : {"dsaa", "dsbb", "dsrb", "XYZ", "ERS"})
    if (format == f) return false;
  return true;
}

void writeGrid(Grid& g, const std::string& target, const std::string& format) { writeGrids({{&g, target, format}}); }

void writeGrids(const std::vector<GridOutput>& outputs) {
  // A folder at a target would refuse its file only when the files are put
  // in place, after the ones before it: refused before anything is written.
  for (const GridOutput& o : outputs) {
    std::error_code ec;
    if (std::filesystem::is_directory(o.target, ec))
      throw Error(ErrorCode::WriteFailed, o.target + ": is a folder, not a grid file");
  }
  std::vector<std::unique_ptr<StagedOutput>> staged;
  for (const GridOutput& o : outputs) {
    staged.push_back(std::make_unique<StagedOutput>(o.target));
    const std::string& path = staged.back()->path();
    if (o.format == "dsaa") {
      writeDsaa(*o.grid, path);
    } else {
      gdal(ErrorCode::WriteFailed).write(*o.grid, path, gdalDriverOf(o.format));
    }
  }
  for (const auto& s : staged) s->commit();
}

}  // namespace brackwen
