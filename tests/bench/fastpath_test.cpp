// The fast paths give what the plain ones give: console text handed over
// whole shows exactly what one DOS character output per character shows,
// and the progress record built directly is the record of its layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "formats/layout.h"
#include "fourier/progress.h"
#include "presenters/cp437.h"
#include "presenters/headless.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw {
namespace {

// Keeps the text screen as it was each time the screen is about to change.
class WatchingHost : public vpc::Host {
 public:
  // Only a reference is kept, so the machine has to outlive its host.
  explicit WatchingHost(const vpc::Machine& pc) : pc_(pc) {}
  vpc::KeyPress waitKey() override { return {}; }
  std::string readLine() override { return {}; }
  void errorOutput(std::string_view) override {}
  void pause(int) override {}
  void runCommand(const std::string&) override {}
  // Takes the characters alone, row by row without separators; attributes and pixels are not part
  // of the snapshot.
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

// The ASSERT checks leave this function at the first difference, so one wrong screen does not
// report thousands of cells. They do not end the calling test, which goes on to its next check.
void expectSameMachines(const vpc::Machine& a, const vpc::Machine& b) {
  ASSERT_EQ(a.mode(), b.mode());
  EXPECT_EQ(a.cursorRow(), b.cursorRow());
  EXPECT_EQ(a.cursorCol(), b.cursorCol());
  for (int r = 0; r < vpc::kTextRows; ++r)
    for (int c = 0; c < vpc::kTextCols; ++c) ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << "row " << r << " col " << c;
  // Pixels are compared over the largest picture size whatever the mode, so a stray pixel outside
  // the current mode's area counts as well.
  for (int y = 0; y < vpc::kMaxHeight; ++y)
    for (int x = 0; x < vpc::kMaxWidth; ++x) ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << "x " << x << " y " << y;
}

// Each case prepares two machines alike, feeds one through dosWrite and the other through
// dosCharOut, and compares the final state and the screens seen on the way.
TEST(ConsoleWrite, SameScreenAsOneCharacterAtATime) {
  const std::string longLine(200, 'w');
  // More lines than the screen has rows, so it scrolls. From k = 25 on a line is also wider than
  // 80 columns (7 + 75 = 82 characters), so wrapping and scrolling happen together.
  const std::string screenful = [] {
    std::string s;
    for (int k = 0; k < 30; ++k)
      s += "\r\nline " + std::to_string(k) + std::string(static_cast<std::size_t>(k * 3), '.');
    return s;
  }();
  struct Case {
    const char* name;
    int mode;
    int row, col;                     // the cursor before
    std::vector<std::string> writes;  // the pieces, each handed over in one call
  };
  // clang-format off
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
      {"a control in the last, overlapping block", 3, 6, 0,
       {"0123456789ABCDEFGHIJ\aKLMN", "0123456789ABCDEFGHIJKLMNOPQRS\r0123456789ABCDEFG\x1b[2J"}},
      {"runs of 16 to 33 at the end of a line", 3, 7, 47,
       {"0123456789ABCDEFGHIJKLMNOPQRSTUVW", "0123456789ABCDEF", "\r0123456789ABCDEFGHIJKLMNOPQ"}},
      {"cursor off the screen", 3, 30, 0, {"nowhere to go", "\r\n", "still"}},
      {"graphics screen", 16, 2, 3, {"on the picture\r\n", screenful}},
      {"two-colour graphics screen", 6, 24, 75, {"wrap here", "\x1b[2Jcleared"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The helper's failures give only a row and column or a pixel; the trace adds the case they
    // belong to.
    SCOPED_TRACE(c.name);
    // New machines for each case, so that an escape sequence left unfinished by one cannot swallow
    // the start of the next.
    auto whole = std::make_unique<vpc::Machine>(), single = std::make_unique<vpc::Machine>();
    WatchingHost wholeHost(*whole), singleHost(*single);
    whole->attach(&wholeHost);
    single->attach(&singleHost);
    // Done after the hosts are attached, so anything they are told during the setup is recorded on
    // both sides. The cursor is set last, so the case's position is the one in force when writing
    // starts.
    for (vpc::Machine* pc : {whole.get(), single.get()}) {
      pc->setMode(c.mode);
      pc->setCursor(c.row, c.col);
    }
    for (const std::string& w : c.writes) {
      // One call per piece: the split cases depend on an escape sequence being carried over from
      // one call to the next.
      whole->dosWrite(w);
      // The cast turns a byte such as 0xff into 255 where a plain char is signed.
      for (char ch : w) single->dosCharOut(static_cast<std::uint8_t>(ch));
    }
    expectSameMachines(*whole, *single);
    // Equal final screens are not enough. A fast path that scrolled twice but told the host once
    // would end with the same text and still fail here.
    EXPECT_EQ(wholeHost.seen, singleHost.seen) << "the screens the host saw before each change";
  }
}

// An empty write must leave the generation as it is, while a real one must raise it; by how much
// is left open.
TEST(ConsoleWrite, TellsThePresenterTheScreenChanged) {
  auto pc = std::make_unique<vpc::Machine>();
  const auto before = pc->generation();
  pc->dosWrite("");
  EXPECT_EQ(pc->generation(), before) << "nothing written, nothing changed";
  pc->dosWrite("text");
  EXPECT_GT(pc->generation(), before);
}

// Records through the console against their characters handed one at a
// time to the machine: carriage control as CR LF, CR, or two line ends,
// then the text. Steps that are not records act on both machines alike.
struct RecordStep {
  // Write and MoveAndMark act on the machine directly, without a call to the console's
  // writeRecord. They change the screen or the cursor between two records, which a shortcut based
  // on the previous record has to cope with.
  enum Kind { Record, Write, MoveAndMark } kind;
  std::string text;
  int row = 0, col = 0;  // MoveAndMark: writes the text at (row, col), then puts the cursor back
};

// The first character is carriage control and is not shown: "+abc" becomes CR and "abc", "0abc"
// two line ends and "abc". A character other than '+' or '0' counts as a single line end, and so
// does an empty record.
void plainRecord(vpc::Machine& pc, const std::string& record) {
  std::string bytes = record.empty() ? "\r\n" : record[0] == '+' ? "\r" : record[0] == '0' ? "\r\n\r\n" : "\r\n";
  // Guarded because substr(1) throws on an empty string.
  if (!record.empty()) bytes += record.substr(1);
  for (char c : bytes) pc.dosCharOut(static_cast<std::uint8_t>(c));
}

// Handles the two kinds that are not records; the caller must keep Record steps away, since they
// would be taken for a mark.
void act(vpc::Machine& pc, const RecordStep& s) {
  if (s.kind == RecordStep::Write) {
    for (char c : s.text) pc.dosCharOut(static_cast<std::uint8_t>(c));
  } else {
    // The cursor is restored afterwards so that a following '+' record still returns to the row it
    // was on.
    const int row = pc.cursorRow(), col = pc.cursorCol();
    pc.setCursor(s.row, s.col);
    // Only the first character of the text is written.
    pc.writeCharAttr(static_cast<std::uint8_t>(s.text[0]), 0x70, 1);
    pc.setCursor(row, col);
  }
}

TEST(ConsoleRecords, OverprintingShowsWhatAWholeRecordShows) {
  using S = RecordStep;
  // The counter passes 9 to 10 and on to 70, so the number of digits that differ from the record
  // before varies. The opening record is shorter than the ones printed over it.
  std::vector<S> counting{{S::Record, " Reading"}};
  for (int k = 1; k <= 70; ++k)
    counting.push_back({S::Record, "+              Transforming row " + formatI(k, 3) + " of  64"});
  // Overprinting does not erase: after "+abcdefgh", the record "+abc" leaves "defgh" standing. Any
  // shortcut that writes just the changed part has to leave the same remains.
  struct Case {
    const char* name;
    std::vector<RecordStep> steps;
  };
  // clang-format off
  const Case cases[] = {
      {"a counter counting up", counting},
      {"longer, shorter, then equal", {{S::Record, " abcdef"}, {S::Record, "+abcdefgh"}, {S::Record, "+abc"},
                                       {S::Record, "+abd"}, {S::Record, "+xyz"}}},
      {"the screen changed under the record",
       {{S::Record, " counter 1"}, {S::MoveAndMark, "Z", 3, 2}, {S::Record, "+counter 2"}}},
      {"an escape begun after the record", {{S::Record, " Q0000"}, {S::Write, "\x1b"}, {S::Record, "+Q[41m"}}},
      {"a control character in the change", {{S::Record, " line 1"}, {S::Record, "+line\a2"}, {S::Record, "+line 3"}}},
      {"a record of 79, then 80 characters", {{S::Record, " " + std::string(79, 'a')}, {S::Record, "+" + std::string(79, 'b')},
                                              {S::Record, "+" + std::string(80, 'c')}, {S::Record, "+" + std::string(80, 'd')}}},
      {"the same record again", {{S::Record, " same"}, {S::Record, "+same"}, {S::Record, "+same"}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto console = std::make_unique<Console>();
    auto plain = std::make_unique<vpc::Machine>();
    // Both start on row 3; the first record begins with a line end and so stands on row 4.
    for (vpc::Machine* pc : {&console->pc, plain.get()}) pc->setCursor(3, 0);
    for (const RecordStep& s : c.steps) {
      if (s.kind == RecordStep::Record) {
        console->writeRecord(s.text);
        plainRecord(*plain, s.text);
      } else {
        act(console->pc, s);
        act(*plain, s);
      }
      // Compared after every step, because a later record could cover up an earlier difference.
      expectSameMachines(console->pc, *plain);
    }
  }
}

// The transcript of a text screen the plain way: every cell's character
// appended in turn, each row's trailing blanks taken off.
std::string plainTranscript(const vpc::Machine& pc) {
  std::string text;
  for (int row = 0; row < vpc::kTextRows; ++row) {
    std::string line;
    // Trimming bytes after the conversion works because a blank's byte never occurs inside a
    // longer UTF-8 sequence. Code 255 becomes the two bytes of the non-breaking space and
    // therefore stays.
    for (int col = 0; col < vpc::kTextCols; ++col) present::appendUtf8(line, pc.cell(row, col).ch);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Blank rows keep their newline, so the text has one line for each screen row.
    text += line + '\n';
  }
  return text;
}

TEST(Transcript, SameAsOneCharacterAtATime) {
  auto pc = std::make_unique<vpc::Machine>();
  // Every character code, some rows ending in blanks, cells never written
  // (code 0), and the non-breaking space, which is not a blank.
  for (int ch = 1; ch < 256; ++ch) {
    // Forty codes to a row, in every second column, with unwritten cells between them. Code 255
    // lands on row 6, column 30, which leaves rows 10 to 12 free for the special cases.
    pc->setCursor(ch / 40, ch % 40 * 2);
    pc->writeCharAttr(static_cast<std::uint8_t>(ch), 0x07, 1);
  }
  // Row 10 is all written blanks and must come out empty, row 11 must keep its three non-breaking
  // spaces, and row 12 has its only mark in the last column, so nothing can be trimmed there.
  pc->setCursor(10, 0);
  pc->writeCharAttr(' ', 0x07, 80);
  pc->setCursor(11, 0);
  pc->writeCharAttr(255, 0x07, 3);
  pc->setCursor(12, 79);
  pc->writeCharAttr(219, 0x07, 1);
  EXPECT_EQ(present::transcriptOf(*pc), plainTranscript(*pc));
  // The appending form must keep the text already in the string.
  std::string appended = "before\n";
  present::appendTranscript(*pc, present::Utf8Forms(), appended);
  EXPECT_EQ(appended, "before\n" + plainTranscript(*pc));
}

// The range goes beyond what a real counter needs: negative values take a sign, and 1000 and 1001
// are too wide for the three places of I3.
TEST(ProgressRecord, SameAsItsLayoutForEveryCounter) {
  for (int k = -2; k <= 1001; ++k) {
    // A new console for each counter, so digits left over from the previous one cannot hide a
    // mistake.
    const auto console = std::make_unique<Console>();
    ProgressLine(*console).done("Transforming row ", k, 64);
    const std::string record = formatLayout("('+',14X,'Transforming row ',I3,' of ',I3)", {k, 64}).at(0);
    std::string shown;
    for (int c = 0; c < vpc::kTextCols; ++c) shown += static_cast<char>(console->pc.cell(0, c).ch);
    // The '+' is dropped and the record padded with blanks to the screen width, so the rest of the
    // row has to be blank too.
    ASSERT_EQ(shown, (record.substr(1) + std::string(vpc::kTextCols, ' ')).substr(0, vpc::kTextCols)) << k;
  }
}

}  // namespace
}  // namespace bw
