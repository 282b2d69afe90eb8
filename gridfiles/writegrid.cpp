/*
 * Asks for an output name and writes the working plane as a DSAA text grid. WRITESRF scans the
 * plane for its smallest and largest value first, because that range stands in the header ahead of
 * the rows. The records then go one by one to an OutputFile, and its commit decides whether the
 * write succeeded.
 */
#include "gridfiles/gridfiles.h"

#include "formats/freeform.h"
#include "gridfiles/outputfile.h"

namespace bw {

namespace {

// One group of the file: a blank, then each value in its 16-character field.
std::string rowRecord(Gridfiles& g, int i, int ncol) {
  std::string record = " ";
  // One blank plus 16 characters a value: 32 columns need 513.
  record.reserve(1 + 16 * static_cast<std::size_t>(ncol));
  for (int j = 1; j <= ncol; ++j) appendFreeFormReal(record, g.WKRE(i, j));
  return record;
}

}  // namespace

void Gridfiles::GETWFILE(std::string& FNAME) {
  show(
      "(////15X,'What \"FILENAME.EXT\" should I write to?',//15X,'(Remember, multiple file names for multiple "
      "plots',/15X,'RETURN gives you the default: OUTPUT.GRD)',///20X)");
  FNAME = readText("GETWFILE", 2);
  if (FNAME.empty()) FNAME = "OUTPUT.GRD";
}

bool Gridfiles::WRITESRF(int, int, int NROW, int NCOL, float XLO, float XHI, float YLO, float YHI,
                         const std::string& FNAME) {
  // Starting from a node of the grid, not from zero, keeps the range right when all values have
  // one sign.
  float ZFMIN = WKRE(1, 1), ZFMAX = WKRE(1, 1);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      if (ZFMIN > WKRE(i, j)) ZFMIN = WKRE(i, j);
      if (ZFMAX < WKRE(i, j)) ZFMAX = WKRE(i, j);
    }
  OutputFile out(FNAME);
  out.line(formatRecords("('DSAA')")[0]);
  // Columns come before rows here, the reverse of the parameter order.
  out.line(formatRecords("(2I3)", NCOL, NROW)[0]);
  out.line(freeFormRecord({XLO, XHI}));
  out.line(freeFormRecord({YLO, YHI}));
  out.line(freeFormRecord({ZFMIN, ZFMAX}));
  for (int i = 1; i <= NROW; ++i) {
    show("('+',13X,'Writing row ',I2,' out of ',I2,' to ',A32)", i, NROW, std::string_view(FNAME));
    out.line(rowRecord(*this, i, NCOL));
  }
  // No result is looked at before this point, so a failure is reported only here.
  if (out.commit()) return true;
  reportWriteFailure(FNAME, out.reason());
  return false;
}

}  // namespace bw
