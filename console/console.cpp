/*
 * Carries the dialogue between the program and its virtual PC: records are written as characters
 * to the screen, and typed lines come from the host. The position where each record ended is
 * remembered, so that a following overprint record can return to its start. Failures and
 * deliberate stops travel as exceptions up to runToEnd, whose closingReport turns them into a
 * message and an exit status.
 */
#include "console/console.h"

#include <cstdio>
#include <exception>
#include <new>
#include <vector>

#include "formats/freeform.h"
#include "screen/vpc/machine.h"
#include "screen/vpc/stop.h"

namespace bw {

namespace {

// A text of 80 characters gives 0, 81 gives 1 and 161 gives 2. The cast keeps characters above 127
// from comparing as negative and being taken for control characters.
int extraLinesOf(std::string_view text) {
  if (text.size() <= static_cast<std::size_t>(vpc::kTextCols)) return 0;  // within one line
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32) return 0;  // control characters move the cursor their own way
  return text.empty() ? 0 : static_cast<int>((text.size() - 1) / vpc::kTextCols);
}

}  // namespace

// Running out of input becomes a fatal error carrying the routine and line the caller passed,
// which closingReport prints before returning 255.
std::string Console::readLine(std::string_view routine, int line) {
  try {
    return pc.host().readLine();
  } catch (const EndOfInput&) {
    throw FatalIoError{line, std::string(routine), -1, "end of file encountered"};
  }
}

// Carriage control '+': the record overprints the one before, all of it
// when that one ran over more than one line (a long file name), as long as
// nothing else moved the cursor since.
void Console::overprint() {
  // The position must be compared before the carriage return changes the column. After a text with
  // two extra lines that ended on row 12, the cursor goes back to row 10, column 0.
  const bool rightAfter = pc.cursorRow() == lastRecord_.row && pc.cursorCol() == lastRecord_.col;
  pc.dosCharOut('\r');
  if (rightAfter && lastRecord_.extraLines > 0 && pc.cursorRow() >= lastRecord_.extraLines)
    pc.setCursor(pc.cursorRow() - lastRecord_.extraLines, 0);
}

void Console::writeRecord(std::string_view record) {
  if (record.empty()) {
    putString("\r\n");
    return;
  }
  switch (record[0]) {
    case '+': overprint(); break;
    case '0': putString("\r\n\r\n"); break;
    case '1': putString("\f\r"); break;
    default: putString("\r\n"); break;
  }
  const std::string_view text = record.substr(1);
  putString(text);
  // Taken after the text is out, since overprint compares against the place where the cursor came
  // to rest.
  lastRecord_ = {pc.cursorRow(), extraLinesOf(text), pc.cursorCol()};
}

void Console::CLS() {
  const char esc[] = {27, 0};
  // The 1X supplies the blank that writeRecord takes as carriage control, so a line break goes out
  // before the escape sequence that clears the screen.
  show("(1X,2A)", std::string_view(esc, 1), std::string_view("[2J"));
}

void Console::STALL() { pc.host().pause(1500); }

void Console::longStall() { pc.host().pause(2000); }

// End of input here does not resume the program; it ends the run as a fatal read error in "PAUSE".
void Console::pausePrompt(std::string_view message) {
  pc.host().errorOutput("\r\nExecution suspended : " + std::string(message) + "\r\n");
  while (true) {
    const std::string line = readLine("PAUSE", 1);
    if (line.empty()) return;
    pc.host().runCommand(line);
  }
}

void Console::programEnd(int code) { throw ProgramEnd{code}; }

// Values are collected first and stored only once the whole read has succeeded, so a refused
// answer changes no variable and the read restarts at the first one. With three targets, "5 /"
// sets the first and leaves the other two.
void Console::readFree(std::string_view routine, int line, std::initializer_list<FreeTarget> targets) {
  std::vector<FreeTarget> vars(targets);
  while (true) {
    std::size_t next = 0;
    ParseError error = ParseError::None;
    std::vector<std::variant<int, float>> values;
    bool ended = false;
    while (!ended && next < vars.size() && error == ParseError::None) {
      const std::string text = readLine(routine, line);
      for (const FreeToken& t : splitFree(text)) {
        if (t.slash) {
          ended = true;
          // Leaves only the loop over the tokens; the ended flag is what stops further lines from
          // being read.
          break;
        }
        if (std::holds_alternative<int*>(vars[next])) {
          int v = 0;
          error = parseInteger(t.text, v);
          values.emplace_back(v);
        } else {
          float v = 0;
          error = parseReal(t.text, v);
          values.emplace_back(v);
        }
        if (error != ParseError::None) break;
        // Anything typed on the line after the last wanted value is ignored.
        if (++next == vars.size()) break;
      }
    }
    if (error == ParseError::None) {
      // There may be fewer values than variables after a slash. Each value was parsed for the type
      // of the variable at the same index, so std::get finds the type it expects.
      for (std::size_t k = 0; k < values.size(); ++k) {
        if (int* const* ip = std::get_if<int*>(&vars[k]))
          **ip = std::get<int>(values[k]);
        else
          *std::get<float*>(vars[k]) = std::get<float>(values[k]);
      }
      return;
    }
    // The leading blank is carriage control and is not shown.
    writeRecord(" " + std::string(error == ParseError::NotANumber ? kNotANumber : kOutOfRange));
    putString("\r\n");
  }
}

std::string Console::readText(std::string_view routine, int line) {
  std::string text = readLine(routine, line);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

// Cuts a longer name to 8 characters and fills a shorter one with blanks, keeping the report's
// columns aligned.
std::string padded8(std::string_view name) {
  std::string s(name.substr(0, 8));
  s.resize(8, ' ');
  return s;
}

}  // namespace

// A null pointer means the body returned normally: nothing is printed and the status is 0. The
// handler for bad_alloc must stand before the one for std::exception, its base, or it would never
// be reached.
int Console::closingReport(const std::exception_ptr& ended) {
  int status = 0;
  try {
    if (ended) std::rethrow_exception(ended);
  } catch (const ProgramEnd& end) {
    pc.host().errorOutput("\r\nExecution terminated : " + std::to_string(end.code) + "\r\n");
    status = end.code;
  } catch (const ConsoleBreak&) {
    pc.host().errorOutput("\r\nExecution terminated because of CTRL-BREAK\r\n");
    status = 254;
  } catch (const FatalIoError& e) {
    std::string report = "\r\nError at line " + std::to_string(e.line) + " in " + padded8(e.routine) +
                         "  Error number " + std::to_string(e.errnum);
    if (!e.text.empty()) report += "\r\n      " + e.text;
    report += "\r\n  " + padded8(e.routine) + " called from MAIN\r\n";
    pc.host().errorOutput(report);
    status = 255;
  } catch (const std::bad_alloc&) {
    pc.host().errorOutput("\r\nExecution terminated by an internal error: out of memory\r\n");
    status = kInternalError;
  } catch (const std::exception& e) {
    pc.host().errorOutput(std::string("\r\nExecution terminated by an internal error: ") + e.what() + "\r\n");
    status = kInternalError;
  } catch (...) {
    pc.host().errorOutput("\r\nExecution terminated by an internal error\r\n");
    status = kInternalError;
  }
  // Comes after the report, so the text is out before the host closes down.
  pc.host().finish();
  return status;
}

}  // namespace bw
