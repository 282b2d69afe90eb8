// The ways a run of BRACKWEN can end. Every layer may raise them; the entry
// point catches them, writes the console's closing report and exits.
#pragma once
#include <string>

namespace bw {

// The normal program stop with a stop code (menu choice X, Ctrl-Break at a key wait).
struct ProgramEnd {
  int code = 0;
};

// Ctrl-Break or Ctrl-C typed while the console is read: exit status 254.
struct ConsoleBreak {};

// An input or output failure that no dialogue catches: exit status 255.
struct FatalIoError {
  int line = 0;         // number of the failing statement within its routine
  std::string routine;  // the routine that issued it, e.g. "READFILE"
  int errnum = 0;       // -1 for an end of file
  std::string text;     // the message of that error number, may be empty
};

// Raised by a host when its input is exhausted; the reading routine turns it
// into a FatalIoError naming itself.
struct EndOfInput {};

}  // namespace bw
