// The console on the virtual PC: records, carriage control, reads.
#include "console/console.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>

#include "presenters/headless.h"
#include "screen/vpc/stop.h"

namespace bw {
namespace {

// A virtual PC fed from a string, with the transcript and errors kept.
class ConsoleTest : public ::testing::Test, public Console {
 protected:
  // Replaces whatever input was left over. The clear() is needed because a stream that has met its
  // end would refuse to read the new text.
  void type(const std::string& text) {
    in_.str(text);
    in_.clear();
  }
  void SetUp() override { pc.attach(&host_); }
  // The host is a member of this class and dies before the Console base that holds pc, so pc must
  // let go of it first.
  void TearDown() override { pc.attach(nullptr); }
  // Trailing blanks are dropped, so an empty row compares equal to "".
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < vpc::kTextCols; ++c) s += static_cast<char>(pc.cell(r, c).ch);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::istringstream in_;
  std::ostringstream out_, err_;
  // The host is given the three streams, so they are declared before it. commands_ is declared
  // after it, which works because the callback touches it only once a command is run.
  present::HeadlessHost host_{pc, in_, out_, err_,
                              present::HeadlessOptions{"", [this](const std::string& l) { commands_ += l + ";"; }}};
  std::string commands_;
};

// CLS leaves the cursor on row 0. An ordinary record begins with a line end and moves to row 1,
// while '+' only returns to the start of the row.
TEST_F(ConsoleTest, AfterClsTheNextRecordIsOnTheSecondLine) {
  CLS();
  show("(1X,'first')");
  EXPECT_EQ(row(0), "");
  EXPECT_EQ(row(1), "first");
  CLS();
  show("('+','top')");
  EXPECT_EQ(row(0), "top");
}

// The slash ends an empty first record, which moves to row 1; the second moves to row 2. Its first
// blank is used up as carriage control, so 9X shows as eight blanks.
TEST_F(ConsoleTest, MenuHeadingOnTheThirdLineFromColumnNine) {
  CLS();
  show("(/9X,'Heading')");
  EXPECT_EQ(row(2), "        Heading");
  EXPECT_EQ(pc.cursorRow(), 2);
}

TEST_F(ConsoleTest, ProgressLineOverwritesItself) {
  CLS();
  for (int i = 1; i <= 32; ++i) show("('+',20X,'reading row ',I3,' of ',I3)", i, 32);
  EXPECT_EQ(row(0), std::string(20, ' ') + "reading row  32 of  32");
  EXPECT_EQ(row(1), "");
}

// A progress line longer than the screen (a long file name) runs over two
// lines and still overwrites itself whole, also at the bottom of the screen
// where each record scrolls it up.
TEST_F(ConsoleTest, ProgressLineOverTwoLinesOverwritesItselfWhole) {
  const std::string name(70, 'n');
  // 13 + 28 + 70 = 111 characters: 80 on the first row and 31 on the second.
  const std::string last = std::string(13, ' ') + "Writing row 32 out of 32 to " + name;
  for (const int blankRecords : {0, 30}) {
    SCOPED_TRACE(blankRecords);
    CLS();
    for (int k = 0; k < blankRecords; ++k) show("(1X)");
    // Thirty blank records bring the cursor to the bottom row, where the second half of the line
    // scrolls the first up to row 23.
    const int top = blankRecords == 0 ? 0 : vpc::kTextRows - 2;
    for (int i = 1; i <= 32; ++i)
      show("('+',13X,'Writing row ',I2,' out of ',I2,' to ',A32)", i, 32, std::string_view(name));
    EXPECT_EQ(row(top), last.substr(0, 80));
    EXPECT_EQ(row(top + 1), last.substr(80));
    EXPECT_EQ(row(top == 0 ? 2 : top - 1), "");  // no copy stacked below or above
  }
}

// '0' stands for two line ends, so the text moves from row 0 to row 2.
TEST_F(ConsoleTest, CarriageControlZeroLeavesAnEmptyLine) {
  CLS();
  show("('0','after')");
  EXPECT_EQ(row(2), "after");
}

// Record i would stand on row i + 1. The last, 29, needs row 30, so the screen scrolls six times
// and row 0 then shows 5.
TEST_F(ConsoleTest, ScrollsAtTheBottom) {
  CLS();
  for (int i = 0; i < 30; ++i) show("(1X,I2)", i);
  EXPECT_EQ(row(24), "29");
  EXPECT_EQ(row(0), " 5");
}

TEST_F(ConsoleTest, FreeFormReadsSpreadAndEndedBySlash) {
  struct Case {
    const char* typed;
    int a, b;
  };
  const Case cases[] = {{"3,13\n", 3, 13},      {"3 13\n", 3, 13}, {"3\n13\n", 3, 13},
                        {"\n\n3\n13\n", 3, 13}, {"3/\n", 3, -1},   {"3 13 99 junk\n", 3, 13}};
  for (const Case& c : cases) {
    type(c.typed);
    // -1 marks a variable the read did not set, as b after "3/".
    int a = -1, b = -1;
    readFree("TEST", 1, {&a, &b});
    EXPECT_EQ(a, c.a) << c.typed;
    EXPECT_EQ(b, c.b) << c.typed;
  }
}

// "eight" and "nan" are refused as not being numbers and "1e99" as out of range; each refusal
// reads a further line until 8 is accepted.
TEST_F(ConsoleTest, NotANumberIsAnsweredAndReadAgain) {
  CLS();
  type("eight\nnan\n1e99\n8\n");
  float cutoff = 0;
  readFree("LOPAS", 4, {&cutoff});
  EXPECT_EQ(cutoff, 8.0f);
  const std::string screen = present::transcriptOf(pc);
  EXPECT_NE(screen.find(std::string(kNotANumber)), std::string::npos);
  EXPECT_NE(screen.find(std::string(kOutOfRange)), std::string::npos);
}

// The valid 1 is discarded along with its line. Had it been kept, the next line would have left a
// = 1 and b = 5.
TEST_F(ConsoleTest, ARefusedReadKeepsTheVariables) {
  type("1 x\n5 6\n");
  int a = -1, b = -1;
  readFree("TEST", 1, {&a, &b});
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
}

// The break counts even though a complete value stands before it on the line.
TEST_F(ConsoleTest, CtrlCAtAReadIsTheConsoleBreak) {
  type("3\x03\n");
  int a = 0;
  EXPECT_THROW(readFree("TEST", 1, {&a}), ConsoleBreak);
}

TEST_F(ConsoleTest, EndOfInputAtAReadIsFatal) {
  type("");
  int a = 0;
  // Caught by hand to look at the fields: the routine and line number passed to the read come back
  // in the error, with -1 as the number for the end of input.
  try {
    readFree("EXTRACT", 7, {&a});
    FAIL();
  } catch (const FatalIoError& e) {
    EXPECT_EQ(e.routine, "EXTRACT");
    EXPECT_EQ(e.errnum, -1);
    EXPECT_EQ(e.line, 7);
  }
}

// The prompt goes to the error output. The empty line ends the pause and is consumed, while "rest"
// stays for the next read.
TEST_F(ConsoleTest, PausePromptRunsLinesUntilAnEmptyOne) {
  type("ls -l\necho hi\n\nrest\n");
  pausePrompt("   Waiting for you to push <ENTER>    ");
  EXPECT_EQ(commands_, "ls -l;echo hi;");
  EXPECT_EQ(err_.str(), "\r\nExecution suspended :    Waiting for you to push <ENTER>    \r\n");
  EXPECT_EQ(readText("T", 1), "rest");
}

// Leading blanks belong to the text; the carriage return goes together with the trailing blanks.
TEST_F(ConsoleTest, TextReadDropsTrailingBlanksOnly) {
  type("  my file.grd   \r\n");
  EXPECT_EQ(readText("GETRFILE", 2), "  my file.grd");
}

// The ways the program ends, as the entry point reports them.
void endNormally() { Console::programEnd(0); }
void breakConsole() { throw ConsoleBreak{}; }
void failReading() { throw FatalIoError{12, "READFILE", -1, "end of file encountered"}; }

TEST_F(ConsoleTest, ClosingReports) {
  EXPECT_EQ(runToEnd(endNormally), 0);
  EXPECT_EQ(err_.str(), "\r\nExecution terminated : 0\r\n");
  // The error stream accumulates, so it is emptied before each further ending.
  err_.str("");
  EXPECT_EQ(runToEnd(breakConsole), 254);
  EXPECT_EQ(err_.str(), "\r\nExecution terminated because of CTRL-BREAK\r\n");
  err_.str("");
  EXPECT_EQ(runToEnd(failReading), 255);
  // rfind with position 0 tests only how the report begins; what follows is left open.
  EXPECT_EQ(
      err_.str().rfind("\r\nError at line 12 in READFILE  Error number -1\r\n      end of file encountered\r\n", 0),
      0u);
}

// A fault of the program itself ends the run like the others, with a report
// of what went wrong and a status that is neither success nor one of the
// console's.
TEST_F(ConsoleTest, UnexpectedFailuresEndWithAReport) {
  struct Case {
    const char* what;
    void (*fail)();
    const char* report;
  };
  // A thrown 42 carries no message, so its report ends without the colon and detail the other two
  // have.
  const Case cases[] = {
      {"no memory", [] { throw std::bad_alloc(); }, "\r\nExecution terminated by an internal error: out of memory\r\n"},
      {"a library's error", [] { throw std::runtime_error("bad layout"); },
       "\r\nExecution terminated by an internal error: bad layout\r\n"},
      {"anything else", [] { throw 42; }, "\r\nExecution terminated by an internal error\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    err_.str("");
    EXPECT_EQ(runToEnd(c.fail), Console::kInternalError);
    EXPECT_EQ(err_.str(), c.report);
  }
}

}  // namespace
}  // namespace bw
