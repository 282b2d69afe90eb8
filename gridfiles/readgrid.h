// Reading DSAA grid files (menu choice N).
#pragma once
#include <string>

#include "fourier/blocks.h"

namespace bw {

// The name a failed read leaves in INFIL.
inline constexpr std::string_view kUnlikely = "UNLIKELY.JNK";

// Asks for a file name until an existing file is named.
void GETRFILE(std::string& FNAME);

// Reads the DSAA file INFIL. The file is read whole into a staging copy; only
// when all of it has been read are the outputs and WKRE changed, and true is
// returned. On any failure the error screen is shown, INFIL is set to
// "UNLIKELY.JNK", nothing else changes, and false is returned.
bool READFILE(std::string& INFIL, std::string& GRIDID, int& NROW, int& NCOL, float& XLO, float& XHI, float& YLO,
              float& YHI, float& ZLO, float& ZHI, Plane& WKRE);

}  // namespace bw
