// Dialogue steps shared by several filters.
#pragma once
#include <string_view>

namespace bw {

// Shows the explanation and reads a cutoff wavelength until one above 0 is
// typed; a refused cutoff gets its message and the longer pause.
float readCutoff(std::string_view routine, std::string_view explanation);

// The maximum and the minimum wavelength of a band, in grid intervals.
struct Band {
  float WMAX;
  float WMIN;
};

// Shows the explanation and reads the maximum, then the minimum wavelength,
// until both are above 0 and the minimum is below the maximum. Every
// refusal shows its message, pauses and asks for both again.
Band readBand(std::string_view routine, std::string_view explanation, std::string_view minimumPrompt,
              std::string_view cutoffMessage);

// Takes the power spectrum of the weighted spectrum for the spectrum view
// and transforms the workspace back into a grid.
void powerAndInverse(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG);

}  // namespace bw
