// Keyboard routines: one key, and the short answer read at a prompt.
#pragma once
#include <cstdint>
#include <string_view>

namespace bw {

// Waits for a key and returns its character code and scan code. Ctrl-Break
// ends the program at once with the normal program stop (stop code 0).
void ALLKEY(std::int16_t& ICH, std::int16_t& ISCAN);

// Waits for a key and returns its character.
void KEY(char& CH);

// Writes PROMPT (bar-ended) at column ICOL, row IROW in colour ICOLOR and
// reads up to NMAX characters into STR with echo. Enter alone keeps and shows
// the previous contents of STR; a shorter answer is padded with blanks.
void INPUTC(int ICOL, int IROW, std::string_view PROMPT, char* STR, int NMAX, int ICOLOR);

}  // namespace bw
