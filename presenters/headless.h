// The headless presenter: keys and console lines come from a byte stream
// (standard input), and the output is a transcript of every screen a user
// would have seen. Used for scripts, tests and when no display is at hand.
//
// Input: at a key wait the next byte is the key (CR, LF or CR LF is Enter,
// 8 and 127 Backspace, 3 Ctrl-Break); a console read takes the next line,
// where byte 3 is Ctrl-C. Output: each time the program waits for input, and
// before a screen with content is cleared or replaced, its 25 rows (trailing
// blanks removed) and a separator line; a screen the same as the one printed
// last is not printed again. A graphics screen prints as a one-line marker.
#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "presenters/snapshots.h"
#include "screen/vpc/host.h"
#include "screen/vpc/machine.h"

namespace bw::present {

inline constexpr std::string_view kSeparator =
    "--------------------------------------------------------------------------------";

struct HeadlessOptions {
  std::string snapshotDir;                              // where to write PNGs; empty: none
  std::function<void(const std::string&)> runCommand;   // replaces the command interpreter
};

class HeadlessHost : public vpc::Host {
 public:
  HeadlessHost(vpc::Machine& pc, std::istream& in, std::ostream& transcript, std::ostream& errors,
               HeadlessOptions options = {});

  vpc::KeyPress waitKey() override;
  std::string readLine() override;
  void errorOutput(std::string_view text) override;
  void pause(int milliseconds) override;
  void runCommand(const std::string& line) override;
  void screenChanging() override;
  void finish() override;

  int snapshotsWritten() const { return snapshots_.written(); }

 private:
  void printScreen(bool waiting);
  std::string screenText() const;

  vpc::Machine& pc_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  HeadlessOptions options_;
  std::string lastPrinted_;
  std::uint64_t lastGraphicsGeneration_ = ~0ull;
  Snapshots snapshots_;
};

// The text of the screen as the transcript shows it (25 rows, or the marker).
std::string transcriptOf(const vpc::Machine& pc);

// Runs a command line with the user's shell ($SHELL -c, or /bin/sh -c).
void runShellCommand(const std::string& line);

}  // namespace bw::present
