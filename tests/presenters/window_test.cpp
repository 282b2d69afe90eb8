// The window presenter on SDL's offscreen driver, fed SDL events directly:
// keys reach the program, and the pictures it shows are those of the
// headless presenter for the same session.
#include "presenters/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include <memory>

#include "menu/run.h"
#include "presenters/headless.h"
#include "presenters/png.h"
#include "tests/support/session.h"

namespace bw::present {
namespace {

void pushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and one byte is held back, so the text stays terminated and anything
  // longer than the field is cut.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  // SDL returns 1 once the event is queued and 0 if a filter dropped it. A failed ASSERT leaves
  // only this helper, so the caller still goes on to its next key.
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Sends a script the way a user types it: letters and digits as text, CR
// as the Enter key, byte 3 as Ctrl+C.
void pushScript(const std::string& keys) {
  // Each byte becomes its own event, so a script must be ASCII: a two-byte UTF-8 letter would be
  // split into two broken texts.
  for (char c : keys) {
    if (c == '\r')
      pushKey(SDLK_RETURN);
    else if (c == 3)
      pushKey(SDLK_c, KMOD_LCTRL);
    else
      pushText(std::string(1, c).c_str());
  }
}

struct WindowRun {
  int status = -1;
  std::string errors;
  int snapshots = 0;
  bool shownIsCurrent = false;
  Frame window;  // what the window showed at the end
};

class WindowTest : public ::testing::Test {
 protected:
  // Must come before run() builds the window, because SDL reads the variable when its video
  // starts. The 1 replaces a value already in the environment.
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  // Runs `body` in a fresh run with the window presenter; `feed` pushes the
  // user's events once the window is open.
  WindowRun run(const std::function<void(bw::Run&)>& body, const std::function<void()>& feed,
                const std::string& snapshotDir = "") {
    const auto program = std::make_unique<bw::Run>();
    WindowOptions o;
    o.acceptVirtualDriver = true;
    o.snapshotDir = snapshotDir;
    WindowHost host(program->pc, o);
    program->pc.attach(&host);
    feed();
    WindowRun r;
    ::testing::internal::CaptureStderr();
    r.status = program->runToEnd([&] { body(*program); });
    r.errors = ::testing::internal::GetCapturedStderr();
    r.snapshots = host.snapshotsWritten();
    r.window = host.inWindow();
    const Frame now = renderFrame(program->pc);
    r.shownIsCurrent = now.width == host.shown().width && now.rgb == host.shown().rgb;
    program->pc.attach(nullptr);
    return r;
  }
};

TEST_F(WindowTest, KeysReachTheMenuAndXEndsTheProgram) {
  const WindowRun r = run(&bw::Run::MAIN, [] { pushScript("D\rX"); });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.errors.find("Execution terminated : 0"), std::string::npos);
  EXPECT_TRUE(r.shownIsCurrent);
}

TEST_F(WindowTest, CtrlCAtALineReadIsTheConsoleBreak) {
  // N leads to a line read, which takes no-such up to the Enter. The Ctrl+C has to meet another
  // line read: at a key wait the break is the normal stop, with status 0.
  const WindowRun r = run(&bw::Run::MAIN, [] { pushScript("Nno-such\r\x03"); });
  EXPECT_EQ(r.status, 254);
  EXPECT_NE(r.errors.find("Execution terminated because of CTRL-BREAK"), std::string::npos);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
  struct Case {
    const char* name;
    std::string keys;
    int status;
  };
  // The same quit event gives two results, depending on the wait it meets: with no keys the menu
  // is waiting for a key, after N a line is being read.
  const Case cases[] = {
      {"at a key wait", "", 0},
      {"at a line read", "N", 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string keys = c.keys;
    const WindowRun r = run(&bw::Run::MAIN, [&] {
      pushScript(keys);
      pushQuit();
    });
    EXPECT_EQ(r.status, c.status);
  }
}

TEST_F(WindowTest, KeysWithoutTextArriveAsPcKeys) {
  // Static, so the lambda reaches it without a capture. It starts at zero, so the zero characters
  // expected below prove little alone; the scan codes show that the keys arrived.
  static std::int16_t got[3][2];
  const WindowRun r = run(
      [](bw::Run& program) {
        for (auto& k : got) program.ALLKEY(k[0], k[1]);
        Console::programEnd(0);
      },
      [] {
        pushKey(SDLK_F10);
        pushKey(SDLK_UP);
        pushText("\xc3\xa9");  // e acute, from a keyboard layout that has it
      });
  EXPECT_EQ(r.status, 0);
  // A key without a character gives character 0 and its PC scan code: 0x44 for F10, 0x48 for Up.
  EXPECT_EQ(got[0][0], 0);
  EXPECT_EQ(got[0][1], 0x44);
  EXPECT_EQ(got[1][0], 0);
  EXPECT_EQ(got[1][1], 0x48);
  // The UTF-8 bytes C3 A9 arrive as one character, 0x82 in code page 437.
  EXPECT_EQ(got[2][0], 0x82);
}

// F12 saves the picture at a whole multiple of 640 x 480, the same pixels
// at any window size between two multiples, and says "saved NAME" inside
// the window for a moment; the saved picture does not show that news.
TEST_F(WindowTest, F12SavesTheExactPictureAndSaysSoInTheWindow) {
  testing::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const WindowRun r = run(&bw::Run::MAIN, [] {
    pushKey(SDLK_F12);
    pushScript("X");
  });
  std::filesystem::current_path(before);
  EXPECT_EQ(r.status, 0);
  std::string saved;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) saved = e.path().string();
  Frame picture;
  ASSERT_TRUE(readPng(saved, picture)) << saved;
  const int k = std::max(1, std::min(r.window.width / 640, r.window.height / 480));
  EXPECT_EQ(picture.width, 640 * k);
  EXPECT_EQ(picture.height, 480 * k);
  // The menu's last text row is blank: the notice's grey characters stand
  // in the window's bottom left corner, and not in the picture saved.
  const auto greyIn = [](const Frame& f, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(f.height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(f.width, x1); ++x) n += f.at(x, y) == kEgaPalette[7];
    return n;
  };
  ASSERT_GT(r.window.width, 0);
  const int w = r.window.width, h = r.window.height;
  EXPECT_GT(greyIn(r.window, 0, w / 2, h - h / 12, h), 50);
  EXPECT_EQ(greyIn(picture, 0, picture.width / 2, picture.height - picture.height / 12, picture.height), 0);
}

// Two pictures, EGA and CGA, each with a label and a wait for a key.
void drawTwoPictures(bw::Run& program) {
  char c = 0;
  program.SCRN(9, 0, 0);
  // Video interrupt 10h, function 0Ch, writes one pixel: colour in the low byte, then page, column
  // and row. Colours run from 1 to 15, never the background 0, and rows stay below 350: x = 50
  // gives colour 6 at row 0.
  for (int x = 0; x < 640; ++x) program.SINTWO(0x0C00 | (x % 15 + 1), 0, x, (x * 7) % 350, 0x10);
  program.CBLANK(10, 23, 0, 0, 0);
  program.TEXT("\xdb\x16|", 14, 0);
  program.KEY(c);
  program.SCRN(2, 0, 0);
  // A diagonal in colour 1 from column 100, row 0 to column 299, row 199.
  for (int y = 0; y < 200; ++y) program.SINTWO(0x0C01, 0, 100 + y, y, 0x10);
  program.KEY(c);
  program.SCRN(0, 0, 0);
  Console::programEnd(0);
}

bool samePng(const std::string& a, const std::string& b) {
  Frame fa, fb;
  // A missing or unreadable file counts as a difference, and the frames are compared only once
  // both are read.
  return readPng(a, fa) && readPng(b, fb) && fa.width == fb.width && fa.height == fb.height && fa.rgb == fb.rgb;
}

void expectSameSnapshots(const std::string& windowDir, const std::string& headlessDir, int count) {
  // Files are numbered from 1. Files beyond count go unnoticed, so callers compare the numbers of
  // snapshots themselves.
  for (int k = 1; k <= count; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/screen-%04d.png", k);
    EXPECT_TRUE(samePng(windowDir + name, headlessDir + name)) << name;
  }
}

TEST_F(WindowTest, PicturesShownEqualTheHeadlessSnapshots) {
  testing::TempDir windowDir, headlessDir;
  const WindowRun r = run(
      drawTwoPictures, [] { pushScript("ab"); }, windowDir.path());
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.snapshots, 2);

  // Built by hand because run() attaches a window. A fresh program fed the same two keys starts
  // from the same state as the first.
  const auto program = std::make_unique<bw::Run>();
  std::istringstream in("ab");
  std::ostringstream out, err;
  HeadlessOptions ho;
  ho.snapshotDir = headlessDir.path();
  HeadlessHost headless(program->pc, in, out, err, ho);
  program->pc.attach(&headless);
  EXPECT_EQ(program->runToEnd([&] { drawTwoPictures(*program); }), 0);
  program->pc.attach(nullptr);
  ASSERT_EQ(headless.snapshotsWritten(), 2);
  expectSameSnapshots(windowDir.path(), headlessDir.path(), 2);
}

// The whole program: the demonstration grid drawn on the EGA screen.
TEST_F(WindowTest, SurfaceSessionShowsTheHeadlessPictures) {
  testing::TempDir windowDir, headlessDir;
  // T takes the demonstration grid, 1 the EGA screen, Enter leaves the picture and X ends the
  // program.
  const WindowRun r = run(
      &bw::Run::MAIN, [] { pushScript("T1\rX"); }, windowDir.path());
  EXPECT_EQ(r.status, 0);
  testing::SessionOptions so;
  so.snapshotDir = headlessDir.path();
  const testing::Session s = testing::runSession("T1\rX", so);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(r.snapshots, s.snapshots);
  expectSameSnapshots(windowDir.path(), headlessDir.path(), s.snapshots);
}

}  // namespace
}  // namespace bw::present
