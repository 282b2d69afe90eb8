// The fast paths give what the plain ones give: console text handed over
// whole shows exactly what one DOS character output per character shows,
// and the progress record built directly is the record of its layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/layout.h"
#include "fourier/progress.h"
#include "console/console.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw {
namespace {

// Keeps the text screen as it was each time the screen is about to change.
class WatchingHost : public vpc::Host {
 public:
  explicit WatchingHost(const vpc::Machine& pc) : pc_(pc) {}
  vpc::KeyPress waitKey() override { return {}; }
  std::string readLine() override { return {}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}
  void screenChanging() override {
    std::string cells;
    for (int r = 0; r < vpc::kTextRows; ++r)
      for (int c = 0; c < vpc::kTextCols; ++c) cells += static_cast<char>(pc_.cell(r, c).ch);
    seen.push_back(cells);
  }
  std::vector<std::string> seen;

 private:
  const vpc::Machine& pc_;
};

void expectSameMachines(const vpc::Machine& a, const vpc::Machine& b) {
  ASSERT_EQ(a.mode(), b.mode());
  EXPECT_EQ(a.cursorRow(), b.cursorRow());
  EXPECT_EQ(a.cursorCol(), b.cursorCol());
  for (int r = 0; r < vpc::kTextRows; ++r)
    for (int c = 0; c < vpc::kTextCols; ++c) ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << "row " << r << " col " << c;
  for (int y = 0; y < vpc::kMaxHeight; ++y)
    for (int x = 0; x < vpc::kMaxWidth; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << "x " << x << " y " << y;
}

TEST(ConsoleWrite, SameScreenAsOneCharacterAtATime) {
  const std::string longLine(200, 'w');
  const std::string screenful = [] {
    std::string s;
    for (int k = 0; k < 30; ++k) s += "\r\nline " + std::to_string(k) + std::string(static_cast<std::size_t>(k * 3), '.');
    return s;
  }();
  struct Case {
    const char* name;
    int mode;
    int row, col;                  // the cursor before
    std::vector<std::string> writes;  // the pieces, each handed over in one call
  };
  const Case cases[] = {
      {"plain record", 3, 0, 0, {"\r\n              Transforming row   1 of  64"}},
      {"overprinted line", 3, 5, 0, {"\r", "              Transforming column  12 of  64", "\r", "short"}},
      {"wraps past the last column", 3, 3, 70, {longLine}},
      {"ends exactly at the last column", 3, 0, 64, {"0123456789abcdef", "g"}},
      {"scrolls at the bottom", 3, 20, 0, {screenful}},
      {"every control character", 3, 2, 10, {"ab\bc\a\td\x01\x7f\xff\fnew page\r\n\x1b[2Jafter clear"}},
      {"escape split between calls", 3, 4, 4, {"x\x1b", "[", "2", "J", "y\x1b[41mred\x1b[0mplain\x1b[m\x1bQ"}},
      {"blocks of sixteen around controls", 3, 1, 0,
       {"0123456789ABCDEF0123456789ABCDE\n0123456789ABCDEF\r0123456789ABCDEF0123456789ABCDEF012"}},
      {"cursor off the screen", 3, 30, 0, {"nowhere to go", "\r\n", "still"}},
      {"graphics screen", 16, 2, 3, {"on the picture\r\n", screenful}},
      {"two-colour graphics screen", 6, 24, 75, {"wrap here", "\x1b[2Jcleared"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto whole = std::make_unique<vpc::Machine>(), single = std::make_unique<vpc::Machine>();
    WatchingHost wholeHost(*whole), singleHost(*single);
    whole->attach(&wholeHost);
    single->attach(&singleHost);
    for (vpc::Machine* pc : {whole.get(), single.get()}) {
      pc->setMode(c.mode);
      pc->setCursor(c.row, c.col);
    }
    for (const std::string& w : c.writes) {
      whole->dosWrite(w);
      for (char ch : w) single->dosCharOut(static_cast<std::uint8_t>(ch));
    }
    expectSameMachines(*whole, *single);
    EXPECT_EQ(wholeHost.seen, singleHost.seen) << "the screens the host saw before each change";
  }
}

TEST(ConsoleWrite, TellsThePresenterTheScreenChanged) {
  auto pc = std::make_unique<vpc::Machine>();
  const auto before = pc->generation();
  pc->dosWrite("");
  EXPECT_EQ(pc->generation(), before) << "nothing written, nothing changed";
  pc->dosWrite("text");
  EXPECT_GT(pc->generation(), before);
}

TEST(ProgressRecord, SameAsItsLayoutForEveryCounter) {
  for (int k = -2; k <= 1001; ++k) {
    const auto console = std::make_unique<Console>();
    ProgressLine(*console).done("Transforming row ", k, 64);
    const std::string record = formatLayout("('+',14X,'Transforming row ',I3,' of ',I3)", {k, 64}).at(0);
    std::string shown;
    for (int c = 0; c < vpc::kTextCols; ++c) shown += static_cast<char>(console->pc.cell(0, c).ch);
    ASSERT_EQ(shown, (record.substr(1) + std::string(vpc::kTextCols, ' ')).substr(0, vpc::kTextCols)) << k;
  }
}

}  // namespace
}  // namespace bw
