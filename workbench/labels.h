// What the workbench's pictures say about a grid: the units its
// coordinates are shown in, what its values are, and its title.
#pragma once
#include <string>

#include "brackwen/grid.h"

namespace brackwen::cli {

// How coordinates are shown: value shown = map value * scale, in `unit`.
struct Coordinates {
  bool geographic = false;   // longitude and latitude in degrees
  std::string unit;          // shown: "km", "m", "°", or empty when the grid does not say
  std::string mapUnit;       // of the grid's own numbers: "m", "°", or empty
  double scale = 1;          // 0.001 for metres shown as km
  std::string xName, yName;  // "easting", "northing"; "longitude", "latitude"; "X", "Y"
};

// Metres as km when the grid spans more than 10 km; degrees for a grid in
// longitude and latitude; the grid's own numbers, with no unit, when its
// file named no coordinate system.
Coordinates coordinatesOf(const Grid& g);

// The units lengths on the grid are measured in (wavelengths, depths): its
// coordinates', but metres (or km) on the flat earth of a geographic grid.
// Throws Error (InvalidArgument) for a geographic grid across a pole.
Coordinates lengthsOf(const Grid& g);

// "name (unit)" or "name" when there is no unit.
std::string axisLabel(const std::string& name, const std::string& unit);

// What the values are, for a colour bar: "free-air anomaly (mGal)",
// either part alone, or empty.
std::string valueLabel(const Grid& g);

// "1.003 ± 0.017": the value to the decimals of the error's first two
// significant figures, with `plusMinus` between them.
std::string valueWithError(double value, double error, const char* plusMinus = "±");

// The title of a picture of the grid read from `path`: the file's name,
// and the operations that made it when its history says we did:
// "res.nc: separate --at 50000".
std::string gridTitle(const Grid& g, const std::string& path);

}  // namespace brackwen::cli
