
/*
 * Checks the choice of nodes between two ends of a profile, then the dialogue that writes them to
 * a file. profilePath is tested alone against listed paths and for gaps over many lines. EXTRACT
 * is then run with typed answers from a ConsoleTap, and its results are read from the file it
 * wrote and from the console transcript. The workspace must be numbered before EXTRACT runs, since
 * the file lines are compared with those numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gridfiles/profilepath.h"
#include "tests/gridfiles/consoletap.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using testing::ConsoleTap;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

struct PathCase {
  // Becomes the suffix of the test's name, so it must be unique in the list and made of letters,
  // digits and underscores.
  const char* what;
  int i1, j1, i2, j2;
  // In order from the first end to the second, both included; empty when the ends coincide.
  std::vector<ProfileNode> nodes;
};

class ProfilePaths : public testing::GridfilesTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ProfilePaths, TakeTheNearestNodes) {
  const PathCase& c = GetParam();
  const ProfilePath p = profilePath(c.i1, c.j1, c.i2, c.j2);
  EXPECT_EQ(p.nodes, c.nodes);
  // A single node has equal columns too, but does not count as running along a column.
  EXPECT_EQ(p.alongColumn, c.j1 == c.j2 && c.i1 != c.i2);
}

// The path steps by one along the longer direction and rounds the other to the nearest node. In
// "shallow" the row at column 6 is 1 + 5 * 2/7 = 2.43, so 2, and at column 7 it is 2.71, so 3. A
// half goes towards the second end: from (1, 1) to (2, 3) the middle row 1.5 becomes 2, but on the
// way back it becomes 1. A path with ties is therefore not its reverse read backwards.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProfilePaths,
    ::testing::Values(
        PathCase{"same_node", 4, 4, 4, 4, {}}, PathCase{"row_forward", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        PathCase{"row_backward", 3, 13, 3, 10, {{3, 13}, {3, 12}, {3, 11}, {3, 10}}},
        PathCase{"column_forward", 1, 5, 3, 5, {{1, 5}, {2, 5}, {3, 5}}},
        PathCase{"column_backward", 4, 2, 1, 2, {{4, 2}, {3, 2}, {2, 2}, {1, 2}}},
        PathCase{"shallow", 1, 1, 3, 8, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 7}, {3, 8}}},
        PathCase{"steep", 1, 1, 8, 3, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}}},
        PathCase{"shallow_backward", 3, 8, 1, 1, {{3, 8}, {3, 7}, {2, 6}, {2, 5}, {2, 4}, {2, 3}, {1, 2}, {1, 1}}},
        PathCase{"steep_backward", 8, 3, 1, 1, {{8, 3}, {7, 3}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        PathCase{"tie_forward", 1, 1, 2, 3, {{1, 1}, {2, 2}, {2, 3}}},
        PathCase{"tie_backward", 2, 3, 1, 1, {{2, 3}, {1, 2}, {1, 1}}},
        PathCase{"steep_tie_forward", 1, 1, 3, 2, {{1, 1}, {2, 2}, {3, 2}}},
        PathCase{"steep_tie_backward", 3, 2, 1, 1, {{3, 2}, {2, 1}, {1, 1}}},
        PathCase{"diagonal", 5, 5, 1, 1, {{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}}},
        PathCase{"antidiagonal", 1, 4, 4, 1, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}},
        PathCase{"falling_shallow", 4, 1, 1, 7, {{4, 1}, {3, 2}, {3, 3}, {2, 4}, {2, 5}, {1, 6}, {1, 7}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ProfilePath, EndsExactlyOnTheSecondNodeAcrossTheLargestGrid) {
  for (int i2 = 1; i2 <= 64; ++i2)
    for (int j2 = 1; j2 <= 64; ++j2) {
      const ProfilePath p = profilePath(1, 1, i2, j2);
      // The path is empty here, so this must come before back() is called on it.
      if (i2 == 1 && j2 == 1) continue;
      ASSERT_EQ(p.nodes.back(), (ProfileNode{i2, j2})) << i2 << "," << j2;
      // Neighbouring nodes differ by at most one row and one column, so the path has no gaps.
      for (std::size_t k = 1; k < p.nodes.size(); ++k) {
        ASSERT_LE(std::abs(p.nodes[k].row - p.nodes[k - 1].row), 1);
        ASSERT_LE(std::abs(p.nodes[k].col - p.nodes[k - 1].col), 1);
      }
    }
}

// The workspace holds 100 * row + column, so every line of the file shows its node.
void fillNumbered(Gridfiles& files) {
  // Columns stay below 100, so no two nodes share a value; the largest, 6464, is exact in a float.
  for (int i = 1; i <= 64; ++i)
    for (int j = 1; j <= 64; ++j) files.WKRE(i, j) = static_cast<float>(100 * i + j);
}

// One line as EXTRACT writes it: a blank, two fields of 11 and one of 16 make 39 characters,
// followed by CR and LF.
std::string profileLine(int row, int col) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " %11d%11d%16.8f\r\n", row, col, 100.0 * row + col);
  return buf;
}

class Extract : public testing::GridfilesTest {};

TEST_F(Extract, WritesOneLinePerNodeAlongARowBackwards) {
  fillNumbered(*this);
  TempDir dir;
  const std::string name = dir.file("profile.dat");
  // The two numbers of an end may be separated by a comma or a blank; both forms are typed here.
  ConsoleTap console(pc, "3,13\n3 10\n");
  EXTRACT(64, 64, 16, 16, 64, 16, name);
  EXPECT_EQ(readFile(name), profileLine(3, 13) + profileLine(3, 12) + profileLine(3, 11) + profileLine(3, 10));
  EXPECT_EQ(profileLine(3, 13).size(), 39u + 2u);
  const std::string t = console.transcript();
  EXPECT_NE(t.find("You are working with a 16 by 16 grid."), std::string::npos) << t;
  EXPECT_NE(t.find("Writing to: " + name), std::string::npos);
  // The message for the last node, which shows that the count ran to the second end.
  EXPECT_NE(t.find("I write row  3, column 10, you wait."), std::string::npos) << t;
}

TEST_F(Extract, NamesTheColumnFirstAlongAColumn) {
  fillNumbered(*this);
  TempDir dir;
  const std::string name = dir.file("column.dat");
  ConsoleTap console(pc, "4,2\n1,2\n");
  EXTRACT(64, 64, 8, 4, 64, 8, name);
  EXPECT_EQ(readFile(name), profileLine(4, 2) + profileLine(3, 2) + profileLine(2, 2) + profileLine(1, 2));
  EXPECT_NE(console.transcript().find("I write column  2, row  1, you wait."), std::string::npos);
}

TEST_F(Extract, AsksAgainForEndsOutsideTheGrid) {
  fillNumbered(*this);
  TempDir dir;
  const std::string name = dir.file("bounds.dat");
  // Row 0; then a column beyond the 4 columns; then a row beyond the 8 rows; then a diagonal.
  ConsoleTap console(pc, "0,1\n2,2\n1,1\n2,5\n9,1\n1,1\n1,1\n2,3\n");
  EXTRACT(64, 64, 8, 4, 64, 8, name);
  EXPECT_EQ(readFile(name), profileLine(1, 1) + profileLine(2, 2) + profileLine(2, 3));
  const std::string t = console.transcript();
  std::size_t whoops = 0;
  // Moving on by one character after a hit keeps the search from finding the same message again.
  for (std::size_t p = 0; (p = t.find("Whoops, out of bounds for your grid, try again.", p)) != std::string::npos; ++p)
    ++whoops;
  EXPECT_EQ(whoops, 3u) << t;
}

TEST_F(Extract, WritesNothingForASingleNodeAndSaysSo) {
  fillNumbered(*this);
  TempDir dir;
  const std::string existing = dir.file("existing.dat");
  writeFile(existing, "keep me");
  const std::string fresh = dir.file("fresh.dat");
  // Two names, because a refused profile must neither empty a file that is there nor create one
  // that is not.
  for (const std::string& name : {existing, fresh}) {
    // Made anew for each name: it resets the virtual PC, so the second transcript does not begin
    // with the first screen.
    ConsoleTap console(pc, "2,2\n2,2\n");
    EXTRACT(64, 64, 8, 8, 64, 8, name);
    const std::string t = console.transcript();
    EXPECT_NE(t.find("Both ends are the same node, so there is no profile."), std::string::npos) << t;
    EXPECT_NE(t.find("Nothing is written."), std::string::npos) << t;
    EXPECT_EQ(t.find("Writing to:"), std::string::npos) << t;
  }
  EXPECT_EQ(readFile(existing), "keep me");
  EXPECT_FALSE(std::filesystem::exists(fresh));
}

TEST_F(Extract, ReportsAFileThatCannotBeWrittenAndReturns) {
  fillNumbered(*this);
  TempDir dir;
  // The directory "nowhere" is not created, so the file cannot be opened.
  const std::string name = dir.file("nowhere/profile.dat");
  // The empty third line answers the pause after the error message; its prompt goes to the error
  // output, not to the transcript.
  ConsoleTap console(pc, "1,1\n1,3\n\n");
  EXTRACT(64, 64, 8, 8, 64, 8, name);
  const std::string t = console.transcript();
  EXPECT_NE(t.find("Yo, there was an error writing:"), std::string::npos) << t;
  EXPECT_NE(t.find("No such file or directory"), std::string::npos) << t;
  EXPECT_NE(console.errors().find("Waiting for you to push <ENTER>"), std::string::npos);
}

}  // namespace
}  // namespace bw
