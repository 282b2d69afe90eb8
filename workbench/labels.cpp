#include "workbench/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace brackwen::cli {

namespace {

constexpr double kKmAbove = 10000;  // metres: a grid wider than this is shown in km

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The linear unit of a projected coordinate system's well-known text is
// its last UNIT (WKT 1) or LENGTHUNIT (WKT 2) before the end.
bool inMetres(const std::string& wkt) {
  std::size_t at = std::string::npos;
  for (const char* metre : {"UNIT[\"metre\"", "UNIT[\"meter\""})
    if (const std::size_t m = wkt.rfind(metre); m != std::string::npos && (at == std::string::npos || m > at)) at = m;
  if (at == std::string::npos) return false;
  for (const char* other : {"UNIT[\"foot", "UNIT[\"US survey foot", "UNIT[\"kilometre"})
    if (const std::size_t o = wkt.rfind(other); o != std::string::npos && o > at) return false;
  return true;
}

}  // namespace

Coordinates coordinatesOf(const Grid& g) {
  Coordinates c;
  const std::string& wkt = g.projection;
  if (startsWith(wkt, "GEOGCS") || startsWith(wkt, "GEOGCRS") || startsWith(wkt, "GEODCRS")) {
    c.geographic = true;
    c.unit = c.mapUnit = "°";
    c.xName = "longitude", c.yName = "latitude";
    return c;
  }
  if ((startsWith(wkt, "PROJCS") || startsWith(wkt, "PROJCRS")) && inMetres(wkt)) {
    const double span = std::max(std::fabs(g.xhi() - g.xlo) + g.dx, std::fabs(g.yhi() - g.ylo) + g.dy);
    c.unit = span > kKmAbove ? "km" : "m";
    c.mapUnit = "m";
    c.scale = span > kKmAbove ? 0.001 : 1;
    c.xName = "easting", c.yName = "northing";
    return c;
  }
  c.xName = "X", c.yName = "Y";
  return c;
}

std::string axisLabel(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

std::string valueLabel(const Grid&) { return {}; }

std::string valueWithError(double value, double error, const char* plusMinus) {
  const int decimals =
      error > 0 && std::isfinite(error) ? std::clamp(1 - static_cast<int>(std::floor(std::log10(error))), 0, 9) : 3;
  char s[96];
  std::snprintf(s, sizeof s, "%.*f %s %.*f", decimals, value, plusMinus, decimals, error);
  return s;
}

std::string gridTitle(const Grid&, const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace brackwen::cli
