#include "screen/vpc/machine.h"

#include <algorithm>
#include <iterator>

#include "screen/font/font.h"

namespace bw::vpc {

namespace {

// BIOS video modes: number, graphics?, width, height, colours, cell height.
constexpr ModeInfo kModes[] = {
    {3, false, 640, 350, 16, 14},   // 80x25 colour text
    {4, true, 320, 200, 4, 8},      // CGA 4 colours
    {6, true, 640, 200, 2, 8},      // CGA 2 colours
    {8, true, 160, 200, 16, 8},
    {9, true, 320, 200, 16, 8},
    {10, true, 640, 200, 4, 8},
    {11, true, 640, 200, 16, 8},
    {13, true, 320, 200, 16, 8},    // EGA 320x200
    {14, true, 640, 200, 16, 8},    // EGA 640x200
    {16, true, 640, 350, 16, 14},   // EGA 640x350, 16 colours
    {32, true, 640, 350, 16, 14},
    {33, true, 640, 350, 16, 14},
    {64, true, 640, 350, 16, 14},
};

}  // namespace

const ModeInfo& modeInfo(int biosMode) {
  for (const ModeInfo& m : kModes)
    if (m.bios == biosMode) return m;
  return kModes[0];
}

Machine& machine() {
  static Machine m;
  return m;
}

Machine::Machine() { reset(); }

void Machine::reset() {
  mode_ = 3;
  palette0_ = 0;
  consoleAttr_ = 0x07;
  esc_ = Esc::None;
  text_.fill(Cell{});
  pixels_.fill(0);
  row_ = col_ = 0;
  ++generation_;
}

void Machine::clearScreen() {
  if (host_) host_->screenChanging();
  text_.fill(Cell{' ', consoleAttr_});
  pixels_.fill(0);
  ++generation_;
}

void Machine::setMode(int biosMode) {
  if (host_) host_->screenChanging();
  mode_ = modeInfo(biosMode).bios;
  consoleAttr_ = 0x07;
  text_.fill(Cell{});
  pixels_.fill(0);
  row_ = col_ = 0;
  ++generation_;
}

void Machine::setCursor(int row, int col) {
  row_ = row;
  col_ = col;
  ++generation_;
}

void Machine::drawGlyph(int row, int col, std::uint8_t ch, std::uint8_t colour) {
  const ModeInfo& m = info();
  const int h = m.cellHeight;
  const int x0 = col * 8;
  const int y0 = row * h;
  if (x0 + 8 > m.width || y0 + h > m.height) return;
  const auto rows = font::glyph(h, ch);
  const std::uint8_t fg = static_cast<std::uint8_t>(colour % m.colours);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool on = (rows[y] >> (7 - x)) & 1;
      pixels_[(y0 + y) * kMaxWidth + x0 + x] = on ? fg : 0;
    }
}

void Machine::writeCharAttr(std::uint8_t ch, std::uint8_t attr, int count) {
  // The character is repeated along the row from the cursor; the cursor
  // stays. Cells past the right edge are not drawn.
  for (int k = 0; k < count; ++k) {
    const int col = col_ + k;
    if (row_ < 0 || row_ >= kTextRows || col < 0 || col >= kTextCols) continue;
    if (graphics())
      drawGlyph(row_, col, ch, attr & 0x0F);
    else
      text_[row_ * kTextCols + col] = Cell{ch, attr};
  }
  ++generation_;
}

void Machine::writePixel(int col, int row, std::uint8_t colour) {
  const ModeInfo& m = info();
  if (!m.graphics || col < 0 || row < 0 || col >= m.width || row >= m.height) return;
  pixels_[row * kMaxWidth + col] = static_cast<std::uint8_t>(colour % m.colours);
  ++generation_;
}

void Machine::setPalette0(std::uint8_t colour) {
  palette0_ = colour & 0x0F;
  ++generation_;
}

KeyPress Machine::readKey() { return host_->waitKey(); }

// --- the DOS console with its ANSI driver ---

void Machine::dosCharOut(std::uint8_t ch) {
  switch (esc_) {
    case Esc::None:
      if (ch == 27) {
        esc_ = Esc::Escape;
        return;
      }
      consolePut(ch);
      return;
    case Esc::Escape:
      if (ch == '[') {
        esc_ = Esc::Csi;
        escLen_ = 0;
        return;
      }
      esc_ = Esc::None;
      consolePut(ch);
      return;
    case Esc::Csi:
      if ((ch >= '0' && ch <= '9') || ch == ';') {
        if (escLen_ < static_cast<int>(escParams_.size())) escParams_[escLen_++] = static_cast<char>(ch);
        return;
      }
      esc_ = Esc::None;
      ansiControl(ch);
      return;
  }
}

void Machine::ansiControl(std::uint8_t final) {
  const std::string_view params(escParams_.data(), static_cast<std::size_t>(escLen_));
  if (final == 'J' && params == "2") {
    clearScreen();
    row_ = col_ = 0;
  } else if (final == 'm') {
    // Only the background colours matter here: 40..47 set it, 0 resets.
    if (params.empty() || params == "0") consoleAttr_ = 0x07;
    if (params.size() == 2 && params[0] == '4' && params[1] >= '0' && params[1] <= '7')
      consoleAttr_ = static_cast<std::uint8_t>((consoleAttr_ & 0x0F) | ((params[1] - '0') << 4));
  }
  ++generation_;
}

void Machine::consolePut(std::uint8_t ch) {
  switch (ch) {
    case '\r':
      col_ = 0;
      break;
    case '\n':
      newLine();
      break;
    case '\f':
      clearScreen();
      row_ = col_ = 0;
      break;
    case 7:  // bell
      break;
    case 8:
      if (col_ > 0) --col_;
      break;
    default:
      if (col_ >= kTextCols) {
        col_ = 0;
        newLine();
      }
      if (graphics())
        drawGlyph(row_, col_, ch, info().colours == 2 ? 1 : 15);
      else
        text_[row_ * kTextCols + col_] = Cell{ch, consoleAttr_};
      ++col_;
  }
  ++generation_;
}

void Machine::newLine() {
  if (row_ + 1 < kTextRows)
    ++row_;
  else
    scrollUp();
}

void Machine::scrollUp() {
  std::copy(text_.begin() + kTextCols, text_.end(), text_.begin());
  std::fill(text_.end() - kTextCols, text_.end(), Cell{' ', consoleAttr_});
  if (graphics()) {
    const int h = info().cellHeight;
    const int height = info().height;
    std::copy(pixels_.begin() + h * kMaxWidth, pixels_.begin() + height * kMaxWidth, pixels_.begin());
    std::fill(pixels_.begin() + (height - h) * kMaxWidth, pixels_.begin() + height * kMaxWidth, 0);
  }
}

}  // namespace bw::vpc
