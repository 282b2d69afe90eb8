// The map view of a grid: its values in colour (optionally hill-shaded),
// north up, with axes in map units, a title and a colour bar. Several
// grids (an input, its regional and its residual) side by side share one
// colour scale.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "brackwen/grid.h"
#include "workbench/palettes.h"

namespace brackwen::cli {

struct MapPanel {
  Grid grid;
  std::string title;
};

struct MapStyle {
  Palette palette = Palette::Viridis;
  bool shade = false;
  double azimuth = 315, altitude = 45;  // of the light, degrees clockwise from north and above the horizon
  int width = 1000, height = 0;         // pixels; a height of 0 follows the grids' shape
};

// Writes the map of the panels to `png` and to `svg` (either may be empty),
// each whole or not at all. Throws Error (ComputeFailed when every node is
// blank, WriteFailed).
void writeMap(const std::vector<MapPanel>& panels, const MapStyle& style, const std::string& png,
              const std::string& svg);

}  // namespace brackwen::cli
