// Character-cell text routines over the BIOS video services. Strings for
// TEXT end at a vertical bar "|", which is never displayed.
#pragma once
#include <string_view>

namespace bw {

// Writes STR up to its bar (at most 80 characters) at the cursor in colour
// ICOL over background IBKG, moving the cursor one column per character.
void TEXT(std::string_view STR, int ICOL, int IBKG);

// Writes one typed character at the cursor and keeps the cursor glyph in step:
// CR wipes the glyph, BS rubs out one cell, anything else advances.
void OUTCH(char CH, int ICOL);

// Blanks columns IC1..IC2 of rows IR1..IR2 with background IBKG (nothing when
// IR2 is 0) and leaves the cursor at (IC1, IR1).
void CBLANK(int IC1, int IR1, int IC2, int IR2, int IBKG);

}  // namespace bw
