// The screen and keyboard layer: the virtual PC of a run, the program's
// routines over its BIOS services, and the text-screen state they share.
// Strings for TEXT and the prompts end at a vertical bar "|", which is never
// displayed.
#pragma once
#include <cstdint>
#include <string_view>

#include "screen/txtst.h"
#include "screen/vpc/machine.h"

namespace bw {

class Screen {
 public:
  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  vpc::Machine pc;  // the virtual PC the run shows itself on
  Txtst TXTST{};

  // --- the gateway to the PC services: software interrupts given as
  // register values. Only the low 16 bits of each register argument and the
  // low 8 bits of the interrupt number are used.

  // Issues interrupt INTNO with AX, BX, CX, DX; the registers returned are dropped.
  void SINTWO(std::int32_t IAX, std::int32_t IBX, std::int32_t ICX, std::int32_t IDX, std::int32_t INTNO);

  // As SINTWO, then stores the returned AX, BX, CX, DX into the low 16 bits of
  // the four register arguments (their high halves are left as they were).
  void SINTRW(std::int32_t& IAX, std::int32_t& IBX, std::int32_t& ICX, std::int32_t& IDX, std::int32_t INTNO);

  // --- character cells

  // Writes STR up to its bar (at most 80 characters) at the cursor in colour
  // ICOL over background IBKG, moving the cursor one column per character.
  void TEXT(std::string_view STR, int ICOL, int IBKG);

  // Writes one typed character at the cursor and keeps the cursor glyph in step:
  // CR wipes the glyph, BS rubs out one cell, anything else advances.
  void OUTCH(char CH, int ICOL);

  // Blanks columns IC1..IC2 of rows IR1..IR2 with background IBKG (nothing when
  // IR2 is 0) and leaves the cursor at (IC1, IR1).
  void CBLANK(int IC1, int IR1, int IC2, int IR2, int IBKG);

  // --- video modes: the program's screen mode numbers over the BIOS modes

  // Switches to screen mode MODE with background IBKG (IPAL is always 0).
  // SCRN(0, 0, 0) goes back to the text mode in use before the first switch.
  void SCRN(int MODE, int IPAL, int IBKG);

  // The mode switch proper; IBIOS is the BIOS mode SCRN looked up for MODE.
  void SETMOD(int MODE, int IPAL, int IBKG, int IBIOS);

  // Makes ICH the cursor glyph.
  void CRSTYP(int ICH);

  // --- keyboard: one key, and the short answer read at a prompt

  // Waits for a key and returns its character code and scan code. Ctrl-Break
  // ends the program at once with the normal program stop (stop code 0).
  void ALLKEY(std::int16_t& ICH, std::int16_t& ISCAN);

  // Waits for a key and returns its character.
  void KEY(char& CH);

  // Writes PROMPT (bar-ended) at column ICOL, row IROW in colour ICOLOR and
  // reads up to NMAX characters into STR with echo. Enter alone keeps and shows
  // the previous contents of STR; a shorter answer is padded with blanks.
  void INPUTC(int ICOL, int IROW, std::string_view PROMPT, char* STR, int NMAX, int ICOLOR);

 private:
  // The text mode in use before the first mode switch, to go back to.
  struct SavedMode {
    bool firstCall = true;
    int mode = 0;
  } savedMode_;
};

}  // namespace bw
