// The console dialogue: records with carriage control, the free-form and
// fixed-field reads, screen clearing, pauses, the pause prompt and the ways
// the program ends. Records go to the virtual PC through DOS character output.
//
// Carriage control, the first character of every record (never shown):
//   ' ' new line   '+' overprint the current line   '0' one empty line first
//   '1' new page   anything else as blank.  An empty record is CR LF alone.
#pragma once
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "formats/freeform.h"
#include "formats/layout.h"
#include "formats/records.h"
#include "screen/screen.h"

namespace bw {

// The messages with which a refused number is answered.
inline constexpr std::string_view kNotANumber = "That is not a number, try again.";
inline constexpr std::string_view kOutOfRange = "That number is out of range, try again.";

class Console : public virtual Screen, public RecordSink {
 public:
  // Writes the records of a layout with its values to the console.
  template <class... Args>
  void show(LayoutOf<Args...> layout, const Args&... values) {
    writeLayout(*this, layout, values...);
  }

  // Writes one record to the console, its first character being carriage control.
  void writeRecord(std::string_view record) override;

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
  [[noreturn]] static void programEnd(int code);

  // A free-form read: the next values typed, spread over as many lines as it
  // takes; a "/" ends the read and leaves the remaining variables unchanged.
  // An answer that is not a number is refused with a message and read again.
  void readFree(std::string_view routine, int line, std::initializer_list<FreeTarget> targets);

  // One typed line as text, trailing blanks removed.
  std::string readText(std::string_view routine, int line);

  // The exit status of a run that a fault of the program itself ended: an
  // unexpected exception, or no memory left.
  static constexpr int kInternalError = 70;

  // Runs the program body and turns every way it ends into the console's
  // closing report; returns the exit status (0, 254, 255, or kInternalError
  // with what went wrong). The host is told the run finished either way, so
  // that it can put back the terminal or close the window.
  template <class Body>
  int runToEnd(Body&& body) {
    try {
      body();
    } catch (...) {
      return closingReport(std::current_exception());
    }
    return closingReport(nullptr);
  }

 private:
  // The closing report of the way the run ended (no exception: it returned).
  int closingReport(const std::exception_ptr& ended);
  std::string readLine(std::string_view routine, int line);
  void putString(std::string_view s) { pc.dosWrite(s); }
  void overprint();

  // Where the last record left the cursor, and how many screen lines it ran
  // past the one it began on. Every record begins at the first column, so a
  // text of n plain characters runs (n - 1) / 80 lines further.
  struct RecordEnd {
    int row = -1;
    int extraLines = 0;  // between the two, so that they are read from the machine one at a time
    int col = -1;
  } lastRecord_;
};

}  // namespace bw
