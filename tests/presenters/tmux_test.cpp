// The terminal presenter end to end: BRACKWEN in a detached tmux window of
// 170 x 50, read back with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/presenters/e2e_support.h"
#include "tests/support/session.h"

namespace bw::testing {
namespace {

const std::string kProgram = std::string(BRACKWEN_BINARY_DIR) + "/menu/brackwen";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One tmux server of its own, with the program started in a shell script
// that reports the exit status and the terminal's mode afterwards.
class TmuxRun {
 public:
  // With errorsToFile false the program's error output goes to the terminal.
  explicit TmuxRun(const std::string& options = "--terminal --colors 24bit", int cols = 170, int rows = 50,
                   bool errorsToFile = true) {
    static int runs = 0;
    socket_ = "brackwen-test-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    writeFile(dir_.file("run.sh"), "cd " + quoted(dir_.path()) +
                                       "\n"
                                       "sh -c 'echo $$ > pid; exec \"$0\" " +
                                       options + (errorsToFile ? " 2>stderr.txt" : "") + "' " + quoted(kProgram) +
                                       "\n"
                                       "echo \"status=$?\"\n"
                                       "echo \"mode=$(stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e "
                                       "echo -e -echo | tr '\\n' ' ')\"\n"
                                       "sleep 120\n");
    tmux("new-session -d -s bw -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
         quoted("sh " + dir_.file("run.sh")));
  }
  ~TmuxRun() { tmux("kill-server"); }

  std::string tmux(const std::string& args) const {
    return shell("tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  std::string screen(bool colours = false) const {
    return tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t bw");
  }
  void keys(const std::string& literal) const { tmux("send-keys -t bw -l " + quoted(literal)); }
  void key(const std::string& name) const { tmux("send-keys -t bw " + name); }
  // The terminal's cursor: "x,y" where it is shown, "hidden" where not.
  std::string cursor() const {
    const std::string s = tmux("display -p -t bw '#{cursor_flag} #{cursor_x},#{cursor_y}'");
    return s.starts_with("1 ") ? s.substr(2, s.find('\n') - 2) : "hidden";
  }
  std::string waitForText(const std::string& text, bool colours = false) const {
    return waitFor([&] { return screen(colours); },
                   [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  // The program's process id, once it has started (0 before).
  int pid() const {
    const std::string text =
        waitFor([&] { return readFile(dir_.file("pid")); }, [](const std::string& s) { return !s.empty(); });
    return text.empty() ? 0 : std::stoi(text);
  }
  std::string errors() const { return readFile(dir_.file("stderr.txt")); }

  // Waits for the end; the status line and the terminal's modes afterwards.
  std::string ending() const {
    const std::string s = waitForText("mode=");
    std::string out;
    for (const std::string& line : linesOf(s))
      if (line.starts_with("status=") || line.starts_with("mode=")) out += line + "\n";
    return out + "alternate=" + tmux("display -p -t bw '#{alternate_on}'");
  }

 private:
  TempDir dir_;
  std::string socket_;
};

// The column of the last braille cell (U+2800 to U+28FF) of a line, or -1.
int lastBrailleColumn(const std::string& line) {
  int column = -1;
  int col = 0;
  for (std::size_t k = 0; k < line.size(); ++col) {
    const auto b = static_cast<unsigned char>(line[k]);
    const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (len == 3 && b == 0xE2 && k + 1 < line.size() && (static_cast<unsigned char>(line[k + 1]) & 0xFC) == 0xA0)
      column = col;
    k += len;
  }
  return column;
}

const std::string kRestored = "mode=icanon echo\nalternate=0\n";

bool surfaceDisplayBuilt() { return runSession("T1\rX").transcript.find("[graphics mode 16") != std::string::npos; }

TEST(TerminalEndToEnd, MenuStandsWhereTheTextScreenHasItAndXRestoresTheTerminal) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  TmuxRun run;
  // The text screen, centred in 170 x 50: its corner at column 45, row 12.
  const std::vector<std::string> lines = linesOf(run.waitForText("Exit the program"));
  ASSERT_GE(lines.size(), 33u);
  const std::string left(45, ' ');
  EXPECT_TRUE(lines[14].starts_with(left + "        Here are the filtering options, ")) << lines[14];
  EXPECT_TRUE(lines[16].starts_with(left + "              A    Azimuth (strike) filtering")) << lines[16];
  EXPECT_TRUE(lines[30].starts_with(left + "              X    Exit the program")) << lines[30];
  EXPECT_TRUE(lines[32].starts_with(left + "               BRACKWEN 1.0 ")) << lines[32];
  // The terminal's cursor stands where the menu's answer goes.
  EXPECT_EQ(run.cursor(), "85,33");

  if (surfaceDisplayBuilt()) {
    run.keys("T1");
    run.waitForText("\xe2\xa0", true);  // braille cells
    // The band colours of the surface: yellow, light red, light blue, each
    // waited for, as the picture is drawn band by band.
    for (const char* colour : {"38;2;255;255;85", "38;2;255;85;85", "38;2;85;85;255"})
      EXPECT_NE(run.waitForText(colour, true).find(colour), std::string::npos) << colour;
    // Braille only within the picture, 133 columns of the 170, centred.
    for (const std::string& line : linesOf(run.screen())) EXPECT_LT(lastBrailleColumn(line), 18 + 133) << line;
    run.key("Enter");
    run.waitForText("Exit the program");
  } else {
    std::cout << "[ NOTE ] the surface display is not built yet; the picture is not checked\n";
  }
  run.keys("X");
  EXPECT_EQ(run.ending(), "status=0\n" + kRestored);
  EXPECT_NE(run.errors().find("Execution terminated : 0"), std::string::npos);
}

TEST(TerminalEndToEnd, EveryWayOutRestoresTheTerminal) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* name;
    std::string keys;  // typed at the menu
    int signal;        // then sent to the program (0: none)
    int status;
  };
  const Case cases[] = {
      {"Ctrl-Break at a key wait", "\x03", 0, 0}, {"console break at a line read", "N\x03", 0, 254},
      {"SIGTERM", "", SIGTERM, 128 + SIGTERM},    {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
      {"a crash", "", SIGSEGV, 128 + SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxRun run;
    run.waitForText("Exit the program");
    for (char k : c.keys) {
      if (k == 3)
        run.key("C-c");
      else
        run.keys(std::string(1, k));
    }
    if (c.signal) {
      run.waitForText(c.keys.empty() ? "Exit the program" : "filtered");
      const int pid = run.pid();
      ASSERT_GT(pid, 1);
      kill(pid, c.signal);
    }
    EXPECT_EQ(run.ending(), "status=" + std::to_string(c.status) + "\n" + kRestored);
  }
}

// The labels of a picture read exactly at every terminal size, and nothing
// but the program's own text shows as text.
TEST(TerminalEndToEnd, PictureLabelsReadExactlyAtEverySize) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  if (!surfaceDisplayBuilt()) GTEST_SKIP() << "the surface display is not built yet";
  for (const auto& [cols, rows] : {std::pair{60, 20}, std::pair{80, 25}, std::pair{120, 39}}) {
    SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
    TmuxRun run("--terminal --colors 16", cols, rows);
    if (cols < 80) {
      run.waitForText("at least 80 x 24");
    } else {
      run.waitForText("Exit the program");
    }
    run.keys("T1");
    const std::string picture = run.waitForText("any other key to continue");
    for (const char* label : {"Proper:", "View:", "Z-scale:", "0.999", "0.598", "0.184", "-0.217", "Rows",
                              "\"R\" to rotate view, any other key to continue."})
      EXPECT_NE(picture.find(label), std::string::npos) << label << "\n" << picture;
    EXPECT_EQ(picture.find("\u2500"), std::string::npos) << picture;  // no line taken for a character
    EXPECT_NE(run.cursor(), "hidden");
    run.keys("X");
    if (cols < 80) run.waitForText("at least 80 x 24");
    run.keys("X");
    EXPECT_EQ(run.ending(), "status=0\n" + kRestored);
  }
}

// The usual 80 x 24 terminal shows the 25-row screen without its blank
// last row, the menu where it stands and the cursor at the answer.
TEST(TerminalEndToEnd, EightyByTwentyFourShowsTheMenu) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  TmuxRun run("--terminal", 80, 24);
  const std::vector<std::string> lines = linesOf(run.waitForText("Exit the program"));
  ASSERT_GE(lines.size(), 22u);
  EXPECT_TRUE(lines[2].starts_with("        Here are the filtering options, ")) << lines[2];
  EXPECT_TRUE(lines[20].starts_with("               BRACKWEN 1.0 ")) << lines[20];
  EXPECT_EQ(run.cursor(), "40,21");
  EXPECT_EQ(run.screen().find("at least 80 x"), std::string::npos);
  run.keys("X");
  EXPECT_EQ(run.ending(), "status=0\n" + kRestored);
}

// A terminal too small for the text screen says so, and the screen comes
// as soon as the terminal has grown.
TEST(TerminalEndToEnd, TooSmallATerminalIsToldAndRedrawnWhenItGrows) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  TmuxRun run("--terminal", 60, 20);
  EXPECT_NE(run.waitForText("this one is 60 x 20").find("BRACKWEN needs a terminal of at least 80 x 24"),
            std::string::npos);
  run.tmux("resize-window -t bw -x 100 -y 30");
  const std::vector<std::string> lines = linesOf(run.waitForText("Exit the program"));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_TRUE(lines[2 + 2].starts_with(std::string(10, ' ') + "        Here are the filtering options, ")) << lines[4];
  run.keys("X");
  EXPECT_EQ(run.ending(), "status=0\n" + kRestored);
}

// Error output to the terminal: a message the program shows on its screen
// while it waits (the pause prompt) is read there, and only the closing
// report comes after the end, on the terminal's own screen.
TEST(TerminalEndToEnd, ErrorOutputComesInItsPlace) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  TmuxRun run("--terminal", 170, 50, false);
  run.waitForText("Exit the program");
  run.keys("N");
  run.waitForText("to be filtered");
  run.keys("no-such-file.grd");
  run.key("Enter");
  EXPECT_NE(run.waitForText("Execution suspended").find("Now try DIR/W"), std::string::npos);
  run.key("Enter");
  run.waitForText("to be filtered");
  run.key("C-c");
  EXPECT_EQ(run.ending(), "status=254\n" + kRestored);
  const std::string after = run.screen();
  EXPECT_NE(after.find("Execution terminated because of CTRL-BREAK"), std::string::npos) << after;
  EXPECT_EQ(after.find("Execution suspended"), std::string::npos) << after;
}

}  // namespace
}  // namespace bw::testing
