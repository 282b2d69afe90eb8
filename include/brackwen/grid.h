// A grid as the library holds it: any number of rows and columns, values
// as 4-byte reals with blanks as NaN, the spacing along each axis, and what
// the file said about where it lies on the earth.
//
// Row 0 is the southern row (the lowest Y), as in a DSAA file; within a row
// column 0 is the western node (the lowest X). Value (r, c) is z[r * cols + c].
#pragma once
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace brackwen {

// Surfer marks a blanked node with 1.70141E+38; anything at least that large
// counts as blank.
inline constexpr float kSurferBlank = 1.70141e38f;

// True for a blank value: NaN, or Surfer's blank value and beyond.
inline bool isBlank(float v) { return std::isnan(v) || std::fabs(v) >= kSurferBlank; }

// What the grid's coordinates are.
enum class CrsKind {
  None,        // no coordinate system known
  Projected,   // map coordinates (metres, feet, km, ...)
  Geographic,  // longitude (X) and latitude (Y) in degrees
};

// How the file stored the values: raw = (value - offset) / scale in `type`.
// The grid holds the values unpacked, in their true units.
struct Packing {
  bool packed = false;  // the file carried a scale or an offset
  double scale = 1, offset = 0;
  std::string type;  // the stored type ("Int16"), or empty
};

struct Grid {
  int rows = 0, cols = 0;
  double xlo = 0, ylo = 0;  // coordinates of node (0, 0)
  double dx = 1, dy = 1;    // node spacing along X (columns) and Y (rows)
  std::vector<float> z;

  // Carried from a file read through GDAL to a file written through it.
  std::string projection;        // well-known text, or empty
  std::optional<double> nodata;  // the file's NoData value
  bool georeferenced = false;    // the file gave real coordinates
  CrsKind crs = CrsKind::None;   // from the projection, or the file's lon/lat axes
  std::string coordinateUnit;    // unit of the coordinates ("metre", "degree"), or empty
  std::string units;             // units of the values ("mGal"), or empty
  std::string longName;          // what the values are ("free-air anomaly"), or empty
  std::string variable;          // the netCDF variable ("z"), or empty
  std::string history;           // the commands that made the file, newest first, one a line
  Packing packing;               // how the file packed the values

  std::size_t size() const { return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols); }
  float& at(int r, int c) { return z[static_cast<std::size_t>(r) * cols + c]; }
  float at(int r, int c) const { return z[static_cast<std::size_t>(r) * cols + c]; }
  double xhi() const { return xlo + dx * (cols - 1); }
  double yhi() const { return ylo + dy * (rows - 1); }
};

// The number of blank (NaN) nodes; changes nothing.
inline std::size_t countBlanks(const Grid& g) {
  std::size_t n = 0;
  for (const float v : g.z) n += std::isnan(v);
  return n;
}

}  // namespace brackwen
