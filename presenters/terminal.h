// The terminal presenter: BRACKWEN full-screen in the terminal it was
// started from. Raw keys on the alternate screen; the text mode as the
// terminal's own cells, the graphics modes as braille cells (or as a sixel
// image where the terminal offers it). The terminal is given back as it was
// on every way out, signals and crashes included.
#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

#include "presenters/termscreen.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw::present {

struct TerminalOptions {
  ColourMode colours = ColourMode::Truecolour;
  bool sixel = true;  // show pictures as sixel images where the terminal can
};

// Why the terminal presenter cannot run here; "" when it can.
std::string terminalUnavailable();

class TerminalHost : public vpc::Host {
 public:
  // Takes over the terminal on standard input and output; throws
  // std::runtime_error with the reason when it cannot.
  TerminalHost(vpc::Machine& pc, TerminalOptions options);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  vpc::KeyPress waitKey() override;
  std::string readLine() override;
  void errorOutput(std::string_view text) override;
  void pause(int milliseconds) override;
  void runCommand(const std::string& line) override;
  void finish() override;

 private:
  void present();
  void appendSixelPicture(std::string& out);
  void seenErrors();
  void enterProgramScreen();
  void enterShellScreen();
  void giveBack();
  bool waitInput(int timeoutMs, bool wantKeys);
  void handleSignals();
  vpc::KeyPress nextKey();
  std::string readShellLine();
  void detectSixel();
  void querySize();
  void write(std::string_view bytes);

  vpc::Machine& pc_;
  TerminalOptions options_;
  termios raw_{};
  int wakeRead_ = -1;
  TermScreen screen_;
  std::string pending_;      // bytes read but not yet decoded
  std::string errorsLater_;  // error output not yet seen, held until the terminal is back
  bool holdErrors_ = false;
  bool onShell_ = false;  // on the normal screen, between pause-prompt commands
  bool waiting_ = false;  // for a key or a line: the cursor is shown
  bool cursorShown_ = false;
  bool sixelAvailable_ = false;
  bool sixelShown_ = false;
  std::uint64_t sixelGeneration_ = 0;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  bool givenBack_ = false;
};

}  // namespace bw::present
