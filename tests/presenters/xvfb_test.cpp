// The window presenter end to end: BRACKWEN in a window on a virtual X
// display (Xvfb), typed at with xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "presenters/frame.h"
#include "presenters/png.h"
#include "screen/vpc/machine.h"
#include "tests/presenters/e2e_support.h"
#include "tests/support/session.h"

namespace bw::testing {
namespace {

const std::string kProgram = std::string(BRACKWEN_BINARY_DIR) + "/menu/brackwen";

// Starts a display (no window manager), the program in a window on it,
// saves the menu with F12, turns full screen on and off with Alt+Enter, and
// types `keys` (xdotool key names). Prints what happened.
std::string runInWindow(const TempDir& dir, const std::string& keys, const std::string& display = "1280x1024") {
  writeFile(dir.file("run.sh"),
            "cd " + quoted(dir.path()) +
                "\n"
                "Xvfb -displayfd 3 -screen 0 " +
                display +
                "x24 -nolisten tcp 3>display.txt 2>xvfb.log &\n"
                "xvfb=$!\n"
                "trap 'kill $xvfb 2>/dev/null' EXIT\n"
                "for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done\n"
                "export DISPLAY=\":$(cat display.txt)\"\n"
                "unset WAYLAND_DISPLAY SDL_VIDEODRIVER\n"
                "mkdir -p snaps\n" +
                quoted(kProgram) +
                " --window --snapshots snaps 2>stderr.txt </dev/null &\n"
                "app=$!\n"
                "win=$(timeout 20 xdotool search --sync --name '^BRACKWEN' | head -n 1)\n"
                "echo \"window=${win:+open}\"\n"
                "echo \"title=$(xdotool getwindowname \"$win\")\"\n"
                "size() { xdotool getwindowgeometry \"$win\" | sed -n 's/ *Geometry: //p'; }\n"
                "echo \"opened=$(size)\"\n"
                "xdotool mousemove --window \"$win\" 20 20 windowfocus \"$win\" 2>/dev/null\n"
                "sleep 1\n"
                "xdotool key F12\n"
                "for i in $(seq 50); do ls brackwen-*.png >/dev/null 2>&1 && break; sleep 0.1; done\n"
                "xdotool key alt+Return; sleep 1; echo \"full=$(size)\"\n"
                "xdotool key alt+Return; sleep 1; echo \"back=$(size)\"\n"
                "xdotool key --delay 100 " +
                keys +
                "\n"
                "( sleep 20; kill $app ) >/dev/null 2>&1 &\n"
                "watchdog=$!\n"
                "wait $app\n"
                "echo \"status=$?\"\n"
                "kill $watchdog 2>/dev/null\n");
  return shell("sh " + quoted(dir.file("run.sh")) + " 2>&1");
}

TEST(WindowEndToEnd, WindowOpensTakesKeysAndShowsTheHeadlessPicture) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  const std::string out = runInWindow(dir, "D Return X");
  EXPECT_NE(out.find("window=open"), std::string::npos) << out;
  EXPECT_NE(out.find("status=0"), std::string::npos) << out << readFile(dir.file("stderr.txt"));
  EXPECT_NE(readFile(dir.file("stderr.txt")).find("Execution terminated : 0"), std::string::npos);
  // The title names the window's own keys; the window opens at the largest
  // 4:3 size with a twentieth to spare (a whole multiple of 640 x 480 would
  // leave half the height unused), and Alt+Enter covers the display and
  // gives the window back, without a window manager.
  EXPECT_NE(out.find("title=BRACKWEN - F12 saves a picture, Alt+Enter full screen"), std::string::npos) << out;
  EXPECT_NE(out.find("opened=1216x912"), std::string::npos) << out;
  EXPECT_NE(out.find("full=1280x1024"), std::string::npos) << out;
  EXPECT_NE(out.find("back=1216x912"), std::string::npos) << out;

  // F12 saved the menu as the window showed it, at 4:3 and the whole
  // multiple of 640 x 480 the window holds: the headless presenter's picture
  // at the same wait, enlarged, with the cursor under the prompt.
  std::string saved;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("brackwen-")) saved = e.path().string();
  ASSERT_NE(saved, "") << out;
  present::Frame shown;
  ASSERT_TRUE(present::readPng(saved, shown));
  const Session menu = runSession("");  // the menu, then the end of the input at its key wait
  const present::Frame want = present::renderFrame(menu.run->pc);
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  // Smoothing mixes a pixel with its neighbours only: each channel of the
  // enlarged picture, at the middle of a pixel, lies between the lowest and
  // the highest of that pixel and its neighbours.
  int differ = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      const int sx = (2 * x + 1) * shown.width / (2 * want.width), sy = (2 * y + 1) * shown.height / (2 * want.height);
      const std::uint32_t got = shown.at(sx, sy);
      for (int shift : {16, 8, 0}) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, want.width - 1), ny = std::clamp(y + dy, 0, want.height - 1);
            const int v = static_cast<int>((want.at(nx, ny) >> shift) & 0xFF);
            lo = std::min(lo, v), hi = std::max(hi, v);
          }
        const int v = static_cast<int>((got >> shift) & 0xFF);
        if (v < lo - 2 || v > hi + 2) {
          ++differ;
          break;
        }
      }
    }
  EXPECT_LT(differ, 40) << differ << " pixels differ";  // the cursor's few
  const int cursorX = 40 * 8 * shown.width / 640, cursorY = (21 * 14 + 13) * shown.height / 350;
  EXPECT_EQ(shown.at(cursorX + 1, cursorY), present::kEgaPalette[7]);
}

// A 1366 x 768 laptop screen: a whole multiple would be 640 x 480, less
// than three quarters of the height, so the window opens at 972 x 729.
TEST(WindowEndToEnd, OnALaptopScreenTheWindowIsLarge) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  const std::string out = runInWindow(dir, "X", "1366x768");
  EXPECT_NE(out.find("opened=972x729"), std::string::npos) << out;
  EXPECT_NE(out.find("back=972x729"), std::string::npos) << out;
  EXPECT_NE(out.find("status=0"), std::string::npos) << out << readFile(dir.file("stderr.txt"));
}

// Ctrl-C at a line prompt ends the program the way Ctrl-Break does: the
// window reports it from its module to the program, which ends normally.
TEST(WindowEndToEnd, BreakAtALinePromptEndsTheProgram) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  TempDir dir;
  const std::string out = runInWindow(dir, "N ctrl+c");
  EXPECT_NE(out.find("window=open"), std::string::npos) << out;
  EXPECT_NE(out.find("status=254"), std::string::npos) << out << readFile(dir.file("stderr.txt"));
  EXPECT_NE(readFile(dir.file("stderr.txt")).find("Execution terminated because of CTRL-BREAK"), std::string::npos);
}

}  // namespace
}  // namespace bw::testing
