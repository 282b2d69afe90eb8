#include "presenters/headless.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "presenters/cp437.h"
#include "presenters/snapshots.h"
#include "screen/vpc/stop.h"

extern char** environ;

namespace bw::present {

std::string transcriptOf(const vpc::Machine& pc) {
  if (pc.graphics()) {
    const vpc::ModeInfo& m = pc.info();
    return "[graphics mode " + std::to_string(m.bios) + ": " + std::to_string(m.width) + "x" +
           std::to_string(m.height) + ", " + std::to_string(m.colours) + " colours]\n";
  }
  std::string text;
  for (int row = 0; row < vpc::kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < vpc::kTextCols; ++col) appendUtf8(line, pc.cell(row, col).ch);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

void runShellCommand(const std::string& line) {
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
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

HeadlessHost::HeadlessHost(vpc::Machine& pc, std::istream& in, std::ostream& transcript, std::ostream& errors,
                           HeadlessOptions options)
    : pc_(pc), in_(in), out_(transcript), err_(errors), options_(std::move(options)), snapshots_(options_.snapshotDir) {}

std::string HeadlessHost::screenText() const { return transcriptOf(pc_); }

void HeadlessHost::printScreen(bool waiting) {
  if (pc_.graphics()) {
    if (pc_.generation() == lastGraphicsGeneration_) return;
    lastGraphicsGeneration_ = pc_.generation();
    out_ << screenText() << kSeparator << '\n';
    lastPrinted_.clear();
    if (waiting && snapshots_.enabled()) snapshots_.write(renderFrame(pc_), err_);
    return;
  }
  lastGraphicsGeneration_ = ~0ull;
  std::string text = screenText();
  if (text == lastPrinted_) return;
  if (!waiting && text.find_first_not_of(" \n") == std::string::npos) return;
  out_ << text << kSeparator << '\n';
  lastPrinted_ = std::move(text);
}

void HeadlessHost::screenChanging() { printScreen(false); }

vpc::KeyPress HeadlessHost::waitKey() {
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
  printScreen(false);
  out_.flush();
}

}  // namespace bw::present
