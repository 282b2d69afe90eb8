// The built program as a user's script runs it: standard input in, the
// transcript on standard output, the console's reports on standard error,
// and the exit status.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/session.h"

namespace bw {
namespace {

struct ProgramRun {
  int status;
  std::string out, err;
};

ProgramRun runProgram(const std::string& input, const std::string& args = "--headless") {
  testing::TempDir dir;
  testing::writeFile(dir.file("in"), input);
  const std::string cmd =
      "cd '" + dir.path() + "' && '" BRACKWEN_BINARY_DIR "/menu/brackwen' " + args + " < in > out 2> err";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::readFile(dir.file("out")),
          testing::readFile(dir.file("err"))};
}

TEST(Program, ExitStatusesAndReports) {
  struct Case {
    const char* input;
    int status;
    const char* errStart;
  };
  const Case cases[] = {
      {"X", 0, "\r\nExecution terminated : 0\r\n"},
      {"\x03", 0, "\r\nExecution terminated : 0\r\n"},
      {"", 255, "\r\nError at line "},
      {"N\x03\n", 254, "\r\nExecution terminated because of CTRL-BREAK\r\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = runProgram(c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_TRUE(r.err.starts_with(c.errStart)) << c.input << ": " << r.err;
    EXPECT_NE(r.out.find("Here are the filtering options"), std::string::npos) << c.input;
  }
}

// The pause prompt's text is on standard error and, as the window and the
// terminal show it, in the transcript; the closing report is not.
TEST(Program, PausePromptRunsTheUsersShellCommands) {
  const ProgramRun r = runProgram("Nno-such-file.grd\necho typed-command-ran\n\n\x03\n");
  EXPECT_NE(r.out.find("typed-command-ran"), std::string::npos) << r.out;
  const std::string suspended = "Execution suspended :      Now try DIR/W and/or <RETURN>.";
  EXPECT_NE(r.err.find(suspended), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(suspended), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Execution terminated"), std::string::npos) << r.out;
}

TEST(Program, HelpAndVersion) {
  ProgramRun r = runProgram("", "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: brackwen"), std::string::npos);
  EXPECT_NE(r.out.find("man brackwen"), std::string::npos);
  r = runProgram("", "--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("brackwen ", 0), 0u);
  r = runProgram("", "--no-such-option");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("--no-such-option"), std::string::npos);
}

// A grid named on the command line is read before the first menu, as N
// would read it; names that cannot be read are told at once.
TEST(Program, GridNamedOnTheCommandLine) {
  testing::TempDir grids;
  testing::writeFile(grids.file("small.grd"),
                     "DSAA\n4 4\n0 3\n0 3\n1 16\n"
                     "1 2 3 4\n5 6 7 8\n9 10 11 12\n13 14 15 16\n");
  testing::writeFile(grids.file("bad.grd"), "DSAA\n3 4\n0 3\n0 3\n1 16\n");

  // Read, asked about once, and ready to write: W needs a grid.
  ProgramRun r = runProgram("3Wout.grd\nX", "--headless '" + grids.file("small.grd") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  const auto question = r.out.find("Pick the best answer");
  ASSERT_NE(question, std::string::npos) << r.out;
  EXPECT_LT(question, r.out.find("Here are the filtering options"));
  EXPECT_NE(r.out.find("I write the data to:"), std::string::npos);
  EXPECT_EQ(r.out.find("Whoa!"), std::string::npos);

  // A refused file is reported as N reports it (Enter at its pause), and the
  // menu starts without a grid.
  r = runProgram("\nWX", "--headless '" + grids.file("bad.grd") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("Pick the best answer"), std::string::npos);
  EXPECT_NE(r.out.find("Whoa!"), std::string::npos);

  struct Refused {
    std::string args;
    int status;
    const char* says;
  };
  const Refused refused[] = {
      {"--headless '" + grids.file("none.grd") + "'", 1, "none.grd: no such file"},
      {"--headless '" + grids.path() + "'", 1, "is a folder"},
      {"--headless a.grd b.grd", 2, "name one grid file"},
      // A word that is neither a command nor a file was meant as a command.
      {"frobnicate", 2, "'frobnicate' is not a command (filter, spectrum, view"},
      // The snapshot folder must be there before the run starts.
      {"--headless --snapshots '" + grids.file("none") + "'", 1, "none: no such folder"},
      {"--headless --snapshots '" + grids.file("small.grd") + "'", 1, "small.grd: is not a folder"},
  };
  for (const Refused& c : refused) {
    r = runProgram("X", c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

}  // namespace
}  // namespace bw
