#include "workbench/labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "brackwen/geo.h"

namespace brackwen::cli {

namespace {

constexpr double kKmAbove = 10000;  // metres: a grid wider than this is shown in km

bool isMetre(const std::string& unit) { return unit == "metre" || unit == "meter" || unit == "m"; }

// Metres as they are, or as km over a span of more than kKmAbove.
Coordinates inMetres(double span, const char* xName, const char* yName) {
  Coordinates c;
  c.unit = span > kKmAbove ? "km" : "m";
  c.mapUnit = "m";
  c.scale = span > kKmAbove ? 0.001 : 1;
  c.xName = xName, c.yName = yName;
  return c;
}

// Options of the verbs that change how the work is told or written, not
// what the values are, with the number of words after each.
struct Aside {
  const char* option;
  int values;
};
constexpr Aside kAsides[] = {
    {"--quiet", 0}, {"--png", 1}, {"--svg", 1}, {"--format", 1}, {"--threads", 1},
};

// The operations of a history line of ours, "brackwen VERB IN OUT --opt V
// ...": "VERB --opt V ..." without the asides; empty for anyone else's.
std::string operationsOf(const std::string& history) {
  std::istringstream line(history.substr(0, history.find('\n')));
  std::string word, verb, options;
  if (!(line >> word) || word != "brackwen" || !(line >> verb)) return {};
  while (line >> word) {
    const auto aside =
        std::find_if(std::begin(kAsides), std::end(kAsides), [&](const Aside& a) { return word == a.option; });
    if (aside != std::end(kAsides)) {
      std::string value;
      for (int k = 0; k < aside->values; ++k) line >> value;
      continue;
    }
    if (!options.empty() || word.rfind("--", 0) == 0) options += " " + word;
  }
  return options.empty() ? std::string() : verb + options;
}

}  // namespace

Coordinates coordinatesOf(const Grid& g) {
  if (g.crs == CrsKind::Geographic) {
    Coordinates c;
    c.geographic = true;
    c.unit = c.mapUnit = "°";
    c.xName = "longitude", c.yName = "latitude";
    return c;
  }
  if (g.crs == CrsKind::Projected && isMetre(g.coordinateUnit))
    return inMetres(std::max(g.cols * std::fabs(g.dx), g.rows * std::fabs(g.dy)), "easting", "northing");
  Coordinates c;
  c.unit = c.mapUnit = g.crs == CrsKind::Projected ? g.coordinateUnit : "";
  c.xName = g.crs == CrsKind::Projected ? "easting" : "X";
  c.yName = g.crs == CrsKind::Projected ? "northing" : "Y";
  return c;
}

Coordinates lengthsOf(const Grid& g) {
  if (g.crs != CrsKind::Geographic) return coordinatesOf(g);
  const Spacing s = lengthSpacing(g, false);
  return inMetres(std::max(g.cols * s.dx, g.rows * s.dy), "X", "Y");
}

std::string axisLabel(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

std::string valueLabel(const Grid& g) {
  if (g.longName.empty()) return g.units;
  return g.units.empty() ? g.longName : g.longName + " (" + g.units + ")";
}

std::string valueWithError(double value, double error, const char* plusMinus) {
  const int decimals =
      error > 0 && std::isfinite(error) ? std::clamp(1 - static_cast<int>(std::floor(std::log10(error))), 0, 9) : 3;
  char s[96];
  std::snprintf(s, sizeof s, "%.*f %s %.*f", decimals, value, plusMinus, decimals, error);
  return s;
}

std::string gridTitle(const Grid& g, const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::string ops = operationsOf(g.history);
  return ops.empty() ? name : name + ": " + ops;
}

}  // namespace brackwen::cli
