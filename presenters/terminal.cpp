#include "presenters/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

#include "presenters/commands.h"
#include "presenters/cp437.h"
#include "presenters/frame.h"
#include "presenters/lineedit.h"
#include "presenters/pckeys.h"
#include "presenters/sixel.h"
#include "presenters/termkeys.h"
#include "screen/vpc/stop.h"

namespace bw::present {

namespace {

constexpr std::string_view kEnterAlternate = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr std::string_view kLeaveAlternate = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr std::string_view kResetPen = "\x1b[0m\x1b[?25h";
constexpr int kEscapeWaitMs = 50;  // a lone Escape is not followed within this time
constexpr int kReplyWaitMs = 300;  // how long the terminal may take to describe itself

// What the signal handlers need to give the terminal back. Written only
// while no signal that reads it can arrive in between in a harmful way:
// the flags are plain words, the saved mode is set before handlers exist.
struct Saved {
  termios mode{};
  volatile sig_atomic_t active = 0;     // the terminal is ours
  volatile sig_atomic_t alternate = 0;  // on the alternate screen
  int wakeWrite = -1;
};
Saved saved;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void restoreTerminal() {
  if (!saved.active) return;
  const std::string_view back = saved.alternate ? kLeaveAlternate : kResetPen;
  writeAll(STDOUT_FILENO, back.data(), back.size());
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved.mode);
  saved.active = 0;
  saved.alternate = 0;
}

// Signals that end the program: give the terminal back, then die of the
// signal as the program would have without us.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previousEnding[std::size(kEndingSignals)];
struct sigaction previousWinch, previousCont;

void onEndingSignal(int sig) {
  restoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void onWakeSignal(int sig) {
  if (sig == SIGWINCH) resized = 1;
  if (sig == SIGCONT) continued = 1;
  const char b = 0;
  if (saved.wakeWrite >= 0) {
    const ssize_t n = ::write(saved.wakeWrite, &b, 1);
    (void)n;  // a full pipe already holds a wake-up
  }
}

void installHandlers() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = onEndingSignal;
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) sigaction(kEndingSignals[k], &sa, &previousEnding[k]);
  sa.sa_handler = onWakeSignal;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &previousWinch);
  sigaction(SIGCONT, &sa, &previousCont);
}

void removeHandlers() {
  for (std::size_t k = 0; k < std::size(kEndingSignals); ++k) sigaction(kEndingSignals[k], &previousEnding[k], nullptr);
  sigaction(SIGWINCH, &previousWinch, nullptr);
  sigaction(SIGCONT, &previousCont, nullptr);
}

bool insideMultiplexer() {
  const char* term = std::getenv("TERM");
  const std::string_view t = term ? term : "";
  return std::getenv("TMUX") || std::getenv("STY") || t.starts_with("screen") || t.starts_with("tmux");
}

void moveTo(std::string& out, int col, int row) {
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(col + 1);
  out += 'H';
}

}  // namespace

std::string terminalUnavailable() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return "standard input and output are not both a terminal";
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::string_view(term) == "dumb") return "the terminal (TERM) cannot show a full screen";
  return "";
}

TerminalHost::TerminalHost(vpc::Machine& pc, TerminalOptions options) : pc_(pc), options_(options) {
  if (const std::string why = terminalUnavailable(); !why.empty()) throw std::runtime_error(why);
  if (tcgetattr(STDIN_FILENO, &saved.mode) != 0) throw std::runtime_error("cannot read the terminal's settings");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  wakeRead_ = fds[0];
  saved.wakeWrite = fds[1];
  raw_ = saved.mode;
  raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw_.c_cflag |= CS8;
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  holdErrors_ = isatty(STDERR_FILENO);
  installHandlers();
  saved.active = 1;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
  if (options_.sixel && !insideMultiplexer()) detectSixel();
  enterProgramScreen();
}

TerminalHost::~TerminalHost() {
  giveBack();
  removeHandlers();
  close(wakeRead_);
  close(saved.wakeWrite);
  saved.wakeWrite = -1;
}

void TerminalHost::giveBack() {
  if (givenBack_) return;
  givenBack_ = true;
  restoreTerminal();
  if (!errorsLater_.empty()) writeAll(STDERR_FILENO, errorsLater_.data(), errorsLater_.size());
  errorsLater_.clear();
  holdErrors_ = false;
}

void TerminalHost::write(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes.data(), bytes.size()); }

void TerminalHost::querySize() {
  winsize ws{};
  int cols = vpc::kTextCols, rows = vpc::kTextRows;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  }
  pixelWidth_ = ws.ws_xpixel;
  pixelHeight_ = ws.ws_ypixel;
  screen_.resize(cols, rows);
}

// Asks the terminal for its primary attributes; attribute 4 is sixel.
void TerminalHost::detectSixel() {
  write("\x1b[c");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyWaitMs);
  std::string reply;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char c = 0;
    if (::read(STDIN_FILENO, &c, 1) != 1) break;
    reply += c;
    if (c == 'c' && reply.find("\x1b[?") != std::string::npos) break;
  }
  const std::size_t start = reply.find("\x1b[?");
  if (start == std::string::npos) {
    pending_ += reply;  // keys typed early
    return;
  }
  pending_ += reply.substr(0, start);
  // The reply is ESC [ ? attributes separated by ";" then "c".
  std::string params(1, ';');
  params.append(reply, start + 3, reply.size() - start - 4);
  params += ';';
  sixelAvailable_ = params.find(";4;") != std::string::npos;
}

void TerminalHost::enterProgramScreen() {
  write(kEnterAlternate);
  saved.alternate = 1;
  onShell_ = false;
  cursorShown_ = false;
  sixelShown_ = false;
  querySize();
}

void TerminalHost::enterShellScreen() {
  write(kLeaveAlternate);
  saved.alternate = 0;
  onShell_ = true;
  write("brackwen: shell commands; an empty line returns to the program\r\n");
}

void TerminalHost::present() {
  if (onShell_ || givenBack_) return;
  std::string out;
  if (cursorShown_) out += "\x1b[?25l";
  cursorShown_ = false;
  const bool useSixel = sixelAvailable_ && pc_.graphics() && pixelWidth_ > 0 && pixelHeight_ > 0;
  if (useSixel) {
    if (!sixelShown_ || pc_.generation() != sixelGeneration_) {
      appendSixelPicture(out);
      sixelShown_ = true;
      sixelGeneration_ = pc_.generation();
      screen_.invalidate();
    }
  } else {
    if (sixelShown_) {
      out += "\x1b[0m\x1b[2J";
      sixelShown_ = false;
      screen_.invalidate();
    }
    screen_.compose(pc_);
    screen_.update(out, options_.colours);
  }
  // The terminal's own cursor shows where typing goes, at every wait for a
  // key or a line: the screen's echo may be drawn black on black.
  int col = 0, row = 0;
  if (waiting_ && !useSixel && screen_.cursorCell(pc_, col, row)) {
    moveTo(out, col, row);
    out += "\x1b[?25h";
    cursorShown_ = true;
  }
  write(out);
}

// The picture as a sixel image at 4:3, centred, on the picture's own
// background, and two text rows short of the bottom so that the terminal
// never scrolls it.
void TerminalHost::appendSixelPicture(std::string& out) {
  const int rows = std::max(1, screen_.rows()), cols = std::max(1, screen_.cols());
  const int cellWidth = std::max(1, pixelWidth_ / cols), cellHeight = std::max(1, pixelHeight_ / rows);
  const int usableHeight = std::max(6, pixelHeight_ - 2 * cellHeight);
  const int width = std::max(4, std::min(pixelWidth_, usableHeight * 4 / 3));
  const int height = width * 3 / 4;
  const std::uint32_t bg = colourOf(pc_, 0);
  appendColours(out, bg, bg, options_.colours);
  out += "\x1b[2J";
  moveTo(out, (pixelWidth_ - width) / 2 / cellWidth, (usableHeight - height) / 2 / cellHeight);
  appendSixel(out, renderFrame(pc_), width, height);
}

void TerminalHost::handleSignals() {
  char drain[64];
  while (::read(wakeRead_, drain, sizeof drain) > 0) {
  }
  if (continued) {
    continued = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
    if (!onShell_) enterProgramScreen();
  }
  if (resized) {
    resized = 0;
    if (!onShell_) querySize();
    sixelShown_ = false;
  }
  present();
}

// Waits until keys arrive (true) or the time is up (false); -1 waits for
// ever. Resizes are served meanwhile. The end of the input is EndOfInput.
bool TerminalHost::waitInput(int timeoutMs, bool wantKeys) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    int wait = -1;
    if (timeoutMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) return false;
      wait = static_cast<int>(left.count()) + 1;
    }
    pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int n = ::poll(fds, wantKeys ? 2 : 1, wait);
    if (n < 0 && errno != EINTR) throw EndOfInput{};
    if (n <= 0) continue;
    if (fds[0].revents) handleSignals();
    if (wantKeys && fds[1].revents) {
      char buffer[256];
      const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got > 0) {
        pending_.append(buffer, static_cast<std::size_t>(got));
        return true;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) throw EndOfInput{};
    }
  }
}

vpc::KeyPress TerminalHost::nextKey() {
  for (;;) {
    if (pending_.empty()) waitInput(-1, true);
    DecodedKey d = decodeTerminalKey(pending_, false);
    if (d.kind == DecodedKey::Incomplete) {
      if (waitInput(kEscapeWaitMs, true)) continue;
      d = decodeTerminalKey(pending_, true);
    }
    pending_.erase(0, d.used);
    if (d.kind == DecodedKey::Key) return d.key;
  }
}

vpc::KeyPress TerminalHost::waitKey() {
  if (onShell_) enterProgramScreen();
  seenErrors();
  waiting_ = true;
  present();
  const vpc::KeyPress k = nextKey();
  waiting_ = false;
  return k;
}

// Error output shown on the program's screen while the user was asked for
// something has been read in its place; only what comes after the last
// question (the closing report) is repeated once the terminal is back.
void TerminalHost::seenErrors() { errorsLater_.clear(); }

std::string TerminalHost::readLine() {
  if (onShell_) return readShellLine();
  LineEditor editor(pc_);
  seenErrors();
  waiting_ = true;
  present();
  for (;;) {
    const vpc::KeyPress k = nextKey();
    if (pckey::isBreak(k)) {
      waiting_ = false;
      throw ConsoleBreak{};
    }
    const LineEditor::Effect e = editor.take(k);
    if (e == LineEditor::Effect::Ended) waiting_ = false;
    if (e != LineEditor::Effect::Ignored) present();
    if (e == LineEditor::Effect::Ended) return editor.line();
  }
}

// A line typed on the normal screen between commands, echoed there and on
// the virtual console. An empty line goes back to the program's screen.
std::string TerminalHost::readShellLine() {
  write("> ");
  LineEditor editor(pc_);
  for (;;) {
    const vpc::KeyPress k = nextKey();
    if (pckey::isBreak(k)) {
      write("^C\r\n");
      throw ConsoleBreak{};
    }
    std::string echo;
    switch (editor.take(k)) {
      case LineEditor::Effect::Typed: appendUtf8(echo, k.ch); break;
      case LineEditor::Effect::RubbedOut: echo = "\b \b"; break;
      case LineEditor::Effect::Ignored: break;
      case LineEditor::Effect::Ended:
        write("\r\n");
        if (editor.line().empty()) {
          enterProgramScreen();
          present();
        }
        return editor.line();
    }
    write(echo);
  }
}

void TerminalHost::errorOutput(std::string_view text) {
  if (onShell_) enterProgramScreen();
  for (char c : text) pc_.dosCharOut(static_cast<std::uint8_t>(c));
  if (holdErrors_)
    errorsLater_ += text;
  else
    writeAll(STDERR_FILENO, text.data(), text.size());
  present();
}

void TerminalHost::pause(int milliseconds) {
  if (onShell_) enterProgramScreen();
  present();
  waitInput(milliseconds, false);
}

void TerminalHost::runCommand(const std::string& line) {
  if (!onShell_) {
    enterShellScreen();
    write("> ");
    write(line);
    write("\r\n");
  }
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved.mode);
  const std::string error = runOnTerminal(line);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
  if (!error.empty()) {
    write("brackwen: ");
    write(error);
    write("\r\n");
  }
}

void TerminalHost::finish() {
  if (!onShell_) present();
  giveBack();
}

}  // namespace bw::present
