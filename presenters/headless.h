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
#include <array>
#include <cstdint>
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
  std::string snapshotDir;                             // where to write PNGs; empty: none
  std::function<void(const std::string&)> runCommand;  // replaces the command interpreter
};

// The UTF-8 forms of the 256 cell characters, made once for many
// transcripts; every one is in the Basic Multilingual Plane, so at most
// three bytes.
class Utf8Forms {
 public:
  struct Form {
    std::uint8_t length;
    char bytes[3];
  };
  Utf8Forms();
  const Form& operator[](std::uint8_t ch) const { return forms_[ch]; }

 private:
  std::array<Form, 256> forms_{};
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
  void showErrorsOnScreen();

  vpc::Machine& pc_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  HeadlessOptions options_;
  std::string lastPrinted_;
  std::uint64_t printedGeneration_ = ~0ull;  // the screen's change count when lastPrinted_ was its text
  std::string screen_;                       // the text of the screen now; kept to reuse its storage
  Utf8Forms utf8_;
  std::uint64_t lastGraphicsGeneration_ = ~0ull;
  Snapshots snapshots_;
  std::string errorsForScreen_;  // error output the screen shows once the program waits again
};

// The text of the screen as the transcript shows it (25 rows, or the marker).
std::string transcriptOf(const vpc::Machine& pc);

// The same text as transcriptOf, appended to `text`.
void appendTranscript(const vpc::Machine& pc, const Utf8Forms& forms, std::string& text);

// Runs a command line with the user's shell ($SHELL -c, or /bin/sh -c).
void runShellCommand(const std::string& line);

}  // namespace bw::present
