// Every bad input tried end to end: malformed grid files and extreme answers
// at every prompt. Afterwards the program is back at the menu, the grid in
// use and its stored spectrum are unchanged, nothing half-written is left,
// and every file written holds finite values and reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace bw {
namespace {

using testing::readFile;
using testing::runSession;
using testing::TempDir;
using testing::writeFile;

// A well-formed 4 by 4 file, its lines given.
std::string grid4(const std::string& sizeLine = "4 4", const std::string& rows = "") {
  std::string text = "DSAA\n" + sizeLine + "\n0 3\n0 3\n1 16\n";
  text += rows.empty() ? "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n" : rows;
  return text;
}

// The values of a written DSAA file (lines 6 on), empty when it is no grid.
std::vector<double> valuesIn(const std::string& path) {
  std::istringstream in(readFile(path));
  std::string line;
  std::vector<double> values;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n < 6) continue;
    std::istringstream fields(line);
    for (std::string v; fields >> v;) values.push_back(std::stod(v));
  }
  return values;
}

void expectFinite(const std::string& path) {
  const auto values = valuesIn(path);
  EXPECT_FALSE(values.empty()) << path;
  for (double v : values) EXPECT_TRUE(std::isfinite(v)) << path;
}

// Only the files a test made itself are in its folder afterwards.
void expectOnly(const TempDir& dir, std::vector<std::string> names) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) found.push_back(e.path().filename());
  std::sort(found.begin(), found.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(found, names);
}

struct BadFile {
  const char* name;
  std::string contents;  // empty with directory: a folder of that name
  bool directory = false;
};

std::vector<BadFile> badFiles() {
  std::string million = grid4("4 4", "1 2 3 " + std::string(1000000, '9') + "\n5 6 7 8\n9 10 11 12\n13 14 15 16\n");
  std::string longLine = "DSAA\n4 4\n0 3\n0 3\n1 16\n" + std::string(1000000, ' ') + "x\n";
  std::string binary;
  for (int k = 0; k < 4096; ++k) binary += static_cast<char>((k * 37 + 11) % 256);
  return {
      {"empty", ""},
      {"header_only", "DSAA\n4 4\n0 3\n0 3\n1 16\n"},
      {"size_zero", grid4("0 0")},
      {"size_negative", grid4("-4 4")},
      {"size_one", grid4("1 1", "5\n")},
      {"size_two", grid4("2 2", "1 2\n3 4\n")},
      {"size_not_power_of_two", grid4("12 4")},
      {"size_above_64", grid4("128 4")},
      {"size_absurd", grid4("99999999999 4")},
      {"size_real", grid4("4.0 4")},
      {"letters", grid4("4 4", "1 2 3 4\n5 six 7 8\n9 10 11 12\n13 14 15 16\n")},
      {"overflow", grid4("4 4", "1 2 3 4\n5 6 7 1e39\n9 10 11 12\n13 14 15 16\n")},
      {"nan", grid4("4 4", "1 2 3 4\n5 6 7 8\n9 NaN 11 12\n13 14 15 16\n")},
      {"blank_value", grid4("4 4", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 1.70141e38\n")},
      {"huge_value", grid4("4 4", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 -1e30\n")},
      {"row_short", grid4("4 4", "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15\n")},
      {"rows_missing", grid4("4 4", "1 2 3 4\n5 6 7 8\n")},
      {"million_digit_value", million},
      {"million_character_line", longLine},
      {"binary", binary},
      {"nul_bytes", grid4("4 4", std::string("1 2") + '\0' + " 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n")},
      {"directory", "", true},
  };
}

TEST(BadGridFiles, AreRefusedAndChangeNothing) {
  for (const BadFile& bad : badFiles()) {
    TempDir dir;
    const std::string path = dir.file(bad.name);
    if (bad.directory)
      std::filesystem::create_directory(path);
    else
      writeFile(path, bad.contents);
    // The demonstration grid, written; the bad file; written again, and the
    // unfiltered grid restored from its stored spectrum and written.
    const std::string script = "T3W" + dir.file("before.grd") + "\nN" + path + "\n\nW" + dir.file("after.grd") +
                               "\nS\rW" + dir.file("restored.grd") + "\nX";
    const auto s = runSession(script);
    EXPECT_EQ(s.status, 0) << bad.name << s.errors;
    EXPECT_NE(s.transcript.find("Yo, there was an error reading:"), std::string::npos) << bad.name;
    const std::string before = readFile(dir.file("before.grd"));
    EXPECT_EQ(readFile(dir.file("after.grd")), before) << bad.name;
    EXPECT_EQ(readFile(dir.file("restored.grd")), before) << bad.name;
    expectOnly(dir, {bad.name, "before.grd", "after.grd", "restored.grd"});
  }
}

// Answers at every prompt of a demonstration-grid session. Each script ends
// by writing out.grd and choosing X, so it must get back to the menu.
struct Answers {
  const char* name;
  std::string keys;
};

std::vector<Answers> extremeAnswers() {
  const std::string longName(1000, 'n');
  return {
      {"cutoff_huge", "L1e30\n"},
      {"cutoff_tiny", "L1e-30\n"},
      {"cutoff_negative_zero_then_good", "L-8\n0\n8\n"},
      {"cutoff_exponent_many_values", "L8e0 9 10 11\n"},
      {"cutoff_slash_then_good", "L/\n8\n"},
      {"cutoff_empty_lines", "L\n\n\n8\n"},
      {"cutoff_backspace_control", "L\x08\x01\x1b[2J\n8\n"},
      {"cutoff_letters_nan_inf", "Leight\nnan\n-inf\n8\n"},
      {"highpass_huge_tiny", "H3e38\nH1e-45\n"},
      {"bandpass_refusals", "B0\n16\n-1\n16\n4\n16\n4\n"},
      {"bandpass_extreme", "B1e38\n1e-38\n"},
      {"notch_equal_then_good", "R8\n8\n16\n8\n"},
      {"notch_extreme", "R3e38\n1e-30\n"},
      {"continuation_up_huge", "C1e30\n"},
      {"continuation_down_huge_then_small", "C-1e30\n-100\n-1\n"},
      {"continuation_zero_tiny", "C0\nC-1e-30\n"},
      {"derivative_refusals", "V\n 1\n9\n3\n"},
      {"derivative_all_orders", "V1\nV2\nV12\n"},
      {"azimuth_refusals", "A270\n0\n361\n0\n-400\n0\n0\n90\n"},
      {"azimuth_extremes", "A-360\n360\nA1e30\n0\n-90\n90\n"},
      {"profile_out_of_bounds_then_good", "Ep.dat\n0,0\n40,40\n1 1\n32,32\n"},
      {"profile_same_node", "Ep.dat\n5,5\n5,5\n"},
      {"write_long_name", std::string("W").append(longName) + "\n\n"},
      {"write_control_characters", "Wa\x01\x02.grd\n"},
      {"spectrum_then_restore", "P\rS\r"},
  };
}

TEST(ExtremeAnswers, GetBackToTheMenuWithFiniteData) {
  for (const Answers& a : extremeAnswers()) {
    TempDir dir;
    const std::string out = dir.file("out.grd");
    // "3": no pictures; Enter answers any picture prompt and pause prompt.
    const auto s = runSession("T3" + a.keys + "W" + out + "\nX");
    EXPECT_EQ(s.status, 0) << a.name << ": " << s.errors;
    EXPECT_NE(s.transcript.rfind("Here are the filtering options"), std::string::npos) << a.name;
    expectFinite(out);
    // The file written reads back with N.
    const auto again = runSession("N" + out + "\n3W" + dir.file("again.grd") + "\nX");
    EXPECT_EQ(again.status, 0) << a.name;
    EXPECT_EQ(again.transcript.find("Yo, there was an error reading:"), std::string::npos) << a.name;
    EXPECT_EQ(valuesIn(dir.file("again.grd")).size(), valuesIn(out).size()) << a.name;
  }
}

TEST(ExtremeAnswers, EveryFilterOnEveryPictureDrawsAndReturns) {
  // The same answers with the EGA and the CGA pictures, every view turned.
  for (const char* adapter : {"1", "2"}) {
    TempDir dir;
    // At a picture, "R" then a direction turns it; any other key leaves it.
    const std::string turns = "RRRRRBRBRURURURDRDRDRDRDRDRD";
    std::string keys = std::string("T") + adapter + turns + "q";
    keys += "L8\n" + turns +
            "q"
            "H8\nq"
            "B16\n4\nq"
            "R16\n8\nq"
            "C-2\nq"
            "V3\nq"
            "A0\n0\nq"
            "Pq"
            "Sq";
    const auto s = runSession(keys + "W" + dir.file("out.grd") + "\nX");
    EXPECT_EQ(s.status, 0) << adapter << s.errors;
    expectFinite(dir.file("out.grd"));
  }
}

// The text with every run of blanks and line ends made one blank.
std::string flat(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || (!out.empty() && out.back() != ' ')) out += blank ? ' ' : c;
  }
  return out;
}

// An 8 by 8 grid of +-amplitude in a chequer pattern: all its power sits at
// the highest wavenumber, where the derivatives and downward continuation
// gain the most.
std::string chequer(double amplitude) {
  std::ostringstream text;
  text << "DSAA\n8 8\n0 7\n0 7\n" << -amplitude << " " << amplitude << "\n";
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) text << ((i + j) % 2 == 0 ? amplitude : -amplitude) << " ";
    text << "\n";
  }
  return text.str();
}

struct HugeGrid {
  const char* name;
  double amplitude;
  std::string keys;                   // after N and the screen answer; "@" stands for the test folder
  std::vector<const char*> refusals;  // shown, in this order
};

// Operations whose grid or power spectrum would pass what a grid file may
// hold are refused before anything changes; whatever is written reads back.
TEST(HugeGrids, AreRefusedWhereTheyWouldPassTheFileLimit) {
  const HugeGrid cases[] = {
      {"load", 1e18, "", {"their power spectrum would pass 1E18, the most a grid file may hold."}},
      {"derivatives",
       1e8,
       "V3\nV2\nW@ref.grd\nV1\n",
       {"The third vertical derivative of these data is too large:",
        "The second vertical derivative of these data is too large:",
        "The power spectrum of these data is too large to show:"}},
      {"continuation",
       1e8,
       "C-1\n-0.3\n",
       {"Continuing that far down would blow up the data.", "The power spectrum of these data is too large to show:"}},
      {"spectrum shown", 1e3, "", {}},
  };
  for (const HugeGrid& c : cases) {
    TempDir dir;
    const std::string grid = dir.file("huge.grd");
    writeFile(grid, chequer(c.amplitude));
    std::string keys = c.keys;
    if (const std::size_t at = keys.find('@'); at != std::string::npos) keys.replace(at, 1, dir.path() + "/");
    const bool loads = c.amplitude < 1e18;
    const std::string script =
        "N" + grid + "\n\n" +
        (loads ? "3" + keys + "W" + dir.file("out.grd") + "\nPW" + dir.file("spectrum.grd") + "\n" : std::string()) +
        "X";
    const auto s = runSession(script);
    EXPECT_EQ(s.status, 0) << c.name << s.errors;
    const std::string flattened = flat(s.transcript);
    std::size_t at = 0;
    for (const char* refusal : c.refusals) {
      at = flattened.find(refusal, at);
      EXPECT_NE(at, std::string::npos) << c.name << ": " << refusal;
    }
    if (!loads) continue;
    // The refused derivatives leave the grid as loaded.
    if (c.keys.find("Wref") != std::string::npos) {
      EXPECT_EQ(valuesIn(dir.file("ref.grd")), valuesIn(grid)) << c.name;
    }
    // Whatever was written reads back: the grid, and what W wrote after P
    // (the spectrum, or after a refused P the grid as it was).
    for (const char* written : {"out.grd", "spectrum.grd"}) {
      expectFinite(dir.file(written));
      const auto again = runSession("N" + dir.file(written) + "\n\n3X");
      EXPECT_EQ(flat(again.transcript).find("Yo, there was an error reading:"), std::string::npos)
          << c.name << ": " << written;
    }
    if (c.refusals.empty()) {
      EXPECT_NE(valuesIn(dir.file("spectrum.grd")), valuesIn(grid)) << c.name << ": P shows the spectrum";
    }
  }
}

}  // namespace
}  // namespace bw
