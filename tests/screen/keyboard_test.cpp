#include "screen/vpc/stop.h"
#include "tests/screen/screen_fixture.h"

namespace bw {
namespace {

TEST_F(ScreenTest, AllkeySplitsCharacterAndScanCodes) {
  keys("a\r");
  std::int16_t ch = 0, scan = 0;
  ALLKEY(ch, scan);
  EXPECT_EQ(ch, 'a');
  ALLKEY(ch, scan);
  EXPECT_EQ(ch, 13);
  EXPECT_EQ(scan, 0x1C);
}

TEST_F(ScreenTest, CtrlBreakAtAKeyWaitIsTheNormalStop) {
  keys("\x03");
  char c = 0;
  try {
    KEY(c);
    FAIL();
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST_F(ScreenTest, EndOfInputAtAKeyWaitIsFatal) {
  keys("");
  char c = 0;
  EXPECT_THROW(KEY(c), FatalIoError);
}

struct InputCase {
  const char* keys;
  int nmax;
  const char* before;  // STR before the call
  const char* after;   // STR after it
  const char* shown;   // the row from the prompt column on
};

class InputcTest : public ScreenTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputcTest, ReadsTheAnswer) {
  const InputCase& c = GetParam();
  CRSTYP('_');
  keys(c.keys);
  std::string str = c.before;
  INPUTC(40, 21, "?|", str.data(), c.nmax, 7);
  EXPECT_EQ(str, c.after);
  EXPECT_EQ(row(21).substr(std::min<std::size_t>(40, row(21).size())), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Keys, InputcTest,
                         ::testing::Values(InputCase{"x", 1, "a", "x", "?x"},      // the first key completes it
                                           InputCase{"\x08x", 1, "a", "x", "?x"},  // backspace first does nothing
                                           InputCase{"\r", 1, "q", "q", "?q"},  // Enter keeps and shows the old answer
                                           InputCase{"ab\x08"
                                                     "c\r",
                                                     3, "zzz", "ac ", "?ac"},
                                           InputCase{"abc", 3, "zzz", "abc", "?abc"},
                                           InputCase{"a\r", 3, "zzz", "a  ", "?a"}));

TEST_F(ScreenTest, EmptyPromptPutsTheAnswerAtTheGivenCell) {
  keys("R");
  char answer = 0;
  INPUTC(78, 24, "|", &answer, 1, 14);
  EXPECT_EQ(answer, 'R');
  EXPECT_EQ(pc.cell(24, 78).ch, 'R');
}

// A keyboard that has only the F1 key pressed.
class FunctionKeyHost : public vpc::Host {
 public:
  vpc::KeyPress waitKey() override { return {0, 0x3B}; }
  std::string readLine() override { throw EndOfInput{}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}
};

TEST_F(ScreenTest, FunctionKeyEchoIsTakenForTheGlyphBeforeTheFirstScrn) {
  // Glyph code 0 before any mode switch: a key with character code 0 is
  // stored, and its echo does not move the cursor.
  FunctionKeyHost f1;
  pc.attach(&f1);
  char answer = 'z';
  INPUTC(10, 5, "|", &answer, 1, 0);
  EXPECT_EQ(answer, '\0');
  EXPECT_EQ(pc.cursorCol(), 10);
}

}  // namespace
}  // namespace bw
