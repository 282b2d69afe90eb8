
/*
 * Writes small grid files into a temporary directory, reads them back through READFILE, and checks
 * the grid in WKRE, the header values and the screens shown. Each test builds a ConsoleTap before
 * the read, because it resets the virtual PC and attaches the host that supplies typed lines and
 * records output. Accepted files must give the expected values whatever their line layout. Refused
 * ones must leave the grid and the header results alone and show a reason. The last test covers
 * GETRFILE, the prompt that asks for the file name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/gridfiles/consoletap.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using testing::ConsoleTap;
using testing::flattened;
using testing::TempDir;
using testing::writeFile;

// Everything READFILE may change, read back after the call.
struct Loaded {
  std::string infil, gridid;
  // No header in these tests holds -7, so a field that still has it after the call was not
  // written.
  int nrow = -7, ncol = -7;
  float xlo = -7, xhi = -7, ylo = -7, yhi = -7, zlo = -7, zhi = -7;

  bool read(Gridfiles& files, const std::string& name) {
    // The name goes in and out through the same variable: a successful read leaves it as it was, a
    // refused one replaces it with kUnlikely.
    infil = name;
    return files.READFILE(infil, gridid, nrow, ncol, xlo, xhi, ylo, yhi, zlo, zhi, files.WKRE);
  }
};

// A 4-column, 8-row header; the values of row i, column j are 10 * i + j.
const std::string kHeader = "DSAA\n4 8\n0 30\n-5 65\n11 84\n";

// The separator goes between values and not before the first, so row 3 with the default gives "31
// 32 33 34" and a line end.
std::string rowText(int i, const char* sep = " ") {
  std::string s;
  for (int j = 1; j <= 4; ++j) s += (j > 1 ? sep : "") + std::to_string(10 * i + j);
  return s + "\n";
}

// The counts differ, 4 against 8, so swapped rows and columns would show. The z limits 11 and 84
// are also the smallest and largest values of the grid, at row 1, column 1 and row 8, column 4.
void expectRowsOfTens(Gridfiles& files, const Loaded& g) {
  EXPECT_EQ(g.ncol, 4);
  EXPECT_EQ(g.nrow, 8);
  EXPECT_EQ(g.xlo, 0.0f);
  EXPECT_EQ(g.xhi, 30.0f);
  EXPECT_EQ(g.ylo, -5.0f);
  EXPECT_EQ(g.yhi, 65.0f);
  EXPECT_EQ(g.zlo, 11.0f);
  EXPECT_EQ(g.zhi, 84.0f);
  // These whole numbers are exact in a float, so they are compared without a tolerance.
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(files.WKRE(i, j), static_cast<float>(10 * i + j)) << i << "," << j;
}

struct LayoutCase {
  // Becomes part of the test's name, with blanks turned into underscores, so it has to be unique
  // within the suite.
  const char* what;
  std::string values;
};

class ReadLayouts : public testing::GridfilesTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every layout holds the same 32 values under the same header, so one set of expectations serves
// them all.
TEST_P(ReadLayouts, ReadTheSameGrid) {
  TempDir dir;
  const std::string name = dir.file("g.grd");
  writeFile(name, kHeader + GetParam().values);
  ConsoleTap console(pc);
  Loaded g;
  ASSERT_TRUE(g.read(*this, name));
  EXPECT_EQ(g.infil, name);
  // Six characters are kept, starting at the second of the first line; "DSAA" has three there, and
  // blanks fill the rest.
  EXPECT_EQ(g.gridid, "SAA   ");
  expectRowsOfTens(*this, g);
}

std::string allRows(const char* sep = " ") {
  std::string s;
  for (int i = 1; i <= 8; ++i) s += rowText(i, sep);
  return s;
}

std::string splitRows() {  // each group over two lines, empty lines between
  std::string s;
  // Row 1 becomes "11 12", an empty line, a line of three blanks, "13", "14" and another empty
  // line. A group therefore ends when its four values are found, not at a line end.
  for (int i = 1; i <= 8; ++i)
    s += std::to_string(10 * i + 1) + " " + std::to_string(10 * i + 2) + "\n\n   \n" + std::to_string(10 * i + 3) +
         "\n" + std::to_string(10 * i + 4) + "\n\n";
  return s;
}

std::string extraValues() {  // values after the last of a group are ignored
  std::string s;
  // The row's own line end is cut off first, so that the extra words stay on the line of the
  // fourth value. "junk" is no number, so the read succeeds only if the rest of that line is
  // skipped without being parsed.
  for (int i = 1; i <= 8; ++i) s += rowText(i).substr(0, rowText(i).size() - 1) + " 999 -999 junk\n";
  return s;
}

// Replaces each newline by the given ending, which may be longer than one character, as with CR
// LF.
std::string lineEnds(const std::string& s, const char* end) {
  std::string out;
  for (char c : s) out += c == '\n' ? std::string(end) : std::string(1, c);
  return out;
}
std::string crlf(const std::string& s) { return lineEnds(s, "\r\n"); }

INSTANTIATE_TEST_SUITE_P(Dsaa, ReadLayouts,
                         ::testing::Values(LayoutCase{"one line per group", allRows()},
                                           LayoutCase{"commas", allRows(", ")}, LayoutCase{"split groups", splitRows()},
                                           LayoutCase{"extra values", extraValues()},
                                           LayoutCase{"crlf", crlf(allRows())}, LayoutCase{"tabs", allRows("\t")},
                                           LayoutCase{"cr alone", lineEnds(allRows(), "\r")},
                                           LayoutCase{"cr alone split groups", lineEnds(splitRows(), "\r")}),
                         [](const auto& info) {
                           // GoogleTest does not accept blanks in the name of a parameterized
                           // test.
                           std::string n = info.param.what;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

class ReadFile : public testing::GridfilesTest {};

// A file whose lines all end in a CR alone, header included, reads as any other.
TEST_F(ReadFile, ReadsLinesEndedByACarriageReturnAlone) {
  TempDir dir;
  const std::string name = dir.file("cr.grd");
  // With " 999 -999 junk" after each group, the next row is found only if the CR alone ends the
  // line being skipped.
  writeFile(name, lineEnds(kHeader + extraValues(), "\r"));
  ConsoleTap console(pc);
  Loaded g;
  ASSERT_TRUE(g.read(*this, name)) << console.transcript();
  EXPECT_EQ(g.gridid, "SAA   ");
  expectRowsOfTens(*this, g);
}

TEST_F(ReadFile, KeepsCharactersTwoToSevenOfTheFirstLineWhateverItHolds) {
  TempDir dir;
  // The first pair spells out its type, and the braced pairs after it take the same one.
  // "XYZZY-GRID-9" gives "YZZY-G", its second to seventh characters, while "D" has nothing from
  // the second on and gives six blanks.
  for (const auto& [first, id] : {std::pair{"", "      "}, {"XYZZY-GRID-9", "YZZY-G"}, {"D", "      "}}) {
    const std::string name = dir.file("id.grd");
    writeFile(name, std::string(first) + "\n4 8\n0 30\n-5 65\n11 84\n" + allRows());
    ConsoleTap console(pc);
    Loaded g;
    // The first line need not say DSAA for the read to succeed; the refusals further down cover
    // beginnings that mark another known format.
    ASSERT_TRUE(g.read(*this, name)) << first;
    EXPECT_EQ(g.gridid, id);
  }
}

TEST_F(ReadFile, ShowsItsProgress) {
  TempDir dir;
  const std::string name = dir.file("progress-with-a-name-longer-than-32.grd");
  writeFile(name, kHeader + allRows());
  ConsoleTap console(pc);
  Loaded g;
  ASSERT_TRUE(g.read(*this, name));
  const std::string t = console.transcript();
  EXPECT_NE(t.find("I read the data from:"), std::string::npos);
  // The counts stand in fields three wide, hence the blanks before each 8; this is the message for
  // the last row.
  EXPECT_NE(t.find("reading row   8 of   8"), std::string::npos);
  EXPECT_NE(t.find("All done reading data from:"), std::string::npos) << t;
}

TEST_F(ReadFile, ReadsSixtyFourColumnsByThirtyTwoRows) {
  TempDir dir;
  const std::string name = dir.file("wide.grd");
  std::string text = "DSAA\n64 32\n1 64\n1 32\n0 1\n";
  for (int i = 1; i <= 32; ++i) {
    // Row number times 1000 plus column number makes each value tell its own place, so 32001
    // belongs to row 32, column 1.
    for (int j = 1; j <= 64; ++j) text.append(" ").append(std::to_string(i * 1000 + j));
    text += "\n";
  }
  writeFile(name, text);
  ConsoleTap console(pc);
  Loaded g;
  ASSERT_TRUE(g.read(*this, name));
  EXPECT_EQ(g.ncol, 64);
  EXPECT_EQ(g.nrow, 32);
  // Three corners are enough to show a swap of rows and columns or a wrong stride.
  EXPECT_EQ(WKRE(1, 64), 1064.0f);
  EXPECT_EQ(WKRE(32, 1), 32001.0f);
  EXPECT_EQ(WKRE(32, 64), 32064.0f);
}

TEST_F(ReadFile, LeavesTheWorkspaceOutsideTheNewGridAsItWas) {
  TempDir dir;
  const std::string name = dir.file("g.grd");
  writeFile(name, kHeader + allRows());
  // The file holds whole numbers, so 5.5 cannot come from it, and an element that keeps it was
  // left alone.
  for (float& v : WKRE.v) v = 5.5f;
  ConsoleTap console(pc);
  Loaded g;
  ASSERT_TRUE(g.read(*this, name));
  // Row 9 is the first below the 8 by 4 grid and column 5 the first to its right, where a loop
  // running one too far would write.
  EXPECT_EQ(WKRE(9, 1), 5.5f);
  EXPECT_EQ(WKRE(1, 5), 5.5f);
  EXPECT_EQ(WKRE(64, 64), 5.5f);
}

// Files that must be refused, and a word of the reason the user is shown.
struct Refused {
  const char* what;
  // A std::string rather than a C string, because some cases contain zero bytes; those are built
  // with an explicit length, which must be kept in step with the text.
  std::string contents;
  // May be a fragment of the message, since it is searched for and not compared whole.
  const char* reason;
};

std::string withRow(int i, const std::string& row) {
  std::string s = kHeader;
  for (int k = 1; k <= 8; ++k) s += k == i ? row : rowText(k);
  return s;
}

// Apart from the given sizes, the header lines are well formed, so the size is what gets refused.
std::string sized(const std::string& line2) { return "DSAA\n" + line2 + "\n0 1\n0 1\n0 1\n" + allRows(); }

class RefusedFiles : public testing::GridfilesTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedFiles, ChangeNothingAndSayWhy) {
  TempDir dir;
  const std::string name = dir.file("bad.grd");
  writeFile(name, GetParam().contents);
  // Gives each element a different value, so that elements overwritten or moved show up in the
  // comparison below.
  for (int k = 0; k < kDim * kDim; ++k) WKRE.v[k] = static_cast<float>(k) * 0.5f;
  const Plane before = WKRE;
  // The typed line end answers the pause that follows the error message.
  ConsoleTap console(pc, "\n");
  Loaded g;
  g.gridid = "OLD-ID";
  EXPECT_FALSE(g.read(*this, name));
  EXPECT_EQ(g.infil, kUnlikely);
  EXPECT_EQ(g.gridid, "OLD-ID");
  EXPECT_EQ(g.nrow, -7);
  EXPECT_EQ(g.ncol, -7);
  for (float v : {g.xlo, g.xhi, g.ylo, g.yhi, g.zlo, g.zhi}) EXPECT_EQ(v, -7.0f);
  // Compares the bytes rather than the floats, so even a change between 0 and -0 would count.
  EXPECT_EQ(std::memcmp(&before, &WKRE, sizeof before), 0) << "the workspace changed";
  const std::string t = console.transcript();
  EXPECT_NE(t.find("Yo, there was an error reading:"), std::string::npos) << t;
  EXPECT_NE(t.find(name), std::string::npos) << t;
  // The reason can be broken over several screen lines, so it is looked for with line ends and
  // runs of blanks made single blanks.
  EXPECT_NE(flattened(t).find(GetParam().reason), std::string::npos) << t;
  // The pause prompt goes to the console's error output, so it is not looked for in the
  // transcript.
  EXPECT_NE(console.errors().find("Execution suspended :    Waiting for you to push <ENTER>    "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Dsaa, RefusedFiles,
    ::testing::Values(
        Refused{"header_word", "DSAA\n4 8\n0 thirty\n-5 65\n11 84\n" + allRows(),
                "Line 3: \"thirty\" is not a number."},
        Refused{"size_word", "DSAA\nfour 8\n", "Line 2: \"four\" is not a number."},
        Refused{"size_real", "DSAA\n4.0 8\n", "Line 2: \"4.0\" must be a whole number."},
        Refused{"size_fraction", "DSAA\n4 8.5\n", "Line 2: \"8.5\" must be a whole number."},
        Refused{"size_exponent", "DSAA\n4 8e0\n", "Line 2: \"8e0\" must be a whole number."},
        Refused{"control_bytes", withRow(2, "21 \x1b[2J\x07 23 24\n"),
                "Line 7: \"^[[2J^G\" is not a number (row 2, column 2)."},
        Refused{"nul_bytes", withRow(1, std::string("11 12 \0\0\x7f 14\n", 13)),
                "Line 6: \"^@^@^?\" is not a number (row 1, column 3)."},
        Refused{"too_long", withRow(1, "11 12 1" + std::string(400, '0') + " 14\n"),
                "Line 6: \"10000000000000000000...\" is too long for a number (row 1, column 3)."},
        Refused{"value_word", withRow(3, "31 32 x33 34\n"), "Line 8: \"x33\" is not a number (row 3, column 3)."},
        Refused{"value_out_of_range", withRow(8, "81 82 83 1e39\n"),
                "Line 13: \"1e39\" is out of range (row 8, column 4)."},
        Refused{"value_nan", withRow(2, "21 NaN 23 24\n"), "Line 7: \"NaN\" is not a finite number (row 2, column 2)."},
        Refused{"value_inf", withRow(2, "21 22 -inf 24\n"),
                "Line 7: \"-inf\" is not a finite number (row 2, column 3)."},
        Refused{"blank", withRow(5, "51 1.70141E+38 53 54\n"),
                "Line 10: \"1.70141E+38\" is a blanked node (row 5, column 2); a grid with blanks cannot be filtered."},
        Refused{"blank_negative", withRow(1, "-3e38 12 13 14\n"), "(row 1, column 1)"},
        Refused{"too_large", withRow(4, "41 42 43 -2e18\n"),
                "Line 9: \"-2e18\" is too large (row 4, column 4); grid values must lie within +-1E18"},
        Refused{"empty", "", "The file is empty."},
        Refused{"header_cut", "DSAA\n4 8\n0 30\n", "The file ended at line 3, before the header was complete."},
        Refused{"header_half_pair", "DSAA\n4 8\n0 30\n-5\n", "The file ended at line 4, before the header"},
        Refused{"values_cut", kHeader + rowText(1) + rowText(2) + "31 32\n",
                "The file ended at line 8, before all values were read (row 3, column 3)."},
        Refused{"no_values", kHeader, "The file ended at line 5, before all values were read (row 1, column 1)."},
        Refused{"rows_0", sized("4 0"), "Line 2 gives 4 columns, 0 rows; each must be 4, 8, 16, 32 or 64."},
        Refused{"rows_2", sized("4 2"), "gives 4 columns, 2 rows"},
        Refused{"rows_12", sized("4 12"), "gives 4 columns, 12 rows"},
        Refused{"rows_128", sized("4 128"), "gives 4 columns, 128 rows"},
        Refused{"rows_negative", sized("4 -8"), "gives 4 columns, -8 rows"},
        Refused{"cols_1", sized("1 8"), "gives 1 columns, 8 rows"},
        Refused{"cols_65", sized("65 8"), "gives 65 columns, 8 rows"},
        Refused{"cols_63", sized("63 8"), "gives 63 columns, 8 rows"},
        // Files of other formats are named by their first bytes, with the way
        // to a DSAA grid for a grid.
        Refused{"netcdf", std::string("CDF\x01\0\0\0\x02\0\0\0\x0a", 11),
                "This is a netCDF file, not a DSAA grid. Make one for the menu with: brackwen menugrid FILE OUT.grd"},
        Refused{"netcdf4", std::string("\x89HDF\r\n\x1a\n\0\0\0\0", 12), "This is an HDF5 file (netCDF-4), not"},
        Refused{"hdf4", std::string("\x0e\x03\x13\x01\0\x6a", 6), "This is an HDF4 file, not a DSAA grid."},
        Refused{"geotiff", std::string("II*\0\x08\0\0\0", 8), "This is a TIFF or GeoTIFF file, not a DSAA grid."},
        Refused{"geotiff_big_endian", std::string("MM\0*\0\0\0\x08", 8), "This is a TIFF or GeoTIFF file"},
        Refused{"surfer6", std::string("DSBB\x40\0\x40\0", 8) + std::string(40, '\0'), "This is a Surfer 6 binary"},
        Refused{"surfer7", std::string("DSRB\x04\0\0\0\x02\0\0\0", 12), "This is a Surfer 7 grid, not a DSAA"},
        Refused{"esri_ascii", "ncols 4\nnrows 4\nxllcorner 0\n", "This is an ESRI ASCII grid, not a DSAA grid."},
        Refused{"other_binary", std::string("\x7f\x45LF\x02\x01\0\0", 8),
                "This is a binary file, not a DSAA grid. Make one for the menu with: brackwen menugrid"},
        Refused{"png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16),
                "This is a PNG picture, not a DSAA grid (a text file that begins with DSAA)."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ReadFile, RefusesANameThatIsNoReadableFile) {
  TempDir dir;
  ConsoleTap console(pc, "\n");
  Loaded g;
  // Passes the temporary directory itself as the file name; the name is replaced by kUnlikely, as
  // for a file with bad contents.
  EXPECT_FALSE(g.read(*this, dir.path()));
  EXPECT_EQ(g.infil, kUnlikely);
  EXPECT_NE(console.transcript().find("It is a directory, not a file."), std::string::npos);
}

TEST_F(ReadFile, RefusesAFileItMayNotRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  const std::string name = dir.file("locked.grd");
  // The contents are a valid grid, so the missing permission is the one reason left to refuse it.
  writeFile(name, kHeader + allRows());
  ::chmod(name.c_str(), 0);
  ConsoleTap console(pc, "\n");
  Loaded g;
  EXPECT_FALSE(g.read(*this, name));
  EXPECT_NE(console.transcript().find("Permission denied"), std::string::npos);
}

class GetRFile : public testing::GridfilesTest {};

TEST_F(GetRFile, AsksAgainUntilAnExistingFileIsNamed) {
  TempDir dir;
  const std::string name = dir.file("a-name-that-is-longer-than-thirty-two-characters.grd");
  // A header without values is enough, because GETRFILE looks for the file and leaves its contents
  // to READFILE, which would refuse this one.
  writeFile(name, kHeader);
  const std::string missing = dir.file("missing.grd");
  // The missing name, Enter at the pause, then an empty answer, Enter, then the file with trailing blanks.
  ConsoleTap console(pc, missing + "\n\n\n\n" + name + "   \n");
  std::string fname;
  GETRFILE(fname);
  // The blanks typed after the name are gone, and the name is whole although it is longer than 32
  // characters.
  EXPECT_EQ(fname, name);
  const std::string t = console.transcript();
  EXPECT_NE(t.find("Input \"FILENAME.EXT\" to be filtered:"), std::string::npos);
  EXPECT_NE(t.find("The file you requested:"), std::string::npos);
  // The line end right after the name shows that the long path was neither cut nor broken over two
  // lines.
  EXPECT_NE(t.find("                        " + missing + "\n"), std::string::npos) << t;
  EXPECT_NE(console.errors().find("Now try DIR/W and/or <RETURN>."), std::string::npos);
}

}  // namespace
}  // namespace bw
