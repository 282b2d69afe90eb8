// The grid files of a run: reading and writing DSAA grid files (menu
// choices N and W), the demonstration grid (T) and profile extraction (E),
// with their dialogues on the console. Files are read through a staging copy
// and written whole or not at all.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "fourier/blocks.h"

namespace bw {

// The name a failed read leaves in INFIL.
inline constexpr std::string_view kUnlikely = "UNLIKELY.JNK";

// The pause prompt after every refused or failed file.
inline constexpr std::string_view kWaitForEnter = "   Waiting for you to push <ENTER>    ";

class Gridfiles : public virtual Blocks, public virtual Console {
 public:
  // Asks for a file name until an existing file is named.
  void GETRFILE(std::string& FNAME);

  // Reads the DSAA file INFIL. The file is read whole into a staging copy; only
  // when all of it has been read are the outputs and WKRE changed, and true is
  // returned. On any failure the error screen is shown, INFIL is set to
  // "UNLIKELY.JNK", nothing else changes, and false is returned.
  bool READFILE(std::string& INFIL, std::string& GRIDID, int& NROW, int& NCOL, float& XLO, float& XHI, float& YLO,
                float& YHI, float& ZLO, float& ZHI, Plane& WKRE);

  // Asks for the output file name; Enter alone gives OUTPUT.GRD.
  void GETWFILE(std::string& FNAME);

  // Writes WKRE(1..NROW, 1..NCOL) as a DSAA file, whole or not at all (see
  // OutputFile); on failure the reason is shown, the file system is left as it
  // was, and false is returned.
  bool WRITESRF(int MDROW, int MDCOL, int NROW, int NCOL, float XLO, float XHI, float YLO, float YHI,
                const std::string& FNAME);

  // Fills WKRE(1..32, 1..32) with sin(r^2)/r^2 and sets the sizes and limits.
  void TESTFUNC(int& NROW, int& NCOL, float& XLO, float& XHI, float& YLO, float& YHI);

  // Asks for the two ends of a line of nodes and writes the values along it.
  void EXTRACT(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, const std::string& FNAME);

  // Shows a reason from screen column 14, broken at blanks into lines that fit
  // the 80-column screen.
  void showReason(std::string_view reason);

  // The screen of a failed write: the name and the reason, then the pause prompt.
  void reportWriteFailure(const std::string& name, const std::string& reason);
};

}  // namespace bw
