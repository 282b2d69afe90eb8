// Writing DSAA grid files (menu choice W).
#pragma once
#include <string>

namespace bw {

// Asks for the output file name; Enter alone gives OUTPUT.GRD.
void GETWFILE(std::string& FNAME);

// Writes WKRE(1..NROW, 1..NCOL) as a DSAA file, whole or not at all (see
// OutputFile); on failure the reason is shown, the file system is left as it
// was, and false is returned.
bool WRITESRF(int MDROW, int MDCOL, int NROW, int NCOL, float XLO, float XHI, float YLO, float YHI,
              const std::string& FNAME);

}  // namespace bw
