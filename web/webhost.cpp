#include "web/webhost.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>

#include "presenters/cp437.h"
#include "presenters/lineedit.h"
#include "presenters/pckeys.h"
#include "screen/vpc/stop.h"
#include "web/bridge.h"

namespace bw::web {

namespace {

// The pause prompt's first words, after which the page lists its folder.
constexpr std::string_view kSuspended = "Execution suspended";

constexpr std::string_view kNoInterpreter = "A web page has no command interpreter. The page's folder holds:";
constexpr std::string_view kGoOn = "Enter alone goes on.";

constexpr int kWideColumn = 16;  // DIR/W's column width, five names to a line

}  // namespace

std::string screenText(const vpc::Machine& pc) {
  if (pc.graphics()) {
    const vpc::ModeInfo& m = pc.info();
    return "[graphics mode " + std::to_string(m.bios) + ": " + std::to_string(m.width) + "x" +
           std::to_string(m.height) + ", " + std::to_string(m.colours) + " colours]\n";
  }
  std::string text;
  for (int row = 0; row < vpc::kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < vpc::kTextCols; ++col) present::appendUtf8(line, pc.cell(row, col).ch);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

std::vector<std::string> folderListing() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  if (names.empty()) return {"(nothing yet: open a file with Open, or drop one on the page)"};
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& name : names) {
    if (!line.empty() && line.size() + name.size() > 80 - 1) {
      lines.push_back(line);
      line.clear();
    }
    line += name;
    line.append(kWideColumn - line.size() % kWideColumn, ' ');
  }
  lines.push_back(line);
  for (std::string& l : lines)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  return lines;
}

const std::string& WebHost::screenText() {
  text_ = web::screenText(*pc_);
  return text_;
}

void WebHost::show(vpc::Machine& pc) {
  pc_ = &pc;
  shownGeneration_ = ~0ull;
}

// Hands the page the picture when it changed. While a line is typed on the
// text screen, the cursor shows as an underline in the two bottom rows of
// its cell, as in the window.
void WebHost::present() {
  const bool cursor = readingLine_ && !pc_->graphics();
  if (pc_->generation() == shownGeneration_ && cursor == shownCursor_) return;
  present::renderFrame(*pc_, shown_);
  shownGeneration_ = pc_->generation();
  shownCursor_ = cursor;
  const int row = pc_->cursorRow(), col = pc_->cursorCol();
  if (cursor && row >= 0 && row < vpc::kTextRows && col >= 0 && col < vpc::kTextCols) {
    const std::uint32_t colour = present::kEgaPalette[pc_->cell(row, col).attr & 0x0F];
    for (int y = 12; y < 14; ++y)
      for (int x = 0; x < 8; ++x)
        shown_.rgb[static_cast<std::size_t>(row * 14 + y) * shown_.width + col * 8 + x] = colour;
  }
  // 0xRRGGBB to the bytes R, G, B, A: on this little-endian machine the
  // word 0xAABBGGRR.
  rgba_.resize(shown_.rgb.size());
  for (std::size_t k = 0; k < rgba_.size(); ++k) {
    const std::uint32_t c = shown_.rgb[k];
    rgba_[k] = 0xFF000000u | (c & 0x00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
  }
  bw_show(rgba_.data(), shown_.width, shown_.height);
}

void WebHost::noteWait() {
  present();
  bw_waiting(pc_->graphics(), static_cast<double>(pc_->generation()), readingLine_);
}

// The next key: from the script while it lasts (letting the page show each
// step), then as the page hands them over.
vpc::KeyPress WebHost::nextKey() {
  if (auto k = script_.key()) {
    emscripten_sleep(0);
    return *k;
  }
  while (keys_.empty()) bw_wait_for_key();
  const vpc::KeyPress k = keys_.front();
  keys_.pop_front();
  return k;
}

vpc::KeyPress WebHost::waitKey() {
  noteWait();
  return nextKey();
}

// A line typed on the page, after what the script typed of it.
std::string WebHost::typedLine(std::string typed) {
  present::LineEditor editor(*pc_);
  for (unsigned char c : typed) editor.take({c, 0});
  readingLine_ = true;
  noteWait();
  for (;;) {
    const vpc::KeyPress k = nextKey();
    if (present::pckey::isBreak(k)) {
      readingLine_ = false;
      throw ConsoleBreak{};
    }
    if (editor.take(k) == present::LineEditor::Effect::Ended) {
      readingLine_ = false;
      present();
      return editor.line();
    }
  }
}

// A line of the script is echoed as the headless presenter echoes it: its
// printable characters, then CR LF.
std::string WebHost::readLine() {
  if (auto l = script_.line()) {
    if (l->brokenOff) throw ConsoleBreak{};
    if (!l->ended) return typedLine(std::move(l->text));
    noteWait();
    emscripten_sleep(0);
    for (char ch : l->text)
      if (static_cast<unsigned char>(ch) >= 32 && ch != 127) pc_->dosCharOut(static_cast<std::uint8_t>(ch));
    pc_->dosCharOut('\r');
    pc_->dosCharOut('\n');
    return l->text;
  }
  return typedLine({});
}

// One line of the page's own on the console: UTF-8 (file names as the
// browser gave them) as the PC's characters, '?' where it has none.
void WebHost::consoleLine(std::string_view text) {
  while (!text.empty()) {
    char32_t c = 0;
    const int n = present::decodeUtf8(text, c);
    text.remove_prefix(n > 0 ? static_cast<std::size_t>(n) : 1);
    std::uint8_t ch = '?';
    if (n > 0 && c >= 32 && !present::unicodeToCp437(c, ch)) ch = '?';
    pc_->dosCharOut(ch);
  }
  pc_->dosWrite("\r\n");
}

void WebHost::offerFolder() {
  consoleLine(kNoInterpreter);
  for (const std::string& line : folderListing()) consoleLine(line);
  consoleLine(kGoOn);
}

// The console's error output goes on the screen, as the window shows it;
// at the pause prompt the page then says what it offers instead of a
// command interpreter.
void WebHost::errorOutput(std::string_view text) {
  bw_error_output(std::string(text).c_str());
  pc_->dosWrite(text);
  if (text.find(kSuspended) != std::string_view::npos) offerFolder();
  present();
}

void WebHost::pause(int milliseconds) {
  present();
  emscripten_sleep(static_cast<unsigned>(milliseconds));
}

void WebHost::runCommand(const std::string&) {
  offerFolder();
  present();
}

void WebHost::finish() { present(); }

void WebHost::waitForRestart() {
  keys_.clear();
  while (keys_.empty()) bw_wait_for_key();
  keys_.clear();
}

}  // namespace bw::web
