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
  const std::string cmd = "cd '" + dir.path() + "' && '" BRACKWEN_BINARY_DIR "/menu/brackwen' " + args +
                          " < in > out 2> err";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::readFile(dir.file("out")), testing::readFile(dir.file("err"))};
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

TEST(Program, PausePromptRunsTheUsersShellCommands) {
  const ProgramRun r = runProgram("Nno-such-file.grd\necho typed-command-ran\n\n\x03\n");
  EXPECT_NE(r.out.find("typed-command-ran"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Execution suspended :      Now try DIR/W and/or <RETURN>."), std::string::npos) << r.err;
}

TEST(Program, HelpAndVersion) {
  ProgramRun r = runProgram("", "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: brackwen"), std::string::npos);
  r = runProgram("", "--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("brackwen ", 0), 0u);
  r = runProgram("", "--no-such-option");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("--no-such-option"), std::string::npos);
}

}  // namespace
}  // namespace bw
