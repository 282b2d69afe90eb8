// Video modes: the program's screen mode numbers over the BIOS modes.
#pragma once

namespace bw {

// Switches to screen mode MODE with background IBKG (IPAL is always 0).
// SCRN(0, 0, 0) goes back to the text mode in use before the first switch.
void SCRN(int MODE, int IPAL, int IBKG);

// The mode switch proper; IBIOS is the BIOS mode SCRN looked up for MODE.
void SETMOD(int MODE, int IPAL, int IBKG, int IBIOS);

// Makes ICH the cursor glyph.
void CRSTYP(int ICH);

// Forgets the captured text mode, as at program start (for tests).
void resetVideoModes();

}  // namespace bw
