// Typing one console line, echoed on the virtual console as the DOS console
// echoes it: each character at the cursor, Backspace rubs out the last one,
// Enter ends the line with CR LF. Shared by the interactive presenters so
// that a line looks the same in every one of them.
#pragma once
#include <string>

#include "screen/vpc/machine.h"

namespace bw::present {

class LineEditor {
 public:
  enum class Effect { Typed, RubbedOut, Ended, Ignored };

  explicit LineEditor(vpc::Machine& pc) : pc_(pc) {}

  // Takes one key (not Ctrl-Break, which the caller handles).
  Effect take(vpc::KeyPress k);
  // The line typed so far, in UTF-8 (the host's own encoding, so that file
  // names reach the file system as the user typed them).
  const std::string& line() const { return line_; }

 private:
  vpc::Machine& pc_;
  std::string line_;
};

}  // namespace bw::present
