// Choices N, T, W and E through the whole menu.
#include "tests/support/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "gridfiles/gridfiles.h"
#include "tests/gridfiles/consoletap.h"

namespace bw {
namespace {

using testing::flattened;
using testing::readFile;
using testing::runSession;
using testing::TempDir;
using testing::writeFile;

// "3" answers the adapter question with neither adapter: no pictures to leave.
constexpr const char* kNoPictures = "3";

// Reads a DSAA file back to its values, checking its size on the way.
Plane valuesOf(const std::string& name, int nrow, int ncol) {
  // A separate Gridfiles does the reading, so nothing the session left in memory can help the file
  // along.
  const auto files = std::make_unique<Gridfiles>();
  std::string infil = name, gridid;
  int NROW = 0, NCOL = 0;
  float XLO, XHI, YLO, YHI, ZLO, ZHI;
  const bool read = files->READFILE(infil, gridid, NROW, NCOL, XLO, XHI, YLO, YHI, ZLO, ZHI, files->WKRE);
  // A wrong size or a refused read fails the test here, but the workspace is returned all the
  // same, since a function with a result cannot use ASSERT_TRUE.
  EXPECT_TRUE(read && NROW == nrow && NCOL == ncol) << name;
  return files->WKRE;
}

// A 16-column, 8-row grid: a ramp with a bump.
std::string fixtureGrid() {
  std::string text = "DSAA\n16 8\n0 15\n0 7\n0 100\n";
  for (int i = 1; i <= 8; ++i) {
    // The bump is 50 at row 4, column 9, where the value is 12 + 9 + 50 = 71.
    for (int j = 1; j <= 16; ++j) text.append(" ").append(std::to_string(i * 3 + j + (i == 4 && j == 9 ? 50 : 0)));
    text += "\n";
  }
  return text;
}

TEST(GridSession, WriteAfterReadGivesTheGridBack) {
  TempDir dir;
  const std::string in = dir.file("in.grd"), out = dir.file("out.grd");
  writeFile(in, fixtureGrid());
  // The script is one run of typed input: N takes a name up to the line end, 3 and the menu
  // letters are single keys without one, and X leaves.
  const auto s = runSession(std::string("N") + in + "\n" + kNoPictures + "W" + out + "\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_NE(s.transcript.find("I have to do the inverse transform, you wait."), std::string::npos);
  EXPECT_NE(s.transcript.find("I write the data to:"), std::string::npos);
  // The values went through the transform and back, so they are compared with a tolerance, while
  // the start of the file is compared as text.
  const Plane back = valuesOf(out, 8, 16);
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 16; ++j)
      EXPECT_NEAR(back(i, j), static_cast<float>(i * 3 + j + (i == 4 && j == 9 ? 50 : 0)), 1e-4f) << i << "," << j;
  EXPECT_TRUE(readFile(out).starts_with("DSAA\r\n 16  8\r\n   0.00000000E+00     15.00000000\r\n"));
}

TEST(GridSession, WriteAfterTheDemonstrationGridKeepsItsValues) {
  TempDir dir;
  const std::string out = dir.file("demo.grd");
  const auto s = runSession(std::string("T") + kNoPictures + "W" + out + "\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  const Plane back = valuesOf(out, 32, 32);
  EXPECT_NEAR(back(16, 16), 0.99995f, 1e-4f);
  EXPECT_NEAR(back(1, 1), 0.03935f, 1e-4f);
}

TEST(GridSession, AFailedReadLeavesTheGridInUse) {
  TempDir dir;
  const std::string before = dir.file("before.grd"), after = dir.file("after.grd"), bad = dir.file("bad.grd");
  writeFile(bad, "DSAA\n8 8\n0 1\n0 1\n0 1\n1 2 3 4 5 6 7 8\n1 2 3\n");
  // W, then a read that fails half-way, then W again and a filter's restore (S) and W.
  const auto s = runSession(std::string("T") + kNoPictures + "W" + before + "\nN" + bad + "\n\nW" + after + "\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_NE(flattened(s.transcript).find("The file ended at line 7, before all values were read (row 2, column 4)."),
            std::string::npos)
      << s.transcript;
  // Both files are written from the grid in use, so equal bytes show that the half-read values
  // never reached it.
  EXPECT_EQ(readFile(after), readFile(before));
}

TEST(GridSession, AFailedReadLeavesTheStoredSpectrum) {
  TempDir dir;
  const std::string before = dir.file("before.grd"), after = dir.file("after.grd"), bad = dir.file("bad.grd");
  // The size 64 by 64 is allowed and larger than the 32 by 32 grid in use, so the read fails only
  // for want of values.
  writeFile(bad, "DSAA\n64 64\n0 1\n0 1\n0 1\n");
  // S restores the unfiltered grid from the stored spectrum, before and after the failed read.
  const auto s = runSession(std::string("T") + kNoPictures + "SW" + before + "\nN" + bad + "\n\nSW" + after + "\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(readFile(after), readFile(before));
}

TEST(GridSession, AFailedFirstReadLeavesNoGrid) {
  TempDir dir;
  const std::string bad = dir.file("bad.grd");
  writeFile(bad, "DSAA\n5 5\n");
  // The first line feed ends the name and the second answers the pause; L then has no grid to work
  // on.
  const auto s = runSession("N" + bad + "\n\nLX");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_NE(flattened(s.transcript).find("Line 2 gives 5 columns, 5 rows; each must be 4, 8, 16, 32 or 64."),
            std::string::npos);
  EXPECT_NE(s.transcript.find("Whoa!, You gotta read a file"), std::string::npos);
  // L must stop before it gets to its own question.
  EXPECT_EQ(s.transcript.find("Which display"), std::string::npos);
}

TEST(GridSession, AWriteThatFailsGoesBackToTheMenu) {
  TempDir dir;
  const std::string out = dir.file("missing/out.grd"), good = dir.file("good.grd");
  // The folder "missing" is not created, so the first W fails; the second shows that the menu and
  // the grid are still usable.
  const auto s = runSession(std::string("T") + kNoPictures + "W" + out + "\n\nW" + good + "\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  EXPECT_NE(s.transcript.find("Yo, there was an error writing:"), std::string::npos);
  EXPECT_TRUE(readFile(good).starts_with("DSAA\r\n 32 32\r\n"));
}

TEST(GridSession, ExtractOnAFreshGridWritesGridValues) {
  TempDir dir;
  const std::string in = dir.file("in.grd"), out = dir.file("profile.dat");
  writeFile(in, fixtureGrid());
  // The two answers are the ends of the profile as row and column: row 4 from column 7 to column
  // 10, which makes four points.
  const auto s = runSession(std::string("N") + in + "\n" + kNoPictures + "E" + out + "\n4,7\n4,10\nX");
  ASSERT_EQ(s.status, 0) << s.errors;
  const std::string text = readFile(out);
  ASSERT_EQ(text.size(), 4u * 41u) << text;
  const int cols[] = {7, 8, 9, 10};
  // A record takes 41 characters, of which the last two are left out of the line. Counting from 0,
  // characters 1 to 11 hold the row, 12 to 22 the column, and those from 23 on the value.
  for (int k = 0; k < 4; ++k) {
    const std::string line = text.substr(41u * static_cast<unsigned>(k), 39);
    EXPECT_EQ(std::stoi(line.substr(1, 11)), 4);
    EXPECT_EQ(std::stoi(line.substr(12, 11)), cols[k]);
    EXPECT_NEAR(std::stof(line.substr(23)), static_cast<float>(12 + cols[k] + (cols[k] == 9 ? 50 : 0)), 1e-4f);
  }
}

}  // namespace
}  // namespace bw
