// The workbench used as an attacker or a careless user would: every row
// checks the exit status, the message, and that nothing was changed or
// left behind; then the outputs that must keep what they replace, and
// readers that run while the program replaces a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "brackwen/io.h"
#include "core/dsaa.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

namespace fs = std::filesystem;

// The folder as a list: each entry's name, kind, and a regular file's bytes.
std::vector<std::string> stateOf(const std::string& folder) {
  std::vector<std::string> state;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    std::string entry = name + " mode " + std::to_string(st.st_mode);
    if (S_ISLNK(st.st_mode)) entry += " -> " + fs::read_symlink(e.path()).string();
    if (S_ISREG(st.st_mode)) entry += " = " + testing::readFile(e.path().string());
    state.push_back(entry);
  }
  std::sort(state.begin(), state.end());
  return state;
}

bool root() { return ::geteuid() == 0; }

// Runs a shell command in `folder`; true when it succeeds.
bool shell(const std::string& folder, const std::string& command) {
  return command.empty() || std::system(("cd '" + folder + "' && " + command).c_str()) == 0;
}

// Runs a shell command line in `folder`, the program in it as $B, with its
// output and errors together; the exit status.
int run(const std::string& folder, const std::string& command, std::string& output) {
  return runProgram(folder, "--version >/dev/null; B='" + programPath() + "'; { " + command + "; }", output);
}

struct Hostile {
  const char* what;
  std::string prepare;  // shell commands that set the folder up
  std::string args;     // the shell command line; the program is $B
  int status;
  std::string message;  // in the output
  bool needsRoot = false;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.what; }

class HostileCases : public ::testing::TestWithParam<Hostile> {
 protected:
  void SetUp() override {
    Grid g = sample(withGradient(sphere(20, 15, 4, 400), 0.2, 0.1).field, 30, 41, 0.5, 0.5);
    brackwen::writeDsaa(g, dir.file("in.grd"));
  }
  testing::TempDir dir;
};

TEST_P(HostileCases, AreRefusedAndChangeNothing) {
  const Hostile& h = GetParam();
  if (h.needsRoot && !root()) GTEST_SKIP() << "making a device node needs root";
  ASSERT_TRUE(shell(dir.path(), h.prepare)) << h.prepare;
  const std::vector<std::string> before = stateOf(dir.path());
  std::string output;
  EXPECT_EQ(run(dir.path(), h.args, output), h.status) << output;
  EXPECT_NE(output.find(h.message), std::string::npos) << output;
  EXPECT_EQ(output.find(".brackwen-"), std::string::npos) << output;
  EXPECT_EQ(stateOf(dir.path()), before);
}

// A Surfer 7 grid made by GDAL from in.grd, then one of its header's fields
// patched: the rotation (a double at byte 76) or the rows and columns (at 20).
const std::string kSurfer7 = "gdal_translate -q -of GS7BG in.grd s7.grd && ";
const std::string kRotate45 =
    "printf '\\000\\000\\000\\000\\000\\200\\106\\100' | dd of=s7.grd bs=1 seek=76 conv=notrunc 2>/dev/null";
const std::string kClaimHuge =
    "printf '\\060\\165\\000\\000\\060\\165\\000\\000' | dd of=s7.grd bs=1 seek=20 conv=notrunc 2>/dev/null";

INSTANTIATE_TEST_SUITE_P(
    Rows, HostileCases,
    ::testing::Values(
        // Outputs that are not plain files, or not ours to replace.
        Hostile{"device_output", "mknod null c 1 3", "$B filter in.grd null --lowpass 4 --format GTiff", 1,
                "null: It is not a regular file.", true},
        Hostile{"fifo_output", "mkfifo pipe", "$B filter in.grd pipe --lowpass 4 --format GTiff", 1,
                "pipe: It is not a regular file."},
        Hostile{"folder_output", "mkdir sub", "$B filter in.grd sub --lowpass 4 --format GTiff", 1, "sub: is a folder"},
        Hostile{"read_only_output", "cp in.grd ro.grd && chmod 444 ro.grd", "$B filter in.grd ro.grd --lowpass 4", 1,
                "ro.grd: The file is write-protected; it is not replaced."},
        Hostile{"dangling_link_output", "ln -s nowhere.grd link.grd", "$B filter in.grd link.grd --lowpass 4", 1,
                "it is not followed"},
        Hostile{"foreign_data_file", "echo someone\\'s > survey", "$B filter in.grd survey.ers --lowpass 4", 1,
                "survey, a file this program did not write"},
        Hostile{"folder_as_data_file", "mkdir survey", "$B filter in.grd survey.ers --lowpass 4", 1,
                "It is a directory, not a file."},
        Hostile{"full_standard_output", "mknod full c 1 7", "$B spectrum in.grd > full", 1,
                "cannot write to standard output: No space left on device", true},
        // Formats that would lose the values or write nothing.
        Hostile{"format_mem", "", "$B filter in.grd out.x --lowpass 4 --format MEM", 2,
                "MEM cannot hold 4-byte reals as they are; the formats that hold 4-byte reals: dsaa, dsbb, dsrb, "},
        Hostile{"format_vrt", "", "$B filter in.grd out.vrt --lowpass 4 --format VRT", 2,
                "VRT cannot hold 4-byte reals"},
        Hostile{"format_png", "", "$B filter in.grd out.png --lowpass 4", 2, "PNG files cannot hold 4-byte reals"},
        Hostile{"format_hf2", "", "$B filter in.grd out.hf2 --lowpass 4 --format HF2", 2, "GTiff"},
        Hostile{"format_nwt_grd", "", "$B filter in.grd out.x --lowpass 4 --format NWT_GRD", 2, "cannot hold"},
        // Inputs that would be read wrongly or not whole.
        Hostile{"complex_input", "gdal_translate -q -ot CFloat32 in.grd c.tif", "$B filter c.tif out.grd --lowpass 4",
                1, "c.tif: the grid holds complex values"},
        Hostile{"two_bands", "gdalbuildvrt -q -separate m.vrt in.grd in.grd && gdal_translate -q m.vrt m.tif",
                "$B filter m.tif out.grd --lowpass 4", 1, "m.tif: the file holds 2 bands: choose one with --band N"},
        Hostile{"band_past_the_last", "gdalbuildvrt -q -separate m.vrt in.grd in.grd && gdal_translate -q m.vrt m.tif",
                "$B filter m.tif out.grd --lowpass 4 --band 3", 1, "there is no band 3, only 2"},
        Hostile{"rotated_surfer7", kSurfer7 + kRotate45, "$B filter s7.grd out.grd --lowpass 4", 1,
                "s7.grd: the grid is rotated"},
        Hostile{"surfer7_claiming_too_much", kSurfer7 + kClaimHuge, "$B spectrum s7.grd", 1,
                "s7.grd: the header claims 30000 by 30000 values, more than the file's"},
        Hostile{"dsaa_claiming_too_much", "printf 'DSAA\\n20000 20000\\n0 1\\n0 1\\n0 1\\n1 2\\n' > big.grd",
                "$B filter big.grd out.grd --lowpass 4", 1,
                "the header claims 20000 by 20000 values, more than the file's 33 bytes can hold"},
        Hostile{"values_past_the_grid", "printf 'DSAA\\n2 2\\n0 1\\n0 1\\n0 1\\n1 2\\n3 4\\n5\\n' > more.grd",
                "$B spectrum more.grd", 1, "line 8: '5' after the last of the 2 by 2 values the header claims"},
        Hostile{"unreadable_input", "cp in.grd secret.grd && chmod 000 secret.grd && chmod 777 .",
                "setpriv --reuid=65534 --regid=65534 --clear-groups $B spectrum secret.grd", 1,
                "secret.grd: permission denied"},
        // Numbers and operations that mean nothing.
        Hostile{"hexadecimal_number", "", "$B filter in.grd out.grd --lowpass 0x10", 2,
                "--lowpass: '0x10' is not a number"},
        Hostile{"continuation_to_nothing", "", "$B filter in.grd out.grd --continue 1e308", 2,
                "upward continuation of 1e308 leaves nothing"}),
    [](const auto& info) { return std::string(info.param.what); });

// An output is written through a link the user names, and replaces a file
// keeping its mode and owner; a file of several hard links stays one file.
TEST(HostileOutputs, KeepWhatTheyReplace) {
  testing::TempDir dir;
  Grid g = sample(withGradient(sphere(20, 15, 4, 400), 0.2, 0.1).field, 30, 41, 0.5, 0.5);
  brackwen::writeDsaa(g, dir.file("in.grd"));
  ASSERT_TRUE(shell(dir.path(),
                    "cp in.grd real.tif && ln -s real.tif link.tif && chmod 640 real.tif && "
                    "cp in.grd hard.grd && ln hard.grd other.grd" +
                        std::string(root() ? " && chown 12345:54321 real.tif" : "")));
  std::string output;
  ASSERT_EQ(runProgram(dir.path(), "filter in.grd link.tif --lowpass 4 --quiet", output), 0) << output;
  EXPECT_TRUE(fs::is_symlink(dir.file("link.tif")));
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("real.tif").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root()) {
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 54321u);
  }
  EXPECT_EQ(brackwen::readGrid(dir.file("link.tif")).rows, 30);

  ASSERT_EQ(runProgram(dir.path(), "filter in.grd hard.grd --lowpass 4 --quiet", output), 0) << output;
  EXPECT_EQ(testing::readFile(dir.file("other.grd")), testing::readFile(dir.file("hard.grd")));
  EXPECT_NE(testing::readFile(dir.file("other.grd")), testing::readFile(dir.file("in.grd")));

  // A data file the program wrote itself is replaced with its header.
  ASSERT_EQ(runProgram(dir.path(), "filter in.grd survey.ers --lowpass 4 --quiet", output), 0) << output;
  ASSERT_EQ(runProgram(dir.path(), "filter in.grd survey.ers --lowpass 8 --quiet", output), 0) << output;
  EXPECT_TRUE(fs::exists(dir.file("survey")));
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".brackwen")) << e.path();
}

// Inputs read once from a pipe, a band chosen, tiny values as zero, and
// threads that cannot start.
TEST(HostileInputs, AreReadAsTheUserMeantThem) {
  testing::TempDir dir;
  Grid g = sample(withGradient(sphere(20, 15, 4, 400), 0.2, 0.1).field, 30, 41, 0.5, 0.5);
  brackwen::writeDsaa(g, dir.file("in.grd"));
  std::string direct, output;
  ASSERT_EQ(runProgram(dir.path(), "spectrum in.grd", direct), 0) << direct;
  ASSERT_TRUE(shell(dir.path(), "gdal_translate -q in.grd in.tif && mkfifo f1 f2"));
  EXPECT_EQ(run(dir.path(), "cat in.grd > f1 & $B spectrum f1", output), 0) << output;
  EXPECT_EQ(output, direct);
  EXPECT_EQ(run(dir.path(), "cat in.tif > f2 & $B spectrum f2", output), 0) << output;
  EXPECT_EQ(output, direct);
  EXPECT_EQ(run(dir.path(), "$B spectrum /dev/stdin < in.grd", output), 0) << output;
  EXPECT_EQ(output, direct);

  ASSERT_TRUE(shell(dir.path(), "gdalbuildvrt -q -separate m.vrt in.grd in.grd && gdal_translate -q m.vrt m.tif"));
  EXPECT_EQ(runProgram(dir.path(), "spectrum m.tif --band 2", output), 0) << output;
  EXPECT_EQ(output, direct);

  testing::writeFile(dir.file("tiny.grd"), "DSAA\n2 2\n0 1\n0 1\n0 1\n1e-50 1e-40\n-1e-400 3\n");
  const Grid tiny = brackwen::readGrid(dir.file("tiny.grd"));
  EXPECT_EQ(tiny.at(0, 0), 0.0f);
  EXPECT_EQ(tiny.at(0, 1), static_cast<float>(1e-40));
  EXPECT_EQ(tiny.at(1, 0), 0.0f);
  EXPECT_EQ(tiny.at(1, 1), 3.0f);

  // As a user with at most one process, no thread starts: the work is done
  // on the program's own.
  ASSERT_TRUE(shell(dir.path(), "chmod 777 ."));
  const std::string nobody = root() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  EXPECT_EQ(
      run(dir.path(), nobody + "sh -c \"ulimit -u 1; exec $B filter in.grd out.grd --lowpass 4 --quiet\"", output), 0)
      << output;
  EXPECT_EQ(output.find("Resource temporarily unavailable"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir.file("out.grd")));
}

// A result that a grid file would hold as a blank is refused: a
// checkerboard of 1.5e38 continued down by a twentieth of a cell gains a
// quarter, to 1.9e38, within 4-byte reals but past Surfer's blank value.
TEST(HostileOutputs, RefuseResultsPastTheBlankValue) {
  Grid g;
  g.rows = g.cols = 32;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) g.z.push_back((r + c) % 2 ? 1.5e38f : -1.5e38f);
  try {
    filtered(g, {continuation(-0.05)}, false, false);
    FAIL() << "a result past 1.70141e+38 was taken";
  } catch (const brackwen::Error& e) {
    EXPECT_NE(std::string(e.what()).find("does not fit 4-byte reals as grid files hold them"), std::string::npos)
        << e.what();
  }
}

// A run ended by INT, TERM, HUP or QUIT while it writes leaves no temporary
// file behind, and the output it was replacing as it was or whole.
TEST(HostileOutputs, SignalsLeaveNoTemporaryFiles) {
  testing::TempDir dir;
  const Grid g = sample(withGradient(sphere(200, 150, 40, 4000), 0.2, 0.1).field, 600, 800, 0.5, 0.5);
  brackwen::writeDsaa(g, dir.file("in.grd"));
  testing::writeFile(dir.file("out.tif"), "old");
  for (const char* signal : {"INT", "TERM", "HUP", "QUIT"}) {
    SCOPED_TRACE(signal);
    for (const char* wait : {"0.05", "0.2", "0.5"}) {
      std::string output;
      run(dir.path(),
          std::string("$B filter in.grd out.tif --lowpass 8 --quiet & p=$!; sleep ") + wait + "; kill -" + signal +
              " $p; wait $p",
          output);
      EXPECT_EQ(output.find(".brackwen"), std::string::npos) << output;
      for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with(".brackwen")) << e.path() << " after " << wait;
      const std::string now = testing::readFile(dir.file("out.tif"));
      if (now != "old") {
        EXPECT_EQ(brackwen::readGrid(dir.file("out.tif")).rows, 600);
      }
    }
  }
}

// A reader that opens the output while the program replaces it again and
// again sees the old file or the new one, whole.
TEST(HostileOutputs, AConcurrentReaderNeverSeesATornFile) {
  testing::TempDir dir;
  Grid g = sample(withGradient(sphere(20, 15, 4, 400), 0.2, 0.1).field, 30, 41, 0.5, 0.5);
  brackwen::writeDsaa(g, dir.file("in.grd"));
  std::string versions[2], output;
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(runProgram(dir.path(), "filter in.grd shared.grd --quiet --lowpass " + std::to_string(4 + 4 * k), output),
              0);
    versions[k] = testing::readFile(dir.file("shared.grd"));
  }
  ASSERT_NE(versions[0], versions[1]);
  std::atomic<bool> stop = false;
  std::atomic<int> reads = 0, torn = 0;
  std::thread reader([&] {
    while (!stop) {
      const std::string seen = testing::readFile(dir.file("shared.grd"));
      ++reads;
      if (seen != versions[0] && seen != versions[1]) ++torn;
    }
  });
  // The program runs in a loop in one shell, for a few seconds.
  const std::string loop =
      "end=$(($(date +%s) + 3)); k=0; while [ $(date +%s) -lt $end ]; do "
      "$B filter in.grd shared.grd --quiet --lowpass $((4 + 4 * (k % 2))) || exit 1; k=$((k + 1)); done; echo $k";
  const int status = run(dir.path(), loop, output);
  stop = true;
  reader.join();
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(torn, 0) << "of " << reads << " reads during " << output << " writes";
  EXPECT_GT(std::atoi(output.c_str()), 5);
}

}  // namespace
}  // namespace bw::wbtest
