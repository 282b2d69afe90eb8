// What the page's script provides to the program (bridge.js). Every call
// returns at once except waitForKey, which lets the browser run until the
// page hands the program a key.
#pragma once
#include <cstdint>

extern "C" {

// Puts a picture of w x h pixels on the page's screen; each pixel is
// R, G, B, A in memory order.
void bw_show(const std::uint32_t* rgba, int w, int h);

// Sleeps until the page has a key for the program (see brackwen_key).
void bw_wait_for_key();

// The program waits for the user: on a graphics screen (graphics != 0)
// whose picture is numbered `generation`, or for a typed line (line != 0).
void bw_waiting(int graphics, double generation, int line);

// Text of the console's error output, also kept in the browser's console.
void bw_error_output(const char* text);

// The program has ended with this exit status.
void bw_ended(int status);
}
