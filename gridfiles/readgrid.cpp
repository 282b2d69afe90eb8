/*
 * Asks for an existing file name and loads that grid in two stages. readWhole fills a StagedGrid
 * through the header, the rows and the power spectrum check, stopping at the first Refusal;
 * READFILE copies it into the caller's variables only when none came back. Otherwise
 * foreignFormatOf looks at the file again for a better reason, and refuse shows the screen and
 * overwrites INFIL.
 */
#include "gridfiles/gridfiles.h"

#include <sys/stat.h>

#include <new>

#include "gridfiles/dsaareader.h"
#include "gridfiles/foreign.h"
#include "gridfiles/valuesource.h"

namespace bw {

namespace {

bool exists(const std::string& name) {
  struct stat st {};
  // A NUL inside the name is refused because c_str() would end there and stat would test a shorter
  // name. A directory passes here; ValueSource::open turns it away later.
  return !name.empty() && name.find('\0') == std::string::npos && ::stat(name.c_str(), &st) == 0;
}

// The error screen of a refused file, with the reason on a line of its own.
void refuse(Gridfiles& g, std::string& INFIL, const std::string& reason) {
  g.CLS();
  g.show(
      "(////14X,'Yo, there was an error reading:               '//24X,A32,//14X,'push <ENTER> to go back and "
      "start again.              '/////)",
      std::string_view(INFIL));
  g.showReason(reason);
  g.pausePrompt(kWaitForEnter);
  INFIL = std::string(kUnlikely);
}

// The whole file into g, with its progress lines.
Refusal readWhole(Gridfiles& files, const std::string& name, StagedGrid& g) {
  ValueSource in;
  if (!in.open(name)) return in.reason();
  if (Refusal r = readDsaaHeader(in, g)) return r;
  files.show("(1X,////,20X,'I read the data from: '//26X,A32,//24X,'you wait.  ',///)", std::string_view(name));
  for (int i = 1; i <= g.nrow; ++i) {
    files.show("('+',20X,'reading row ',I3,' of ',I3)", i, g.nrow);
    if (Refusal r = readDsaaRow(in, i, g)) return r;
  }
  // Needs the values of all rows, so it cannot run before the loop ends.
  if (Refusal r = checkPowerSpectrum(g)) return r;
  files.show("(//20X,'All done reading data from: ',A32,//)", std::string_view(name));
  return std::nullopt;
}

}  // namespace

void Gridfiles::GETRFILE(std::string& FNAME) {
  while (true) {
    show("(15X,'Input \"FILENAME.EXT\" to be filtered:',//32X)");
    FNAME = readText("GETRFILE", 2);
    if (exists(FNAME)) return;
    CLS();
    show(
        "(///,14X,'The file you requested:  '//24X,A32,//14X,'does not exist, either the name or path is wrong. "
        "After    '/14X,'the execution suspended prompt comes up, you can use DOS'' '/14X,'DIR/w, etc., to get a "
        "directory listing to help find the   '/14X,'correct file.  Then, type <ENTER> to get back to this      "
        "'/14X,'program.                                                '///)",
        std::string_view(FNAME));
    pausePrompt("     Now try DIR/W and/or <RETURN>.                   ");
    CLS();
    FNAME.clear();
  }
}

bool Gridfiles::READFILE(std::string& INFIL, std::string& GRIDID, int& NROW, int& NCOL, float& XLO, float& XHI,
                         float& YLO, float& YHI, float& ZLO, float& ZHI, Plane& WKRE) {
  // Header values a "/" leaves unread keep their present values.
  StagedGrid g;
  // A size line of "64 /" thus gives 64 columns and the present number of rows.
  g.nrow = NROW, g.ncol = NCOL;
  g.xlo = XLO, g.xhi = XHI, g.ylo = YLO, g.yhi = YHI, g.zlo = ZLO, g.zhi = ZHI;
  Refusal r;
  try {
    r = readWhole(*this, INFIL, g);
  } catch (const std::bad_alloc&) {
    r = "There is not enough memory to read the file.";
  }
  // A file of another format is named for what it is, not for its first
  // value that is no number.
  if (r)
    if (const auto format = foreignFormatOf(INFIL)) r = foreignRefusal(*format);
  if (r) {
    // Replaces INFIL, so it has to follow the foreignFormatOf call, which opens the file by that
    // name.
    refuse(*this, INFIL, *r);
    return false;
  }
  GRIDID = g.gridid;
  NROW = g.nrow, NCOL = g.ncol;
  XLO = g.xlo, XHI = g.xhi, YLO = g.ylo, YHI = g.yhi, ZLO = g.zlo, ZHI = g.zhi;
  // NROW and NCOL already hold the new size here. Nodes outside it keep their old values: a 3 by 4
  // grid changes 12 nodes of WKRE.
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) WKRE(i, j) = g.values(i, j);
  return true;
}

}  // namespace bw
