#include "menu/console/console.h"

#include <cstdio>
#include <new>
#include <vector>

#include "menu/console/freeform.h"
#include "screen/vpc/machine.h"
#include "screen/vpc/stop.h"

namespace bw {

namespace {

// DOS console output, a whole string at once: the same characters on the
// screen as one DOS character output for each in turn.
void putString(std::string_view s) { vpc::machine().dosWrite(s); }

vpc::Host& host() { return vpc::machine().host(); }

std::string readLine(std::string_view routine, int line) {
  try {
    return host().readLine();
  } catch (const EndOfInput&) {
    throw FatalIoError{line, std::string(routine), -1, "end of file encountered"};
  }
}

// Where the last record left the cursor, and how many screen lines it ran
// past the one it began on. Every record begins at the first column, so a
// text of n plain characters runs (n - 1) / 80 lines further.
struct RecordEnd {
  int row = -1, col = -1;
  int extraLines = 0;
};
RecordEnd lastRecord;

int extraLinesOf(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32) return 0;  // control characters move the cursor their own way
  return text.empty() ? 0 : static_cast<int>((text.size() - 1) / vpc::kTextCols);
}

// Carriage control '+': the record overprints the one before, all of it
// when that one ran over more than one line (a long file name), as long as
// nothing else moved the cursor since.
void overprint() {
  vpc::Machine& pc = vpc::machine();
  const bool rightAfter = pc.cursorRow() == lastRecord.row && pc.cursorCol() == lastRecord.col;
  putString("\r");
  if (rightAfter && lastRecord.extraLines > 0 && pc.cursorRow() >= lastRecord.extraLines)
    pc.setCursor(pc.cursorRow() - lastRecord.extraLines, 0);
}

}  // namespace

void writeRecord(std::string_view record) {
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
  const vpc::Machine& pc = vpc::machine();
  lastRecord = {pc.cursorRow(), pc.cursorCol(), extraLinesOf(text)};
}

void show(std::string_view layout, std::initializer_list<Value> values) {
  for (const std::string& r : formatLayout(layout, values)) writeRecord(r);
}

void CLS() {
  const char esc[] = {27, 0};
  show("(1X,2A)", {std::string_view(esc, 1), std::string_view("[2J")});
}

void STALL() { host().pause(1500); }

void longStall() { host().pause(2000); }

void pausePrompt(std::string_view message) {
  host().errorOutput("\r\nExecution suspended : " + std::string(message) + "\r\n");
  while (true) {
    const std::string line = readLine("PAUSE", 1);
    if (line.empty()) return;
    host().runCommand(line);
  }
}

void programEnd(int code) { throw ProgramEnd{code}; }

void readFree(std::string_view routine, int line, std::initializer_list<FreeTarget> targets) {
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
        if (++next == vars.size()) break;
      }
    }
    if (error == ParseError::None) {
      for (std::size_t k = 0; k < values.size(); ++k) {
        if (int* const* ip = std::get_if<int*>(&vars[k]))
          **ip = std::get<int>(values[k]);
        else
          *std::get<float*>(vars[k]) = std::get<float>(values[k]);
      }
      return;
    }
    writeRecord(" " + std::string(error == ParseError::NotANumber ? kNotANumber : kOutOfRange));
    putString("\r\n");
  }
}

std::string readText(std::string_view routine, int line) {
  std::string text = readLine(routine, line);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

std::string padded8(std::string_view name) {
  std::string s(name.substr(0, 8));
  s.resize(8, ' ');
  return s;
}

}  // namespace

int runToEnd(const std::function<void()>& body) {
  int status = 0;
  try {
    body();
  } catch (const ProgramEnd& end) {
    host().errorOutput("\r\nExecution terminated : " + std::to_string(end.code) + "\r\n");
    status = end.code;
  } catch (const ConsoleBreak&) {
    host().errorOutput("\r\nExecution terminated because of CTRL-BREAK\r\n");
    status = 254;
  } catch (const FatalIoError& e) {
    std::string report = "\r\nError at line " + std::to_string(e.line) + " in " + padded8(e.routine) +
                         "  Error number " + std::to_string(e.errnum);
    if (!e.text.empty()) report += "\r\n      " + e.text;
    report += "\r\n  " + padded8(e.routine) + " called from MAIN\r\n";
    host().errorOutput(report);
    status = 255;
  } catch (const std::bad_alloc&) {
    // Whatever ran out of memory could not go on; the report at least says so.
    host().errorOutput("\r\nExecution terminated : not enough memory\r\n");
    status = 255;
  }
  host().finish();
  return status;
}

}  // namespace bw
