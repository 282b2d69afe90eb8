/*
 * Reads keys through the keyboard interrupt and builds a short line editor on them. INPUTC takes
 * characters from KEY, which takes them from ALLKEY; the end of input and Ctrl-Break leave ALLKEY
 * as exceptions, so its callers need no test for them.
 */
#include "screen/screen.h"
#include "screen/vpc/stop.h"

namespace bw {

void Screen::ALLKEY(std::int16_t& ICH, std::int16_t& ISCAN) {
  std::int32_t ax = 0x0000, bx = 0, cx = 0, dx = 0;
  try {
    SINTRW(ax, bx, cx, dx, 0x16);
  } catch (const EndOfInput&) {
    throw FatalIoError{1, "ALLKEY", -1, "end of file encountered"};
  }
  const std::int32_t word = ax & 0xFFFF;
  // Function keys also have character 0, but their scan code keeps the word from being zero.
  if (word == 0) throw ProgramEnd{0};
  ISCAN = static_cast<std::int16_t>(word / 256);
  ICH = static_cast<std::int16_t>(word % 256);
}

void Screen::KEY(char& CH) {
  std::int16_t ich = 0, iscan = 0;
  ALLKEY(ich, iscan);
  CH = static_cast<char>(ich);
}

void Screen::INPUTC(int ICOL, int IROW, std::string_view PROMPT, char* STR, int NMAX, int ICOLOR) {
  constexpr char kEnter = 13, kBackspace = 8;
  // The end row of 0 makes CBLANK place the cursor without blanking anything.
  CBLANK(ICOL, IROW, 79, 0, TXTST.IBACK);
  TEXT(PROMPT, ICOLOR, TXTST.IBACK);
  int n = 0;
  for (bool restart = true; restart;) {
    restart = false;
    OUTCH(static_cast<char>(TXTST.ICURCH), ICOLOR);
    for (int i = 1;; ++i) {
      n = i;
      char c = 0;
      KEY(c);
      if (c == kEnter) {
        OUTCH(kEnter, ICOLOR);
        n = i - 1;
        break;
      }
      if (c == kBackspace && i == 1) {
        restart = true;
        break;
      }
      OUTCH(c, ICOLOR);
      if (c == kBackspace) {
        // The loop's own increment follows, so Backspace at position 3 goes to position 2, whose
        // character is then overwritten.
        i -= 2;
        continue;
      }
      STR[i - 1] = c;
      if (i >= NMAX) break;
    }
  }
  if (n <= 0) {
    for (int k = 0; k < NMAX; ++k) OUTCH(STR[k], ICOLOR);
  } else {
    for (int k = n; k < NMAX; ++k) STR[k] = ' ';
  }
  OUTCH(kEnter, ICOLOR);
}

}  // namespace bw
