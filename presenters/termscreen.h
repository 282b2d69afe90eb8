// The terminal presenter's picture: the virtual PC composed into the
// terminal's own cells, and the escape sequences that bring the terminal
// from what it shows to that picture, sending only the cells that changed.
//
// The text mode is drawn cell for cell, centred (code page 437 as UTF-8,
// the attribute colours); a terminal one row short leaves out a row, blank
// where one is, else marked; a terminal too small for it shows the size it
// needs instead. The graphics modes are braille cells fitted to the
// terminal and centred, with the characters drawn into the picture as text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "presenters/braille.h"
#include "presenters/picturetext.h"
#include "screen/vpc/machine.h"

namespace bw::present {

enum class ColourMode { Truecolour, Palette256, Ansi16 };

// "24bit", "256" or "16"; false for anything else.
bool parseColourMode(std::string_view name, ColourMode& mode);

// What the terminal is likely to show, from COLORTERM and TERM.
ColourMode colourModeFromEnvironment();

struct TermCell {
  char32_t ch = U' ';
  std::uint32_t fg = 0xAAAAAA;
  std::uint32_t bg = 0x000000;
  bool operator==(const TermCell&) const = default;
};

class TermScreen {
 public:
  // Sets the terminal size and forgets what it shows (all is sent again).
  void resize(int cols, int rows);
  // Forgets what the terminal shows, after it was cleared or overwritten.
  void invalidate() { shownValid_ = false; }

  // Composes the picture of the virtual PC.
  void compose(const vpc::Machine& pc);

  // Appends to `out` what turns the terminal's cells into the composed ones.
  void update(std::string& out, ColourMode mode);

  // The terminal cell of the virtual PC's text cursor in the composed
  // picture; false when it is not shown.
  bool cursorCell(const vpc::Machine& pc, int& col, int& row) const;

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  const TermCell& at(int col, int row) const { return want_[static_cast<std::size_t>(row) * cols_ + col]; }

 private:
  void composeText(const vpc::Machine& pc);
  void composeGraphics(const vpc::Machine& pc);
  void composeTooSmall();
  static bool textRowBlank(const vpc::Machine& pc, int row);
  TermCell& cell(int col, int row) { return want_[static_cast<std::size_t>(row) * cols_ + col]; }

  int cols_ = 0;
  int rows_ = 0;
  std::vector<TermCell> want_;
  std::vector<TermCell> shown_;
  bool shownValid_ = false;
  std::vector<BrailleCell> braille_;
  PictureText texts_;
  int originCol_ = 0, originRow_ = 0;  // where the screen's top left corner is shown
  int firstRow_ = 0;                   // the first text row shown
  char32_t hiddenMark_ = 0;            // the arrow towards a row with text left out, or 0
  bool tooSmall_ = false;
};

// The SGR sequence that sets foreground and background.
void appendColours(std::string& out, std::uint32_t fg, std::uint32_t bg, ColourMode mode);

}  // namespace bw::present
