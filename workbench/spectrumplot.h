// The plot of a radial power spectrum: ln P against wavenumber, with the
// wavelength along the top, and the fitted lines with their depths when
// depths were fitted.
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
  std::vector<DepthFit> fits;     // a band, the straight segments, or none
};

// "cycles per km" and the like, for wavenumbers shown in c's units.
std::string wavenumberUnit(const Coordinates& c);

// True when the fitted power falls by more than twice its error: a depth.
bool falls(const DepthFit& fit);

// The line of the plot that tells the depth: "depth 1.003 ± 0.017 km"; for
// a line that does not fall, "no depth (flat or rising)".
std::string depthText(const DepthFit& fit, const Coordinates& c);

// Draws the plot on a width x height page. Throws Error (ComputeFailed)
// when fewer than two rings have power.
void drawSpectrum(cairo_t* cr, const SpectrumPlot& plot, int width, int height);

}  // namespace brackwen::cli
