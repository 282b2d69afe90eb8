// The wire-frame view of a grid: the menu's perspective surface with hidden
// lines removed, drawn on the virtual PC's EGA screen from block means of
// the grid, with a caption of what it shows.
#pragma once
#include <string>

#include "brackwen/grid.h"

namespace brackwen::cli {

struct WireView {
  double azimuth = 45, elevation = 45;  // of the eye, degrees
  int width = 640, height = 392;        // of the picture, pixels
};

// The caption under the picture: which way the diagram's x and y run over
// the map, and what was drawn (the data's own range, the blocks averaged).
struct WireCaption {
  std::string x, y, drawn;
};
WireCaption wireCaption(const Grid& g, const std::string& path);

// Writes the PNG picture of g (read from `path`) to `target`. Throws Error
// (ComputeFailed when every node is blank; WriteFailed).
void writeWireframe(const Grid& g, const std::string& path, const WireView& view, const std::string& target);

}  // namespace brackwen::cli
