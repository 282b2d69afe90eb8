// The plot of a radial power spectrum: ln P against wavenumber, with the
// wavelength along the top, and the fitted line and its depth when a depth
// was fitted.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "brackwen/spectrum.h"
#include "workbench/labels.h"

namespace brackwen::cli {

struct SpectrumPlot {
  std::string title;              // the file's name
  Coordinates coordinates;        // the units the wavenumbers are shown in
  std::vector<SpectrumBin> bins;  // wavenumbers in cycles per map unit
  const DepthFit* fit = nullptr;  // or none
};

// "cycles per km" and the like, for wavenumbers shown in c's units.
std::string wavenumberUnit(const Coordinates& c);

// The line of the plot that tells the depth: "depth 1.003 ± 0.017 km".
std::string depthText(const DepthFit& fit, const Coordinates& c);

// Draws the plot on a width x height page. Throws Error (ComputeFailed)
// when fewer than two rings have power.
void drawSpectrum(cairo_t* cr, const SpectrumPlot& plot, int width, int height);

}  // namespace brackwen::cli
