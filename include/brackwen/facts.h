// What the library assumes about a grid before it filters it, as facts a
// caller can show: the spacing lengths are measured in, the blanks, the
// range, and the wavelengths the grid can resolve. The refusal of a
// wavelength the grid cannot resolve lives here too, so that every caller
// of filterGrid and separate gets it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/geo.h"
#include "brackwen/grid.h"
#include "brackwen/operations.h"

namespace brackwen {

struct GridFacts {
  Spacing spacing;                   // of the cells, in the units of lengths (metres for geographic grids)
  std::string lengthUnit;            // "m" for a geographic grid, "cells" in grid units, else the coordinates' unit
  std::optional<FlatEarth> earth;    // the flat earth of a geographic grid
  std::size_t blanks = 0;            // blank nodes
  double blankFraction = 0;          // blanks / nodes
  double zmin = 0, zmax = 0;         // range of the values (NaN when every node is blank)
  double shortest = 0, longest = 0;  // wavelengths resolved: two cells along the finer axis, the longer side
};

// The facts of g with lengths in map units (metres for a geographic grid),
// or in grid intervals when `gridUnits`. Throws Error (InvalidArgument) as
// lengthSpacing does. Scans the values on `threads` threads (0: as many as
// the process may run on). Changes nothing.
GridFacts gridFacts(const Grid& g, bool gridUnits, int threads = 0);

// The facts of g that need no scan of its values (spacing, unit, earth,
// wavelengths resolved), the rest left at their defaults. Throws as
// gridFacts does. Changes nothing.
GridFacts lengthFacts(const Grid& g, bool gridUnits);

// The wavelengths of an operation (none for continuation, derivatives and
// the azimuth filter).
std::vector<double> wavelengthsOf(const Operation& op);

// Throws Error (InvalidArgument) when an operation's wavelength is shorter
// than two cells of g (`facts` of g), where it cannot act: a low-pass would
// copy the grid and a high-pass zero it. The message gives the shortest
// wavelength the grid resolves. Changes nothing.
void checkWavelengths(const std::vector<Operation>& ops, const GridFacts& facts);

}  // namespace brackwen
