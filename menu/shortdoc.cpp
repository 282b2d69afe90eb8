#include <string>

#include "menu/run.h"

namespace bw {

namespace {

// The documentation screen, record by record: the blanks before the text
// (the first of them is the carriage control, except on the first record,
// which starts with '+'), then the text.
struct DocRecord {
  int indent;
  const char* text;
};

// clang-format off
constexpr DocRecord kDoc[] = {
    {14, "BRACKWEN.EXE <C> facilitates separating anomalies on      "},
    {9, "gravity and magnetic maps and serves as a tool to aid in    "},
    {9, "teaching filtering concepts.  It can be used without any    "},
    {9, "previously collected data by selecting option \"T\".  The re- "},
    {9, "sulting grid (plotted on your EGA or CGA screen) can be fil-"},
    {9, "tered with any of the options.  Other (your) data must be in"},
    {9, "an ASCII file suitable for SURFER, (the ASCII grid format of"},
    {9, "its maker)  Saving the test grid shows the format; rows and "},
    {9, "columns must be powers of 2 no bigger than 64.              "},
    {14, "This version, distributed for educational purposes has no  "},
    {9, "more documentation but sufficient information is included   "},
    {9, "with the prompt for each option that, with a little play,   "},
    {9, "you can figure it out.  We use Butterworth frequency filters"},
    {9, "and a pie slice for the azimuth filter; the power spectrum  "},
    {9, "is collapsed into one quadrant.  The program should be suf- "},
    {9, "ficiently fast and interactive to be a good learning tool.  "},
    {14, "We market other geophysical software, including interactive"},
    {9, "modelling routines with EGA graphics, for reasonable commer-"},
    {9, "cial prices with substantial academic discounts:           "},
    {-1, ""},
    {9, "              The Brackwen Teaching Group                   "},
    {9, "              Post Box 64                                   "},
    {9, "              Fieldtown  00064                             "},
    {-1, ""},
    {9, "              Hit any key to return to main menu            "},
};
// clang-format on

}  // namespace

void Run::SHORTDOC() {
  bool first = true;
  for (const DocRecord& r : kDoc) {
    if (r.indent < 0) {
      writeRecord("");
      continue;
    }
    // The first record overprints the top line: '+' and then its blanks.
    std::string record = first ? "+" : "";
    record.append(static_cast<std::size_t>(r.indent), ' ');
    first = false;
    writeRecord(record + r.text);
  }
  char ch = 0;
  KEY(ch);
}

}  // namespace bw
