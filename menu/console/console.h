// The console dialogue: records with carriage control, the free-form and
// fixed-field reads, screen clearing, pauses, the pause prompt and the ways
// the program ends. Records go to the virtual PC through DOS character output.
//
// Carriage control, the first character of every record (never shown):
//   ' ' new line   '+' overprint the current line   '0' one empty line first
//   '1' new page   anything else as blank.  An empty record is CR LF alone.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "menu/console/layout.h"

namespace bw {

// Writes the records of a layout to the console.
void show(std::string_view layout, std::initializer_list<Value> values = {});

// Writes one record to the console, its first character being carriage control.
void writeRecord(std::string_view record);

// Clears the console; the next ordinary record starts on its second line.
void CLS();

// A short pause holding a message on the screen (about 1.5 s).
void STALL();

// The longer pause of the low-pass and high-pass dialogues (about 2 s).
void longStall();

// "Execution suspended" with the message; then every non-empty line typed is
// run by the command interpreter, until an empty line resumes the program.
void pausePrompt(std::string_view message);

// Ends the program with the given stop code ("Execution terminated : 0").
[[noreturn]] void programEnd(int code);

// A free-form read: the next values typed, spread over as many lines as it
// takes; a "/" ends the read and leaves the remaining variables unchanged.
// An answer that is not a number is refused with a message and read again.
using FreeTarget = std::variant<int*, float*>;
void readFree(std::string_view routine, int line, std::initializer_list<FreeTarget> targets);

// One typed line as text, trailing blanks removed.
std::string readText(std::string_view routine, int line);

// The messages with which a refused number is answered.
inline constexpr std::string_view kNotANumber = "That is not a number, try again.";
inline constexpr std::string_view kOutOfRange = "That number is out of range, try again.";

// Runs the program body and turns every way it ends into the console's
// closing report; returns the exit status (0, 254 or 255).
int runToEnd(const std::function<void()>& body);

}  // namespace bw
