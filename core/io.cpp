#include "brackwen/io.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "core/dsaa.h"
#include "core/formats.h"
#include "core/gdalmodule.h"
#include "core/input.h"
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

// The files a driver writes beside the one named, from its name: they are
// checked before anything is written.
struct Companion {
  const char* driver;
  const char* extension;  // replaces the name's extension; "" drops it
};
constexpr Companion kCompanions[] = {
    {"ERS", ""},
    {"ENVI", ".hdr"},
    {"EHdr", ".hdr"},
};

std::vector<std::string> companionsOf(const std::string& target, const std::string& driver) {
  std::vector<std::string> names;
  const std::filesystem::path name = std::filesystem::path(target).filename();
  for (const Companion& c : kCompanions)
    if (driver == c.driver && name.has_extension()) names.push_back(name.stem().string() + c.extension);
  return names;
}

[[noreturn]] void refuseFormat(const std::string& what) {
  throw Error(ErrorCode::InvalidArgument, what + "; the formats that hold 4-byte reals: dsaa, dsbb, dsrb, " +
                                              gdal(ErrorCode::InvalidArgument).driversOfReals());
}

void refuseMissing(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw Error(ErrorCode::ReadFailed, path + ": no such file");
  if (std::filesystem::is_directory(path, ec))
    throw Error(ErrorCode::ReadFailed, path + ": is a folder, not a grid file");
}

}  // namespace

std::string outputFormat(const std::string& target, const std::string& name) {
  if (!name.empty()) {
    const std::string n = lower(name);
    for (const Named& f : kNamed)
      if (n == f.name) return f.name;
    const GdalFunctions& g = gdal(ErrorCode::InvalidArgument);
    if (g.holdsReals(name)) return name;
    if (g.canWrite(name)) refuseFormat("--format: " + name + " cannot hold 4-byte reals as they are");
    refuseFormat("--format: '" + name + "' is not a format that can be written");
  }
  std::string ext = std::filesystem::path(target).extension().string();
  if (!ext.empty()) ext = lower(ext.substr(1));
  for (const ByExtension& e : kExtensions)
    if (ext == e.extension) return e.format;
  if (!ext.empty())
    if (std::string driver = gdal(ErrorCode::InvalidArgument).driverForExtension(ext); !driver.empty()) {
      if (gdal(ErrorCode::InvalidArgument).holdsReals(driver)) return driver;
      refuseFormat("'" + target + "': " + driver + " files cannot hold 4-byte reals as they are; give --format");
    }
  throw Error(ErrorCode::InvalidArgument, "cannot tell the output format from '" + target + "': give --format");
}

Grid readGrid(const std::string& path, int band) { return readGrid(path, band, 0); }

Grid readGrid(const std::string& path, int band, int threads) {
  Input in(path);
  if (looksLikeDsaa(in.head(4))) {
    if (band > 1) throw Error(ErrorCode::ReadFailed, path + ": a DSAA file holds one band only");
    return readDsaa(in);
  }
  Grid g = in.regular() ? gdal(ErrorCode::ReadFailed).read(path, band, path, threads)
                        : gdal(ErrorCode::ReadFailed).readBytes(in.rest(), band, path);  // a pipe: read once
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

Grid readGridHeader(const std::string& path, int band) {
  refuseMissing(path);
  if (looksLikeDsaa(path)) return readDsaaHeader(path);
  return gdal(ErrorCode::ReadFailed).header(path, band);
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
  // Every target (and the files its format writes beside it) is checked
  // before any is written.
  std::vector<std::unique_ptr<StagedOutput>> staged;
  staged.reserve(outputs.size());
  for (const GridOutput& o : outputs)
    staged.push_back(std::make_unique<StagedOutput>(o.target, companionsOf(o.target, gdalDriverOf(o.format))));
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const GridOutput& o = outputs[k];
    const StagedOutput& out = *staged[k];
    try {
      if (o.format == "dsaa")
        writeDsaa(*o.grid, out.path());
      else
        gdal(ErrorCode::WriteFailed).write(*o.grid, out.path(), gdalDriverOf(o.format));
    } catch (const Error& e) {
      throw Error(e.code(), out.told(e.what()));  // the writer names its temporary file
    }
  }
  for (const auto& s : staged) s->commit();
}

}  // namespace brackwen
