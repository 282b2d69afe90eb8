// Profile extraction (menu choice E).
#pragma once
#include <string>

namespace bw {

// Asks for the two ends of a line of nodes and writes the values along it.
void EXTRACT(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, const std::string& FNAME);

}  // namespace bw
