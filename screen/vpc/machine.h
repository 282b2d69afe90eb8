// The virtual PC: the state a PC display adapter, its BIOS and the DOS
// console would hold, and the services the program's screen layer asks of
// them. It knows nothing of windows or terminals; a presenter reads its
// cells and pixels, and feeds it keys through the Host.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "screen/vpc/host.h"

namespace bw::vpc {

inline constexpr int kTextCols = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kMaxWidth = 640;
inline constexpr int kMaxHeight = 350;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Geometry of one BIOS video mode.
struct ModeInfo {
  int bios;        // BIOS video mode number
  bool graphics;   // pixel mode (true) or character cells (false)
  int width;       // pixels across (graphics modes)
  int height;      // pixel rows
  int colours;     // number of palette entries that can be shown
  int cellHeight;  // pixel rows of one character cell
};

// The table of modes the virtual adapter knows; unknown numbers fall back
// to the text mode.
const ModeInfo& modeInfo(int biosMode);

class Machine {
 public:
  Machine();

  void attach(Host* host) { host_ = host; }
  Host& host() const { return *host_; }
  bool hasHost() const { return host_ != nullptr; }

  // Resets the adapter to the power-on state: text mode 3, empty screen.
  void reset();

  // --- BIOS video services (INT 10h) ---
  void setMode(int biosMode);             // 00h: also clears the screen
  void setCursor(int row, int col);       // 02h
  int cursorRow() const { return row_; }  // 03h
  int cursorCol() const { return col_; }
  void writeCharAttr(std::uint8_t ch, std::uint8_t attr, int count);  // 09h
  void writePixel(int col, int row, std::uint8_t colour);             // 0Ch
  int mode() const { return mode_; }                                  // 0Fh
  void setPalette0(std::uint8_t colour);                              // 1000h, BL = 0

  // --- keyboard service (INT 16h 00h) ---
  KeyPress readKey();

  // --- DOS character output (INT 21h 02h), through the ANSI console driver ---
  void dosCharOut(std::uint8_t ch);
  // The same for every character of `bytes` in turn, with the runs of plain
  // characters on the text screen stored a line at a time.
  void dosWrite(std::string_view bytes);

  // --- what a presenter reads ---
  const ModeInfo& info() const { return *info_; }
  bool graphics() const { return info_->graphics; }
  const Cell& cell(int row, int col) const { return text_[row * kTextCols + col]; }
  std::uint8_t pixel(int col, int row) const { return pixels_[row * kMaxWidth + col]; }
  std::uint8_t palette0() const { return palette0_; }
  // In a graphics mode, the character last drawn into a character cell and
  // its colour (attr), for presenters that show the screen's text as text;
  // ch 0 where the cell holds none (blanked, or drawn invisible in colour 0).
  const Cell& drawnText(int row, int col) const { return drawnText_[row * kTextCols + col]; }
  // Grows by one with every change of what the screen shows.
  std::uint64_t generation() const { return generation_; }

 private:
  void clearScreen();
  void consolePut(std::uint8_t ch);
  void newLine();
  void scrollUp();
  void drawGlyph(int row, int col, std::uint8_t ch, std::uint8_t colour);
  void ansiControl(std::uint8_t final);

  Host* host_ = nullptr;
  int mode_ = 3;
  const ModeInfo* info_ = &modeInfo(3);  // the table entry of mode_
  int row_ = 0;
  int col_ = 0;
  std::uint8_t palette0_ = 0;
  std::uint8_t consoleAttr_ = 0x07;
  std::array<Cell, kTextCols * kTextRows> text_{};
  std::array<std::uint8_t, kMaxWidth * kMaxHeight> pixels_{};
  std::array<Cell, kTextCols * kTextRows> drawnText_{};
  std::uint64_t generation_ = 0;

  // ANSI escape parser of the console driver.
  enum class Esc { None, Escape, Csi } esc_ = Esc::None;
  std::array<char, 16> escParams_{};
  int escLen_ = 0;
};

}  // namespace bw::vpc
