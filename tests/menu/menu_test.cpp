// The main menu, end to end in headless sessions.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/session.h"

namespace bw {
namespace {

using testing::runSession;
using testing::screensOf;

// Compared byte for byte with the first screen, and also searched for the option letters, so the
// 14 blanks before a letter and the 4 after it carry meaning for the tests.
const std::string kMenu =
    "\n"
    "\n"
    "        Here are the filtering options, enter the letter of your choice:\n"
    "\n"
    "              A    Azimuth (strike) filtering\n"
    "              B    Bandpass filter\n"
    "              C    Upward or downward continuation\n"
    "              D    Documentation\n"
    "              E    Extract a profile for modeling\n"
    "              H    High pass frequencies (keep short wavelengths)\n"
    "              L    Low pass frequencies (keep long wavelengths)\n"
    "              N    Get a new file to filter\n"
    "              P    View the power spectrum of the last operation\n"
    "              R    Band rejection (notch) filter\n"
    "              S    Surface plot of original (not filtered) data\n"
    "              T    Generate the demonstration grid\n"
    "              V    Vertical derivatives\n"
    "              W    Write the last data (e.g., spectrum) to a file\n"
    "              X    Exit the program\n"
    "\n"
    "               BRACKWEN 1.0  -  wavenumber filtering of potential-field grids\n"
    "\n"
    "\n"
    "\n"
    "\n";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The two blanks before "the" belong to the message, since it is matched exactly.
const char* kWhoa = "Whoa!, You gotta read a file, or use \"T\",  the first time thru!";
const char* kYo = "Yo!, Read the list more carefully!";

TEST(Menu, FirstScreenIsTheMenuExactlyAndXEnds) {
  const auto s = runSession("X");
  const auto screens = screensOf(s.transcript);
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens[0], kMenu);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.errors, "\r\nExecution terminated : 0\r\n");
}

// The letters the menu screen lists are the options there are: after a grid,
// each of them is taken (in either case) and every other letter refused.
TEST(Menu, EveryLetterOnTheMenuScreenIsAnOptionAndNoOther) {
  std::string listed;
  // A match is a newline and 14 blanks, so the letter sits at offset 15 and its four blanks at 16.
  // The title line has 15 blanks: it matches too, but offset 16 holds "BRAC", and it is passed
  // over. Stepping on by one keeps the search from finding the same line again.
  for (std::size_t line = 0; (line = kMenu.find("\n              ", line)) != std::string::npos; ++line)
    if (kMenu.compare(line + 16, 4, "    ") == 0) listed += kMenu[line + 15];
  ASSERT_EQ(listed, "ABCDEHLNPRSTVWX");
  for (char c = 'A'; c <= 'Z'; ++c)
    for (const char typed : {c, static_cast<char>(c - 'A' + 'a')}) {
      // T makes the grid, so an unlisted letter meets the refusal for a wrong letter and not the
      // one for missing data. Except for X, the input may run out afterwards; only the transcript
      // is judged, not the status.
      const auto s = runSession(std::string("T3") + typed);  // "3": no adapter, so no pictures
      EXPECT_EQ(has(s.transcript, kYo), listed.find(c) == std::string::npos) << typed;
    }
}

TEST(Menu, TheChoiceIsEchoedAtColumn40Row21) {
  const auto screens = screensOf(runSession("LX").transcript);
  ASSERT_GE(screens.size(), 2u);
  // The screen printed before it is cleared holds the echoed letter.
  std::size_t pos = 0;
  // Each step moves just past the next newline, so after 21 steps pos is the start of row 21,
  // counted from 0. The 41 characters from there are 40 blanks and the letter.
  for (int r = 0; r < 21; ++r) pos = screens[1].find('\n', pos) + 1;
  EXPECT_EQ(screens[1].substr(pos, 41), std::string(40, ' ') + "L");
}

TEST(Menu, OptionsNeedingDataGiveWhoaBeforeAnyGrid) {
  // Q, ? and a bare Enter are not on the menu, yet they get the same answer as L or W: without a
  // grid, the missing data is reported before the letter is checked against the list.
  for (const char* choice : {"L", "h", "W", "E", "P", "S", "A", "Q", "?", "\r"}) {
    const auto s = runSession(std::string(choice) + "X");
    EXPECT_TRUE(has(s.transcript, kWhoa)) << choice;
    EXPECT_FALSE(has(s.transcript, kYo)) << choice;
    EXPECT_EQ(s.status, 0) << choice;
  }
}

TEST(Menu, WhoaScreenLayout) {
  const auto screens = screensOf(runSession("LX").transcript);
  ASSERT_GE(screens.size(), 3u);
  EXPECT_TRUE(screens[2].starts_with(std::string("\n\n\n\n         ") + kWhoa + "\n")) << screens[2];
}

const char* kDocStart =
    "              BRACKWEN.EXE <C> facilitates separating anomalies on\n"
    "        gravity and magnetic maps and serves as a tool to aid in\n";

// Compares only the beginning of each screen, so whatever is typed or printed further down does
// not stop it from counting.
std::size_t countScreens(const std::string& transcript, const std::string& start) {
  std::size_t n = 0;
  for (const auto& screen : screensOf(transcript)) n += screen.starts_with(start) ? 1 : 0;
  return n;
}

TEST(Menu, DocumentationAndBackAfterOneKey) {
  for (const char* d : {"D", "d"}) {
    // The z is used up as the "any key" of the documentation and never reaches the menu as a
    // choice.
    const auto s = runSession(std::string(d) + "zX");
    const auto screens = screensOf(s.transcript);
    ASSERT_GE(screens.size(), 3u) << d;
    EXPECT_TRUE(screens[2].starts_with(kDocStart)) << d;
    EXPECT_TRUE(screens[2].ends_with("\n                      Hit any key to return to main menu\n")) << d;
    EXPECT_EQ(screens[4], kMenu) << d;
    // Reading the documentation makes no grid, so the adapter question must not appear.
    EXPECT_FALSE(has(s.transcript, "Pick the best answer")) << d;
    EXPECT_EQ(s.status, 0);
  }
}

TEST(Menu, EnterAloneRepeatsThePreviousChoice) {
  // D shows the text and z leaves it; Enter then stands for D again, and the second z leaves the
  // second showing, which makes two.
  EXPECT_EQ(countScreens(runSession("Dz\rzX").transcript, kDocStart), 2u);
}

TEST(Menu, CtrlBreakAtTheMenuIsTheNormalStop) {
  // Ctrl-Break arrives as the character 3 and must give the same status and closing message as X.
  const auto s = runSession("\x03");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.errors, "\r\nExecution terminated : 0\r\n");
}

TEST(Menu, EndOfInputIsAFatalError) {
  // The input runs out while the documentation waits for its key. The line number in the message
  // is left open; only the text around it is fixed.
  const auto s = runSession("D");
  EXPECT_EQ(s.status, 255);
  EXPECT_TRUE(s.errors.starts_with("\r\nError at line ")) << s.errors;
  EXPECT_TRUE(has(s.errors, "Error number -1")) << s.errors;
}

TEST(Menu, AdapterQuestionOnceAfterTheFirstGrid) {
  const std::string question = "\n\n\n\n\n                     Pick the best answer:";
  // One asking may leave more than one screen in the transcript, so its count is measured here and
  // serves as the yardstick for the sessions below.
  const std::size_t once = countScreens(runSession("T3X").transcript, question);
  EXPECT_GT(once, 0u);
  // A refused answer asks again; a second grid does not ask at all.
  EXPECT_GT(countScreens(runSession("T53X").transcript, question), once);
  // The ? after the second T must be refused as a menu choice, which shows that the program went
  // straight back to the menu.
  const auto s = runSession("T3T?X");
  EXPECT_EQ(countScreens(s.transcript, question), once);
  EXPECT_TRUE(has(s.transcript, kYo));
  EXPECT_EQ(s.status, 0);
}

TEST(Menu, AdapterQuestionLayout) {
  const auto screens = screensOf(runSession("T3X").transcript);
  std::string question;
  // The last matching screen is kept. If none matches, question stays empty and the layout check
  // fails.
  for (const auto& screen : screens)
    if (has(screen, "Pick the best answer")) question = screen;
  EXPECT_TRUE(
      question.starts_with("\n\n\n\n\n                     Pick the best answer:\n\n\n"
                           "                        1.  I have an EGA video card\n\n"
                           "                        2.  I have a CGA video card\n\n"
                           "                        3.  Neither of the above are true.\n"))
      << question;
}

TEST(Menu, ALetterAtANumericPromptIsAnsweredAndReadAgain) {
  // The x is read by the numeric prompt of L, so it is refused as a number and does not end the
  // program. The 8 is then accepted, the filter runs, and the last X is the menu's.
  const auto s = runSession("T3Lx\n8\nX");
  EXPECT_EQ(s.status, 0);
  EXPECT_TRUE(has(s.transcript, "That is not a number, try again."));
  EXPECT_TRUE(has(s.transcript, "The long wavelengths were passed,"));
}

}  // namespace
}  // namespace bw
