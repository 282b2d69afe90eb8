// The window presenter end to end: BRACKWEN in a window on a virtual X
// display (Xvfb), typed at with xdotool.
#include <gtest/gtest.h>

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

// Starts a display, the program in a window on it, and types `keys` (xdotool
// key names) after PrintScreen has saved the menu. Prints what happened.
std::string runInWindow(const TempDir& dir, const std::string& keys) {
  writeFile(dir.file("run.sh"),
            "cd " + quoted(dir.path()) + "\n"
            "Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>xvfb.log &\n"
            "xvfb=$!\n"
            "trap 'kill $xvfb 2>/dev/null' EXIT\n"
            "for i in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done\n"
            "export DISPLAY=\":$(cat display.txt)\"\n"
            "unset WAYLAND_DISPLAY SDL_VIDEODRIVER\n"
            "mkdir -p snaps\n"
            + quoted(kProgram) + " --window --snapshots snaps 2>stderr.txt </dev/null &\n"
            "app=$!\n"
            "win=$(timeout 20 xdotool search --sync --name '^BRACKWEN$' | head -n 1)\n"
            "echo \"window=${win:+open}\"\n"
            "xdotool mousemove --window \"$win\" 20 20 windowfocus \"$win\" 2>/dev/null\n"
            "sleep 1\n"
            "xdotool key Print\n"
            "for i in $(seq 50); do ls brackwen-*.png >/dev/null 2>&1 && break; sleep 0.1; done\n"
            "xdotool key --delay 100 " + keys + "\n"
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

  // PrintScreen saved the menu as the window showed it; the headless
  // presenter shows the same picture at the same wait.
  std::string saved;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().starts_with("brackwen-")) saved = e.path().string();
  ASSERT_NE(saved, "") << out;
  present::Frame shown;
  ASSERT_TRUE(present::readPng(saved, shown));
  const Session menu = runSession("");  // the menu, then the end of the input at its key wait
  const present::Frame want = present::renderFrame(menu.run->pc);
  ASSERT_EQ(shown.width, want.width);
  ASSERT_EQ(shown.height, want.height);
  EXPECT_TRUE(shown.rgb == want.rgb);
}

}  // namespace
}  // namespace bw::testing
