#include "presenters/headless.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "presenters/cp437.h"
#include "presenters/snapshots.h"
#include "screen/vpc/stop.h"

extern char** environ;

namespace bw::present {

namespace {

// Sixteen characters at once.
using Bytes = std::uint8_t __attribute__((vector_size(16)));
constexpr int kBlock = sizeof(Bytes);

// The characters of 16 cells, those never written (code 0) as blanks; false
// when one of them is not plain ASCII, whose UTF-8 form is the byte itself.
bool asciiBlock(const vpc::Cell* cells, Bytes& chars) {
  // The shuffle below takes the even bytes of two 8-cell loads, which are the characters only
  // while a cell is two bytes with ch first.
  static_assert(sizeof(vpc::Cell) == 2 && offsetof(vpc::Cell, ch) == 0);
  Bytes a, b;
  std::memcpy(&a, cells, sizeof a);
  std::memcpy(&b, cells + kBlock / 2, sizeof b);
  Bytes v = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  // A comparison gives 0xFF in each lane where it holds, so the AND yields a blank for code 0 and
  // nothing elsewhere.
  v |= static_cast<Bytes>(v == 0) & ' ';
  const Bytes outside = static_cast<Bytes>(v < ' ') | static_cast<Bytes>(v > '~');
  std::uint64_t any[2];
  std::memcpy(any, &outside, sizeof any);
  chars = v;
  return (any[0] | any[1]) == 0;
}

// The place of the last character of a block that is not a blank, or -1.
int lastNonBlank(const Bytes& chars) {
  const Bytes shown = static_cast<Bytes>(chars != ' ');
  std::uint64_t half[2];
  std::memcpy(half, &shown, sizeof half);
  // The highest set bit marks the last shown character, with byte 0 lowest in the word. For place
  // 10, byte 2 of half[1] is 0xFF, its top bit is 23, and 8 + 23 / 8 gives 10.
  if (half[1]) return 8 + (63 - __builtin_clzll(half[1])) / 8;
  if (half[0]) return (63 - __builtin_clzll(half[0])) / 8;
  return -1;
}

}  // namespace

Utf8Forms::Utf8Forms() {
  for (int ch = 0; ch < 256; ++ch) {
    std::string form;
    appendUtf8(form, static_cast<std::uint8_t>(ch));
    if (form.size() > sizeof forms_[ch].bytes) std::abort();  // not a character of the PC screen
    forms_[ch].length = static_cast<std::uint8_t>(form.size());
    std::memcpy(forms_[ch].bytes, form.data(), form.size());
  }
}

void appendTranscript(const vpc::Machine& pc, const Utf8Forms& utf8, std::string& text) {
  if (pc.graphics()) {
    const vpc::ModeInfo& m = pc.info();
    text += "[graphics mode " + std::to_string(m.bios) + ": " + std::to_string(m.width) + "x" +
            std::to_string(m.height) + ", " + std::to_string(m.colours) + " colours]\n";
    return;
  }
  // A row at a time into a buffer of the longest row, trailing blanks left
  // out, then appended whole. Sixteen cells of plain ASCII (or never
  // written, which shows as a blank) at once; any other character through
  // the table.
  char line[vpc::kTextCols * sizeof Utf8Forms::Form::bytes + 1];
  for (int row = 0; row < vpc::kTextRows; ++row) {
    const vpc::Cell* const cells = &pc.cell(row, 0);
    std::size_t length = 0, shown = 0;
    for (int col = 0; col < vpc::kTextCols;) {
      if (col + kBlock <= vpc::kTextCols) {
        Bytes chars;
        if (asciiBlock(cells + col, chars)) {
          std::memcpy(line + length, &chars, kBlock);
          if (const int last = lastNonBlank(chars); last >= 0) shown = length + static_cast<std::size_t>(last) + 1;
          length += kBlock;
          col += kBlock;
          continue;
        }
      }
      const int end = std::min(col + kBlock, vpc::kTextCols);
      for (; col < end; ++col) {
        const Utf8Forms::Form& c = utf8[cells[col].ch];
        // All three bytes are copied whatever the length, and the next character overwrites the
        // excess. The buffer has three bytes for every column, so this fits even in the last one.
        std::memcpy(line + length, c.bytes, sizeof c.bytes);
        length += c.length;
        if (c.length != 1 || c.bytes[0] != ' ') shown = length;
      }
    }
    // Trailing blanks lie beyond shown and are dropped here. The buffer's one extra byte is for
    // this newline when a row has its full length.
    line[shown] = '\n';
    text.append(line, shown + 1);
  }
}

std::string transcriptOf(const vpc::Machine& pc) {
  std::string text;
  appendTranscript(pc, Utf8Forms(), text);
  return text;
}

void runShellCommand(const std::string& line) {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  // Output still buffered in this process would otherwise appear after that of the command.
  std::fflush(nullptr);
  const char* argv[] = {shell, "-c", line.c_str(), nullptr};
  pid_t pid = 0;
  if (const int error = posix_spawn(&pid, shell, nullptr, nullptr, const_cast<char**>(argv), environ); error != 0) {
    std::fprintf(stderr, "brackwen: cannot start the shell %s: %s\n", shell, std::strerror(error));
    return;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// snapshots_ reads options_ and not the parameter, which has been moved from by then. This relies
// on options_ being declared before snapshots_ in the class.
HeadlessHost::HeadlessHost(vpc::Machine& pc, std::istream& in, std::ostream& transcript, std::ostream& errors,
                           HeadlessOptions options)
    : pc_(pc),
      in_(in),
      out_(transcript),
      err_(errors),
      options_(std::move(options)),
      snapshots_(options_.snapshotDir) {}

void HeadlessHost::printScreen(bool waiting) {
  if (pc_.graphics()) {
    if (pc_.generation() == lastGraphicsGeneration_) return;
    lastGraphicsGeneration_ = pc_.generation();
    out_ << transcriptOf(pc_) << kSeparator << '\n';
    // Forgetting the last text makes the next text screen print even if it equals the one shown
    // before the graphics.
    lastPrinted_.clear();
    printedGeneration_ = ~0ull;
    if (waiting && snapshots_.enabled()) snapshots_.write(renderFrame(pc_), err_);
    return;
  }
  lastGraphicsGeneration_ = ~0ull;
  if (pc_.generation() == printedGeneration_) return;  // the screen printed last, untouched since
  screen_.clear();
  appendTranscript(pc_, utf8_, screen_);
  if (screen_ == lastPrinted_) {
    // The text came out the same although the count moved, so the new count is noted to spare
    // building it again.
    printedGeneration_ = pc_.generation();
    return;
  }
  // A blank screen about to be replaced is not worth printing. Nothing is recorded as printed, so
  // a later wait on the same blank screen still prints it.
  if (!waiting && screen_.find_first_not_of(" \n") == std::string::npos) return;
  out_ << screen_ << kSeparator << '\n';
  std::swap(lastPrinted_, screen_);
  printedGeneration_ = pc_.generation();
}

void HeadlessHost::screenChanging() { printScreen(false); }

// Error output goes to its own stream, and onto the screen as the window
// and the terminal show it (the pause prompt's "Execution suspended"), once
// the program waits again: the closing report after the end stays on the
// error stream only.
void HeadlessHost::showErrorsOnScreen() {
  for (char c : errorsForScreen_) pc_.dosCharOut(static_cast<std::uint8_t>(c));
  errorsForScreen_.clear();
}

vpc::KeyPress HeadlessHost::waitKey() {
  showErrorsOnScreen();
  printScreen(true);
  out_.flush();
  const int c = in_.get();
  if (c == std::char_traits<char>::eof()) throw EndOfInput{};
  switch (c) {
    case '\r':
      if (in_.peek() == '\n') in_.get();
      return {13, 0x1C};
    case '\n': return {13, 0x1C};
    case 8:
    case 127: return {8, 0x0E};
    case 3: return {0, 0};
    default: return {static_cast<std::uint8_t>(c), 0};
  }
}

std::string HeadlessHost::readLine() {
  showErrorsOnScreen();
  printScreen(true);
  out_.flush();
  std::string line;
  bool any = false;
  for (int c; (c = in_.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') break;
    if (c == 3) throw ConsoleBreak{};
    line += static_cast<char>(c);
  }
  if (!any) throw EndOfInput{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  for (char ch : line)
    if (static_cast<unsigned char>(ch) >= 32 && ch != 127) pc_.dosCharOut(static_cast<std::uint8_t>(ch));
  pc_.dosCharOut('\r');
  pc_.dosCharOut('\n');
  return line;
}

void HeadlessHost::errorOutput(std::string_view text) {
  err_ << text;
  err_.flush();
  errorsForScreen_ += text;
}

void HeadlessHost::pause(int) {}

void HeadlessHost::runCommand(const std::string& line) {
  out_.flush();
  if (options_.runCommand)
    options_.runCommand(line);
  else
    runShellCommand(line);
}

void HeadlessHost::finish() {
  errorsForScreen_.clear();
  printScreen(false);
  out_.flush();
}

}  // namespace bw::present
