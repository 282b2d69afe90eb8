
/*
 * Checks how a grid is written to a text file, read back, and how the output name is asked for.
 * The tests fill the shared plane WKRE, call WRITESRF while a ConsoleTap feeds typed input and
 * records output, and then compare the bytes on disk, the folder listing and the recorded screen.
 * Later tests provoke failures: names that cannot be written, a file size limit, exhausted memory,
 * signals, and a reader running at the same time. WKRE has to be filled before each write, and a
 * ConsoleTap has to exist while WRITESRF, READFILE or GETWFILE runs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/gridfiles/allocationlimit.h"
#include "tests/gridfiles/consoletap.h"
#include "tests/support/session.h"

namespace bw {
namespace {

using testing::ConsoleTap;
using testing::flattened;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Splits at CR LF and drops the separators. After the loop, start is just past the last CR LF, so
// it equals the text size only when nothing follows: "a\r\nb\r\n" moves start from 0 to 3 to 6,
// the full length. A leftover tail is reported as a failure but is not returned, and the caller
// goes on.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(text.substr(start, p - start));
  EXPECT_EQ(start, text.size()) << "the file does not end in CR LF";
  return lines;
}

// Lists one level only, in whatever order the system gives. Names starting with a dot are
// included, so a leftover temporary file shows up in the comparisons that use this.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

class WriteSrf : public testing::GridfilesTest {};

TEST_F(WriteSrf, LaysTheFileOutExactly) {
  // Four columns, four rows; the free-form fields are 16 characters each.
  const float rows[4][4] = {{1.5f, -0.25f, 0.0f, 0.0625f},
                            {2000000.0f, -250000.0f, 99999.5f, -0.1f},
                            {7.0f, 7.0f, 7.0f, 7.0f},
                            {-100000.0f, 100000.0f, 1e-30f, 3.0f}};
  // WKRE is indexed from 1 and the C array from 0, hence the two subtractions.
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) WKRE(i, j) = rows[i - 1][j - 1];
  TempDir dir;
  const std::string name = dir.file("exact.grd");
  ConsoleTap console(pc);
  ASSERT_TRUE(WRITESRF(64, 64, 4, 4, -3.14159f, 3.14159f, 0.5f, 1250.0f, name));
  // After the DSAA mark come the counts, then the lower and upper limits of x, y and z, then the
  // rows from row 1 on. The z limits are taken from the data, here -250000 and 2000000. 3.14159
  // appears as 3.14159012 because that is the value of the nearest float.
  EXPECT_EQ(readFile(name),
            "DSAA\r\n"
            "  4  4\r\n"
            "      -3.14159012      3.14159012\r\n"
            "       0.50000000   1250.00000000\r\n"
            "  -2.50000000E+05  2.00000000E+06\r\n"
            "       1.50000000     -0.25000000  0.00000000E+00  6.25000000E-02\r\n"
            "   2.00000000E+06 -2.50000000E+05  99999.50000000     -0.10000000\r\n"
            "       7.00000000      7.00000000      7.00000000      7.00000000\r\n"
            "  -1.00000000E+05 100000.00000000  1.00000000E-30      3.00000000\r\n");
  EXPECT_NE(console.transcript().find("Writing row  4 out of  4 to " + name), std::string::npos);
}

TEST_F(WriteSrf, WritesOneLineOfSixteenCharactersPerValueForEachRow) {
  // The values run from -40 to 56, so both signs occur and neighbouring rows differ.
  for (int k = 0; k < kDim * kDim; ++k) WKRE.v[k] = static_cast<float>(k % 97) - 40.0f;
  TempDir dir;
  const std::string name = dir.file("wide.grd");
  ConsoleTap console(pc);
  ASSERT_TRUE(WRITESRF(64, 64, 32, 64, 0, 1, 0, 1, name));
  const std::vector<std::string> lines = linesOf(readFile(name));
  // Five header lines and one line for each of the 32 rows. This is an ASSERT because the lines
  // are indexed below.
  ASSERT_EQ(lines.size(), 5u + 32u);
  EXPECT_EQ(lines[0], "DSAA");
  // Columns come before rows, the reverse of the argument order 32, 64; the square grid in the
  // test above cannot show this.
  EXPECT_EQ(lines[1], " 64 32");
  // One leading blank and 64 fields of 16 characters make 1 + 64 * 16 = 1025.
  for (std::size_t k = 5; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 1025u) << "line " << k + 1;
}

TEST_F(WriteSrf, GivesTwoEqualLimitsForAFlatGrid) {
  for (float& v : WKRE.v) v = -2.5f;
  TempDir dir;
  const std::string name = dir.file("flat.grd");
  ConsoleTap console(pc);
  ASSERT_TRUE(WRITESRF(64, 64, 4, 8, 0, 1, 0, 1, name));
  // Index 4 is the line of z limits. They are expected to be equal, not widened to give the flat
  // grid a range.
  EXPECT_EQ(linesOf(readFile(name))[4], "      -2.50000000     -2.50000000");
}

// Values of every kind of field: both forms, both signs, the 16-character ones
// (small enough for their power spectrum to be taken when read back).
float sample(int i, int j) {
  // Fifteen kinds are picked by position, then scaled by 1 + (i - j) / 1000 so that repeats of a
  // kind differ. For i = 1, j = 2 the index is 9, giving -7.25e7, which becomes about -72427500.
  // On the diagonal the value stays as listed.
  const float kinds[] = {0.0f,   1.5f,     -0.25f,       0.05f,         -3.3e-7f, 123456.7f, -123456.7f, -999999.9f,
                         2.5e6f, -7.25e7f, 0.123456789f, -0.987654321f, 1e-30f,   100000.0f, -100000.0f};
  const float k = kinds[(i * 7 + j) % std::size(kinds)];
  return k + (k == 0 ? 0.0f : k * 1e-3f * static_cast<float>(i - j));
}

struct Shape {
  int nrow, ncol;
};

class RoundTrip : public testing::GridfilesTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(RoundTrip, ReadsBackWhatWasWritten) {
  const auto [nrow, ncol] = GetParam();
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) WKRE(i, j) = sample(i, j);
  // A copy is needed because WKRE is both the source of the write and the target of the read.
  const Plane written = WKRE;
  TempDir dir;
  const std::string name = dir.file("round.grd");
  ConsoleTap console(pc, "\n");
  ASSERT_TRUE(WRITESRF(64, 64, nrow, ncol, -123456.7f, 0.05f, -0.3f, 1e7f, name));
  // Cleared so that values left from before the write cannot pass for values read back.
  for (float& v : WKRE.v) v = 0;
  std::string infil = name, gridid;
  int NROW = 0, NCOL = 0;
  float XLO, XHI, YLO, YHI, ZLO, ZHI;
  ASSERT_TRUE(READFILE(infil, gridid, NROW, NCOL, XLO, XHI, YLO, YHI, ZLO, ZHI, WKRE)) << console.transcript();
  EXPECT_EQ(NROW, nrow);
  EXPECT_EQ(NCOL, ncol);
  // The tolerance is relative to the first argument: 1e7 may be off by 1, while a zero must come
  // back as exactly zero.
  const auto close = [](float a, float b) { return std::fabs(a - b) <= 1e-7f * std::fabs(a); };
  EXPECT_TRUE(close(XLO, -123456.7f) && close(XHI, 0.05f) && close(YLO, -0.3f) && close(YHI, 1e7f));
  // The expected z limits are worked out over the nrow by ncol part only, since the rest of the
  // plane is not in the file.
  float zmin = written(1, 1), zmax = written(1, 1);
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) zmin = std::min(zmin, written(i, j)), zmax = std::max(zmax, written(i, j));
  EXPECT_TRUE(close(ZLO, zmin) && close(ZHI, zmax)) << ZLO << " " << ZHI;
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j)
      EXPECT_TRUE(close(written(i, j), WKRE(i, j))) << i << "," << j << ": " << written(i, j) << " " << WKRE(i, j);
}

// One square, one wide and one tall shape, so that swapping rows and columns would be noticed in
// the last two.
INSTANTIATE_TEST_SUITE_P(Shapes, RoundTrip, ::testing::Values(Shape{8, 8}, Shape{32, 64}, Shape{64, 4}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // counts are joined by words, as in 32rows64cols.
                           return std::to_string(info.param.nrow) + "rows" + std::to_string(info.param.ncol) + "cols";
                         });

TEST_F(WriteSrf, ReplacesAnExistingFileAndKeepsItsPermissions) {
  TempDir dir;
  const std::string name = dir.file("again.grd");
  // Much longer than the new file, which takes 387 bytes for a 4 by 4 grid, so old bytes left
  // beyond its end would be found as an 'x'.
  writeFile(name, std::string(5000, 'x'));
  ::chmod(name.c_str(), 0640);
  for (float& v : WKRE.v) v = 1;
  ConsoleTap console(pc);
  ASSERT_TRUE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, name));
  EXPECT_TRUE(readFile(name).starts_with("DSAA\r\n  4  4\r\n"));
  EXPECT_EQ(readFile(name).find('x'), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The exact listing also proves that no helper file was left in the folder.
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"again.grd"});
}

struct Unwritable {
  const char* what;
  std::string name;  // inside the test folder
  const char* reason;
};

class UnwritableNames : public testing::GridfilesTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableNames, AreReportedAndLeaveNothingBehind) {
  TempDir dir;
  // Made for every case, although only two of them name it, so the same listing check fits all
  // three.
  std::filesystem::create_directory(dir.file("sub"));
  const std::string name = dir.file(GetParam().name);
  // The typed newline answers the "push <ENTER>" prompt that follows a failed write.
  ConsoleTap console(pc, "\n");
  EXPECT_FALSE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, name));
  const std::string t = console.transcript();
  EXPECT_NE(t.find("Yo, there was an error writing:"), std::string::npos) << t;
  EXPECT_NE(t.find(name), std::string::npos) << t;
  EXPECT_NE(flattened(t).find(GetParam().reason), std::string::npos) << t;
  // The prompt is looked for in the error output, whereas the message itself is in the transcript.
  EXPECT_NE(console.errors().find("Waiting for you to push <ENTER>"), std::string::npos);
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"sub"});
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
}

INSTANTIATE_TEST_SUITE_P(Names, UnwritableNames,
                         ::testing::Values(Unwritable{"missing_folder", "nowhere/out.grd", "No such file or directory"},
                                           Unwritable{"a_folder", "sub", "It is a directory, not a file."},
                                           Unwritable{"a_folder_with_slash", "sub/", "It is a directory, not a file."}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(WriteSrf, ReplacesOnlyRegularFiles) {
  TempDir dir;
  const std::string fifo = dir.file("pipe"), real = dir.file("real.grd"), link = dir.file("link.grd");
  // Nothing reads from this pipe, so a plain open for writing would block; the write has to be
  // refused without waiting for a reader.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  writeFile(real, "old");
  // The relative target is resolved from the folder that holds the link, which is where real.grd
  // lies.
  std::filesystem::create_symlink("real.grd", link);
  for (float& v : WKRE.v) v = 1;
  ConsoleTap console(pc, "\n");
  EXPECT_FALSE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, fifo));
  EXPECT_NE(console.transcript().find("It is not a regular file."), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  // A link is written through: the file it points to gets the grid.
  EXPECT_TRUE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(readFile(real).starts_with("DSAA\r\n"));
}

// A disk that fills up half-way: the file of that name keeps its old contents.
TEST_F(WriteSrf, LeavesTheOldFileWhenTheDiskIsFull) {
  TempDir dir;
  const std::string name = dir.file("keep.grd");
  writeFile(name, "old contents");
  for (float& v : WKRE.v) v = 1;
  ConsoleTap console(pc, "\n");
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with "File too large" instead.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privileges. A 64 by 64 grid
  // needs over 65000 bytes and must hit it.
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept in a variable so that the limit, which holds for the whole process, is
  // lifted before any check runs.
  const bool written = WRITESRF(64, 64, 64, 64, 0, 1, 0, 1, name);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(name), "old contents");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"keep.grd"});
  EXPECT_NE(console.transcript().find("File too large"), std::string::npos);
}

// A replaced file is written in place: owner, group, permission bits and
// hard links stay as they were.
TEST_F(WriteSrf, KeepsOwnerModeAndHardLinksOfAReplacedFile) {
  TempDir dir;
  const std::string name = dir.file("shared.grd"), other = dir.file("other-name.grd");
  writeFile(name, std::string(3000, 'x'));
  // The second name exposes a replacement by rename: that would give the first name a new inode
  // and leave the old 'x' bytes under the other.
  ASSERT_EQ(::link(name.c_str(), other.c_str()), 0);
  ::chmod(name.c_str(), 0604);
  // Only root may give a file away. Other users run the test with their own ids, where the owner
  // checks show less.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(name.c_str(), 12345, 54321), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat(name.c_str(), &before), 0);
  for (float& v : WKRE.v) v = 2;
  ConsoleTap console(pc);
  ASSERT_TRUE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, name)) << console.transcript();
  struct stat after {};
  ASSERT_EQ(::stat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_TRUE(readFile(other).starts_with("DSAA\r\n  4  4\r\n"));
  EXPECT_EQ(readFile(other).find('x'), std::string::npos);
  EXPECT_EQ(readFile(other).size(), after.st_size + 0u);
}

struct Refused {
  const char* what;
  void (*prepare)(const std::string& name);  // makes what the name is before W
  const char* reason;
  bool keepsFile;  // the name still holds "old" afterwards
};

// The mode is changed last, since an ordinary user could not write the contents into a file that
// is already 0444.
void readOnlyFile(const std::string& name) {
  writeFile(name, "old");
  ::chmod(name.c_str(), 0444);
}
void danglingLink(const std::string& name) { std::filesystem::create_symlink("missing-target.grd", name); }
// Leaves two entries in the folder, the real file and a link to it by bare file name. Reading
// through the link still gives "old".
void linkToReadOnlyFile(const std::string& name) {
  readOnlyFile(name + ".real");
  std::filesystem::create_symlink(std::filesystem::path(name + ".real").filename(), name);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refused. Failures then show the label instead of raw bytes.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.what; }

class RefusedTargets : public testing::GridfilesTest, public ::testing::WithParamInterface<Refused> {};

// Refused with the write-failure screen; the name and its folder stay as
// they were. A write-protected file is refused even for root.
TEST_P(RefusedTargets, AreNotWritten) {
  TempDir dir;
  const std::string name = dir.file("target.grd");
  GetParam().prepare(name);
  // Taken after prepare, because the number of entries depends on the case.
  const std::vector<std::string> entries = entriesOf(dir.path());
  for (float& v : WKRE.v) v = 1;
  ConsoleTap console(pc, "\n");
  EXPECT_FALSE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, name));
  const std::string t = console.transcript();
  EXPECT_NE(t.find("Yo, there was an error writing:"), std::string::npos) << t;
  EXPECT_NE(flattened(t).find(GetParam().reason), std::string::npos) << t;
  EXPECT_EQ(entriesOf(dir.path()), entries);
  if (GetParam().keepsFile) {
    EXPECT_EQ(readFile(name), "old");
  }
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing-target.grd")));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTargets,
    ::testing::Values(Refused{"read_only", readOnlyFile, "The file is write-protected; it is not replaced.", true},
                      Refused{"link_to_read_only", linkToReadOnlyFile, "write-protected", true},
                      Refused{"dangling_link", danglingLink,
                              "It is a symbolic link to a file that does not exist; it is not followed.", false}),
    [](const auto& info) { return std::string(info.param.what); });

// A user who may not write a file is refused, though the folder is theirs.
TEST_F(WriteSrf, RefusesAFileTheUserMayNotWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to take another user's identity";
  TempDir dir;
  const std::string name = dir.file("theirs.grd");
  writeFile(name, "old");
  ::chmod(name.c_str(), 0644);
  ::chmod(dir.path().c_str(), 0777);
  for (float& v : WKRE.v) v = 1;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so the destructor of TempDir does not remove the folder the
  // parent still checks. Its exit code is 0 when the write was refused, 1 when it succeeded and 3
  // when the identity could not be changed.
  if (child == 0) {
    ConsoleTap console(pc, "\n");
    // The group goes first: once the user id is no longer root's, the process may not change its
    // group. The folder is open to everyone, so only the file's mode 0644 stands in the way.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, name) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(readFile(name), "old");
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"theirs.grd"});
}

// Memory that runs out while a file is gathered or read is reported as a
// failed write or a refused file; the program goes on, and nothing changes.
TEST_F(WriteSrf, ReportsMemoryRunningOut) {
  TempDir dir;
  const std::string name = dir.file("keep.grd");
  for (float& v : WKRE.v) v = 1;
  {
    ConsoleTap console(pc);
    ASSERT_TRUE(WRITESRF(64, 64, 4, 4, 0, 1, 0, 1, name));
  }
  const std::string old = readFile(name);
  const Plane before = WKRE;
  {
    ConsoleTap console(pc, "\n\n");
    // The limit is half of what the 64 by 64 file alone needs, about 65800 bytes. It is declared
    // after the console and therefore ends before it.
    const testing::AllocationLimit limit(32 * 1024);
    EXPECT_FALSE(WRITESRF(64, 64, 64, 64, 0, 1, 0, 1, name));
    std::string infil = name, gridid;
    int nrow = 0, ncol = 0;
    float xlo, xhi, ylo, yhi, zlo, zhi;
    EXPECT_FALSE(READFILE(infil, gridid, nrow, ncol, xlo, xhi, ylo, yhi, zlo, zhi, WKRE));
    const std::string t = console.transcript();
    EXPECT_NE(t.find("There is not enough memory to write the file."), std::string::npos) << t;
    EXPECT_NE(t.find("There is not enough memory to read the file."), std::string::npos) << t;
  }
  EXPECT_EQ(readFile(name), old);
  // A byte comparison, so a failed read that had changed even one value of the plane would show.
  EXPECT_EQ(std::memcmp(&before, &WKRE, sizeof before), 0);
}

// However a writing process is ended, the file is whole, and no temporary
// file is left but one that KILL cut short, which the next W removes.
TEST_F(WriteSrf, LeavesNoTemporaryFileWhenKilled) {
  for (float& v : WKRE.v) v = 3;
  TempDir reference;
  {
    ConsoleTap console(pc);
    ASSERT_TRUE(WRITESRF(64, 64, 64, 64, 0, 1, 0, 1, reference.file("whole.grd")));
  }
  const std::string whole = readFile(reference.file("whole.grd"));
  // KILL cannot be caught, so no cleanup can run in the child; TERM and HUP can be handled.
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP}) {
    // The waits grow from 2000 to 9543 microseconds, so that the signal arrives at different
    // stages of a write.
    for (int round = 0; round < 20; ++round) {
      TempDir dir;
      const std::string name = dir.file("out.grd");
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::signal(signal, SIG_DFL);
        // The loop has no way out, so the child ends only by a signal and never runs on into the
        // parent's checks.
        for (int k = 0;; ++k) {
          ConsoleTap console(pc);
          if (k % 2 == 0) ::unlink(name.c_str());  // new files and replaced ones in turn
          WRITESRF(64, 64, 64, 64, 0, 1, 0, 1, name);
        }
      }
      ::usleep(static_cast<useconds_t>(2000 + round * 397));
      ::kill(child, signal);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      std::vector<std::string> entries = entriesOf(dir.path());
      if (signal == SIGKILL && entries.size() == 2) {
        // Killed between putting the new file under its temporary name and
        // renaming it over the old one: the next W there removes it.
        std::sort(entries.begin(), entries.end());
        // A dot sorts before the 'o' of out.grd, which puts the temporary name at index 0.
        EXPECT_TRUE(entries[0].starts_with(".brackwen-partial-")) << entries[0];
        ConsoleTap console(pc);
        ASSERT_TRUE(WRITESRF(64, 64, 64, 64, 0, 1, 0, 1, name));
        entries = entriesOf(dir.path());
      }
      // An empty folder is fine: the child may have died before its first file was finished or
      // just after an unlink. The message is evaluated only on failure, when there is an entry for
      // front() to return.
      EXPECT_TRUE(entries.empty() || entries == std::vector<std::string>{"out.grd"}) << entries.front();
      if (!entries.empty()) {
        EXPECT_EQ(readFile(name), whole) << "signal " << signal;
      }
    }
  }
}

// A reader that opens the file while W replaces it again and again sees the
// old grid or the new one, whole, never a mix of the two.
TEST_F(WriteSrf, AConcurrentReaderNeverSeesATornFile) {
  TempDir dir;
  const std::string name = dir.file("shared.grd");
  std::string versions[2];
  // Version 0 has 64 rows of ones and version 1 has 32 rows of twos, so the files differ in length
  // as well as in content and a mix matches neither.
  for (int k = 0; k < 2; ++k) {
    for (float& v : WKRE.v) v = static_cast<float>(k + 1);
    ConsoleTap console(pc);
    ASSERT_TRUE(WRITESRF(64, 64, 64 - 32 * k, 64, 0, 1, 0, 1, name));
    versions[k] = readFile(name);
  }
  std::atomic<bool> stop = false;
  std::atomic<int> reads = 0, torn = 0;
  // Started only after both versions are stored; they are not changed again, so the thread reads
  // them without a lock. The flag and the counters are shared and therefore atomic.
  std::thread reader([&] {
    while (!stop) {
      const std::string seen = readFile(name);
      ++reads;
      if (seen != versions[0] && seen != versions[1]) ++torn;
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int writes = 0;
  for (; std::chrono::steady_clock::now() < end; ++writes) {
    // Version 1 is on disk at the start and the loop begins with 0, so each write changes the
    // contents.
    const int k = writes % 2;
    for (float& v : WKRE.v) v = static_cast<float>(k + 1);
    ConsoleTap console(pc);
    ASSERT_TRUE(WRITESRF(64, 64, 64 - 32 * k, 64, 0, 1, 0, 1, name));
  }
  stop = true;
  reader.join();
  EXPECT_EQ(torn, 0) << "of " << reads << " reads during " << writes << " writes";
  // With only a few writes the reader would hardly meet a replacement, and finding no torn file
  // would mean little.
  EXPECT_GT(writes, 10);
  EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"shared.grd"});
}

class GetWFile : public testing::GridfilesTest {};

TEST_F(GetWFile, TakesTheNameWholeAndDefaultsToOutputGrd) {
  const std::string longName = "/some/folder/with/a/name/much/longer/than/thirty-two/characters.grd";
  // Trailing blanks are dropped, a line of blanks counts as empty, and the 67-character path must
  // arrive uncut.
  const struct {
    std::string typed, name;
  } cases[] = {
      {"\n", "OUTPUT.GRD"}, {"     \n", "OUTPUT.GRD"}, {"out.grd   \n", "out.grd"}, {longName + "\n", longName}};
  for (const auto& c : cases) {
    ConsoleTap console(pc, c.typed);
    // A starting value that no case expects, so a name left unset would be noticed.
    std::string fname = "before";
    GETWFILE(fname);
    EXPECT_EQ(fname, c.name) << c.typed;
    EXPECT_NE(console.transcript().find("RETURN gives you the default: OUTPUT.GRD)"), std::string::npos);
  }
}

}  // namespace
}  // namespace bw
