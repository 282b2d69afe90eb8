#include "gridfiles/gridfiles.h"

#include "formats/freeform.h"
#include "gridfiles/outputfile.h"
#include "gridfiles/profilepath.h"

namespace bw {

namespace {

// Checked in this order; the first that fails is reported.
bool inBounds(int NROW, int NCOL, int I1, int J1, int I2, int J2) {
  return 1 <= J2 && 1 <= J1 && 1 <= I2 && 1 <= I1 && J2 <= NCOL && J1 <= NCOL && I2 <= NROW && I1 <= NROW;
}

void askEnds(Gridfiles& g, int NROW, int NCOL, int& I1, int& J1, int& I2, int& J2) {
  g.CLS();
  g.show(
      "(///19X,'The profile being saved is from the results of the last   '/15X,'filtering step.  If you choose a "
      "diagonal as a profile I   '/15X,'write the closest grid points to the line.  Thus, sometimes'/15X,'the "
      "spacing will be one grid unit, and sometimes the square'/15X,'root of two times the grid unit.  The row and "
      "column of the'/15X,'value are in the file.  '//)");
  g.show(
      "(19X,'You are working with a',I3,' by',I3,' grid.'/15X,'Enter the (row, column) of one end of the "
      "line',/15X,'remember to use integers, for example:  3,13.',5X)",
      NROW, NCOL);
  g.readFree("EXTRACT", 4, {&I1, &J1});
  g.show("(/15X,'Enter the (row, col) of the other end.',5X)");
  g.readFree("EXTRACT", 5, {&I2, &J2});
  g.CLS();
}

// One line per node: row, column and value; false when the file cannot be put in place.
bool writeProfile(Gridfiles& g, const ProfilePath& path, const std::string& FNAME) {
  OutputFile out(FNAME);
  g.show("(////,15X,'Writing to: ',A32,//)", std::string_view(FNAME));
  for (const ProfileNode& n : path.nodes) {
    out.line(freeFormRecord({n.row, n.col, g.WKRE(n.row, n.col)}));
    if (path.alongColumn)
      g.show("('+',14X,'I write column',I3,', row',I3,', you wait.')", n.col, n.row);
    else
      g.show("('+',14X,'I write row',I3,', column',I3,', you wait.')", n.row, n.col);
  }
  if (out.commit()) return true;
  g.reportWriteFailure(FNAME, out.reason());
  return false;
}

}  // namespace

void Gridfiles::EXTRACT(int, int, int NROW, int NCOL, int, int, const std::string& FNAME) {
  CLS();
  int I1 = 0, J1 = 0, I2 = 0, J2 = 0;
  while (true) {
    askEnds(*this, NROW, NCOL, I1, J1, I2, J2);
    if (inBounds(NROW, NCOL, I1, J1, I2, J2)) break;
    CLS();
    show("(////15X,'Whoops, out of bounds for your grid, try again.')");
    STALL();
  }
  // Two ends on one node make no profile: no file is written or replaced,
  // and the user is told so.
  const ProfilePath path = profilePath(I1, J1, I2, J2);
  if (path.nodes.empty()) {
    show("(////15X,'Both ends are the same node, so there is no profile.'/15X,'Nothing is written.')");
    STALL();
  } else if (!writeProfile(*this, path, FNAME)) {
    return;
  }
  CLS();
}

}  // namespace bw
