// The platform bridge: what the virtual PC needs from the machine it runs on.
// A presenter (headless, terminal, window) implements it; the virtual PC and
// everything above it see only this interface.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bw::vpc {

// One key press as the PC keyboard service delivers it. Keys without a
// character (function and cursor keys) have ch == 0; Ctrl-Break is (0, 0).
struct KeyPress {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Waits for one key. Throws EndOfInput when no key can ever come.
  virtual KeyPress waitKey() = 0;

  // Reads one console line up to Enter, echoing it on the virtual console the
  // way a DOS console does (the characters, then CR LF). The line excludes the
  // Enter. Throws ConsoleBreak on Ctrl-C, EndOfInput at the end of input.
  virtual std::string readLine() = 0;

  // The console's error output (pause prompt, program end, fatal report).
  virtual void errorOutput(std::string_view text) = 0;

  // A timed pause that holds a message on the screen.
  virtual void pause(int milliseconds) = 0;

  // Runs one command line of the user's command interpreter and waits for it.
  virtual void runCommand(const std::string& line) = 0;

  // Called just before the screen is cleared or the video mode is switched,
  // while the old contents are still there.
  virtual void screenChanging() {}

  // Called when the program has finished, before the process exits.
  virtual void finish() {}
};

}  // namespace bw::vpc
