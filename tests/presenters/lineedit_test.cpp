/*
 * Feeds keys one at a time to a LineEditor and checks both the line it collects and what it leaves
 * on the machine's screen. The editor writes to the machine it was built on, starting at the
 * cursor, so the tests place the cursor first. The last test holds it against the headless
 * presenter, which reads a whole line from a stream.
 */
#include "presenters/lineedit.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "presenters/headless.h"
#include "presenters/pckeys.h"

namespace bw::present {
namespace {

std::string row(const vpc::Machine& pc, int r) {
  std::string s;
  for (int c = 0; c < vpc::kTextCols; ++c) s += static_cast<char>(pc.cell(r, c).ch);
  // On a blank row the search gives npos, and adding 1 wraps it to 0, so the result is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(LineEditor, EchoesRubsOutAndEndsTheLine) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setCursor(3, 10);
  LineEditor ed(*pc);
  for (char c : std::string("ab")) EXPECT_EQ(ed.take({static_cast<std::uint8_t>(c), 0}), LineEditor::Effect::Typed);
  EXPECT_EQ(ed.take(pckey::kBackspace), LineEditor::Effect::RubbedOut);
  EXPECT_EQ(ed.take(pckey::kF1), LineEditor::Effect::Ignored);
  EXPECT_EQ(ed.take(pckey::kTab), LineEditor::Effect::Ignored);
  EXPECT_EQ(ed.take({'c', 0}), LineEditor::Effect::Typed);
  EXPECT_EQ(ed.take(pckey::kEnter), LineEditor::Effect::Ended);
  EXPECT_EQ(ed.line(), "ac");
  EXPECT_EQ(row(*pc, 3), std::string(10, ' ') + "ac");
  EXPECT_EQ(pc->cursorRow(), 4);
  EXPECT_EQ(pc->cursorCol(), 0);
}

TEST(LineEditor, BackspaceOnAnEmptyLineLeavesTheScreenAlone) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->dosCharOut('>');
  LineEditor ed(*pc);
  // The prompt character was not typed into the editor, so there is nothing to rub out and it must
  // stay.
  EXPECT_EQ(ed.take(pckey::kBackspace), LineEditor::Effect::Ignored);
  EXPECT_EQ(row(*pc, 0), ">");
  EXPECT_EQ(pc->cursorCol(), 1);
}

TEST(LineEditor, PcCharactersShowAsTypedAndReachTheLineAsUtf8) {
  auto pc = std::make_unique<vpc::Machine>();
  LineEditor ed(*pc);
  ed.take({0x82, 0});  // e acute
  ed.take({'x', 0});
  // Each backspace takes back one typed character, first the x, then the accented letter, although
  // that letter is two bytes in the finished line.
  ed.take(pckey::kBackspace);
  ed.take(pckey::kBackspace);
  ed.take({0x82, 0});
  ed.take(pckey::kEnter);
  EXPECT_EQ(ed.line(), "\xc3\xa9");
  EXPECT_EQ(pc->cell(0, 0).ch, 0x82);
  EXPECT_EQ(pc->cell(0, 1).ch, ' ');
}

// A line typed in an interactive presenter leaves the same screen as the
// same line read by the headless presenter.
TEST(LineEditor, LeavesTheScreenTheHeadlessPresenterLeaves) {
  auto typed = std::make_unique<vpc::Machine>();
  auto scripted = std::make_unique<vpc::Machine>();
  for (vpc::Machine* pc : {typed.get(), scripted.get()}) {
    pc->setCursor(5, 31);
    for (char c : std::string("sample.grd")) pc->dosCharOut(static_cast<std::uint8_t>(c));
    // Both machines start with the same text and cursor, so a later difference can only come from
    // how the line was entered.
    pc->setCursor(7, 31);
  }
  LineEditor ed(*typed);
  for (char c : std::string("my.grdd")) ed.take({static_cast<std::uint8_t>(c), 0});
  ed.take(pckey::kBackspace);
  ed.take(pckey::kEnter);

  std::istringstream in("my.grd\n");
  std::ostringstream out, err;
  HeadlessHost host(*scripted, in, out, err);
  // readLine must run before the screens are compared, because it is what puts the scripted line
  // on the second machine.
  EXPECT_EQ(host.readLine(), ed.line());
  EXPECT_EQ(transcriptOf(*typed), transcriptOf(*scripted));
  EXPECT_EQ(typed->cursorRow(), scripted->cursorRow());
  EXPECT_EQ(typed->cursorCol(), scripted->cursorCol());
}

}  // namespace
}  // namespace bw::present
