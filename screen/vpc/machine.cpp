#include "screen/vpc/machine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "screen/font/font.h"

namespace bw::vpc {

namespace {

constexpr Cell kNoText{0, 0};

// BIOS video modes: number, graphics?, width, height, colours, cell height.
// clang-format off
constexpr ModeInfo kModes[] = {
    {3, false, 640, 350, 16, 14},  // 80x25 colour text
    {4, true, 320, 200, 4, 8},     // CGA 4 colours
    {6, true, 640, 200, 2, 8},     // CGA 2 colours
    {8, true, 160, 200, 16, 8},   {9, true, 320, 200, 16, 8},   {10, true, 640, 200, 4, 8},
    {11, true, 640, 200, 16, 8},  {13, true, 320, 200, 16, 8},  // EGA 320x200
    {14, true, 640, 200, 16, 8},                                // EGA 640x200
    {16, true, 640, 350, 16, 14},                               // EGA 640x350, 16 colours
    {32, true, 640, 350, 16, 14}, {33, true, 640, 350, 16, 14}, {64, true, 640, 350, 16, 14},
};
// clang-format on

}  // namespace

const ModeInfo& modeInfo(int biosMode) {
  for (const ModeInfo& m : kModes)
    if (m.bios == biosMode) return m;
  return kModes[0];
}

Machine::Machine() { reset(); }

void Machine::reset() {
  mode_ = 3;
  info_ = &modeInfo(mode_);
  palette0_ = 0;
  consoleAttr_ = 0x07;
  esc_ = Esc::None;
  text_.fill(Cell{});
  pixels_.fill(0);
  drawnText_.fill(kNoText);
  row_ = col_ = 0;
  ++generation_;
}

void Machine::clearScreen() {
  if (host_) host_->screenChanging();
  text_.fill(Cell{' ', consoleAttr_});
  // The text modes never set a pixel (every mode switch clears them), so
  // there is nothing to clear but in a graphics mode.
  if (info_->graphics) pixels_.fill(0);
  drawnText_.fill(kNoText);
  ++generation_;
}

void Machine::setMode(int biosMode) {
  if (host_) host_->screenChanging();
  info_ = &modeInfo(biosMode);
  mode_ = info_->bios;
  consoleAttr_ = 0x07;
  text_.fill(Cell{});
  pixels_.fill(0);
  drawnText_.fill(kNoText);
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
  const bool shows = fg != 0 && std::any_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; });
  drawnText_[row * kTextCols + col] = shows ? Cell{ch, fg} : kNoText;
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

namespace {

// Characters the console driver acts on rather than shows (ESC only outside
// an escape sequence); all of them are below 32.
constexpr std::uint32_t kControls = 1u << 27 | 1u << '\r' | 1u << '\n' | 1u << '\f' | 1u << 7 | 1u << 8;
bool isControl(std::uint8_t ch) { return ch < 32 && (kControls >> ch & 1u); }

// Sixteen bytes at once; text is mostly plain characters, so runs are found
// and stored a block at a time.
using Bytes = std::uint8_t __attribute__((vector_size(16)));
constexpr std::size_t kBlock = sizeof(Bytes);

Bytes loadBytes(const std::uint8_t* p) {
  Bytes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// True when none of the 16 bytes at p is below 32.
bool noneBelow32(const std::uint8_t* p) {
  const auto low = loadBytes(p) < 32;
  std::uint64_t any[2];
  std::memcpy(any, &low, sizeof any);
  return (any[0] | any[1]) == 0;
}

// The end of the run of plain characters that starts at p, at most n long.
// A run of 16 or more that ends between blocks has its last block looked
// at from its end, overlapping the one before.
std::size_t plainLength(const std::uint8_t* p, std::size_t n) {
  std::size_t k = 0;
  while (k + kBlock <= n && noneBelow32(p + k)) k += kBlock;
  if (k + kBlock > n && n >= kBlock && noneBelow32(p + n - kBlock)) return n;
  while (k < n && !isControl(p[k])) ++k;
  return k;
}

// The cells of 16 plain characters in one attribute.
void storeBlock(Cell* out, const std::uint8_t* in, Bytes attrs) {
  const Bytes v = loadBytes(in);
  const Bytes first = __builtin_shufflevector(v, attrs, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  const Bytes second = __builtin_shufflevector(v, attrs, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
  std::memcpy(static_cast<void*>(out), &first, sizeof first);  // Cell is trivially copyable
  std::memcpy(static_cast<void*>(out + kBlock / 2), &second, sizeof second);
}

// The cells of n plain characters in one attribute; the last block of a run
// of 16 or more is stored from its end, again over some cells just stored.
void storeCells(Cell* out, const std::uint8_t* in, std::size_t n, std::uint8_t attr) {
  static_assert(std::is_trivially_copyable_v<Cell> && sizeof(Cell) == 2 && offsetof(Cell, ch) == 0 &&
                offsetof(Cell, attr) == 1);
  const Bytes attrs = Bytes{} + attr;
  std::size_t k = 0;
  for (; k + kBlock <= n; k += kBlock) storeBlock(out + k, in + k, attrs);
  if (k < n && n >= kBlock) return storeBlock(out + n - kBlock, in + n - kBlock, attrs);
  for (; k < n; ++k) out[k] = Cell{in[k], attr};
}

}  // namespace

void Machine::dosWrite(std::string_view bytes) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const end = p + bytes.size();
  bool stored = false;
  while (p < end) {
    if (esc_ != Esc::None || info_->graphics || isControl(*p)) {
      dosCharOut(*p++);
      continue;
    }
    // A run of plain characters on the text screen, up to the end of the
    // line: stored as consolePut stores them one by one, a character past
    // the last column first starting a new line.
    if (col_ >= kTextCols) {
      col_ = 0;
      newLine();
    }
    const std::size_t room = static_cast<std::size_t>(kTextCols - col_);
    const std::size_t n = plainLength(p, std::min(static_cast<std::size_t>(end - p), room));
    if (row_ >= 0 && row_ < kTextRows && col_ >= 0)
      storeCells(&text_[static_cast<std::size_t>(row_ * kTextCols + col_)], p, n, consoleAttr_);
    col_ += static_cast<int>(n);
    p += n;
    stored = true;
  }
  if (stored) ++generation_;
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
    case '\r': col_ = 0; break;
    case '\n': newLine(); break;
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
      else if (row_ >= 0 && row_ < kTextRows && col_ >= 0)  // a cursor put off the screen stores nothing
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
  std::copy(drawnText_.begin() + kTextCols, drawnText_.end(), drawnText_.begin());
  std::fill(drawnText_.end() - kTextCols, drawnText_.end(), kNoText);
}

}  // namespace bw::vpc
