#include "presenters/termscreen.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "presenters/cp437.h"
#include "presenters/frame.h"

namespace bw::present {

namespace {

// ANSI colour numbers (30 + n, 40 + n) of the eight dark EGA colours.
constexpr int kAnsiOfEga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Levels of the 6 x 6 x 6 colour cube of 256-colour terminals.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The index, not the level, of the closest entry. For 170 the distances to 135 and 175 are 35 and
// 5, so the result is 3. The strict comparison gives a tie to the lower level.
int nearestCubeLevel(int v) {
  int best = 0;
  for (int k = 1; k < static_cast<int>(std::size(kCubeLevels)); ++k)
    if (std::abs(kCubeLevels[k] - v) < std::abs(kCubeLevels[best] - v)) best = k;
  return best;
}

// The cube starts at entry 16, with red weighing 36, green 6 and blue 1: 0xAA5500 has the level
// indices 3, 1 and 0, giving 16 + 108 + 6 = 130.
int cubeIndex(std::uint32_t rgb) {
  return 16 + 36 * nearestCubeLevel((rgb >> 16) & 0xFF) + 6 * nearestCubeLevel((rgb >> 8) & 0xFF) +
         nearestCubeLevel(rgb & 0xFF);
}

// The EGA colour nearest to rgb (exact for every colour this screen shows).
int egaIndex(std::uint32_t rgb) {
  int best = 0;
  // Negative means no candidate yet, so the first palette entry is always taken.
  long bestDistance = -1;
  for (int k = 0; k < 16; ++k) {
    const std::uint32_t e = kEgaPalette[k];
    long d = 0;
    for (int shift : {16, 8, 0}) {
      // Both channels are made signed before subtracting; unsigned values would wrap where the
      // palette's channel is the smaller one.
      const long diff = static_cast<long>((e >> shift) & 0xFF) - static_cast<long>((rgb >> shift) & 0xFF);
      d += diff * diff;
    }
    if (bestDistance < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

void appendNumber(std::string& out, unsigned v) { out += std::to_string(v); }

void appendRgb(std::string& out, std::uint32_t rgb) {
  appendNumber(out, (rgb >> 16) & 0xFF);
  out += ';';
  appendNumber(out, (rgb >> 8) & 0xFF);
  out += ';';
  appendNumber(out, rgb & 0xFF);
}

// Colours 8 to 15 use the bright ranges 90 and 100, with the hue taken from the low three bits:
// foreground 12 is 90 + kAnsiOfEga[4] = 91, background 1 is 40 + 4 = 44.
void appendAnsi16(std::string& out, int ega, bool background) {
  const int base = ega < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
  appendNumber(out, static_cast<unsigned>(base + kAnsiOfEga[ega & 7]));
}

// The sequence takes the row first and counts from 1, while the grid counts from 0: column 0, row
// 2 becomes 3;1.
void moveTo(std::string& out, int col, int row) {
  out += "\x1b[";
  appendNumber(out, static_cast<unsigned>(row + 1));
  out += ';';
  appendNumber(out, static_cast<unsigned>(col + 1));
  out += 'H';
}

}  // namespace

bool parseColourMode(std::string_view name, ColourMode& mode) {
  struct Name {
    std::string_view text;
    ColourMode mode;
  };
  // clang-format off
  constexpr Name kNames[] = {
      {"24bit", ColourMode::Truecolour},
      {"256",   ColourMode::Palette256},
      {"16",    ColourMode::Ansi16},
  };
  // clang-format on
  for (const Name& n : kNames)
    if (n.text == name) {
      mode = n.mode;
      return true;
    }
  // `mode` keeps the caller's value when the name is unknown.
  return false;
}

// COLORTERM decides first and must match exactly; TERM is only searched for a part, so
// xterm-256color matches. getenv gives null for an unset variable, which must not reach a
// string_view.
ColourMode colourModeFromEnvironment() {
  const char* ct = std::getenv("COLORTERM");
  const std::string_view colorterm = ct ? ct : "";
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourMode::Truecolour;
  const char* t = std::getenv("TERM");
  const std::string_view term = t ? t : "";
  if (term.find("256col") != std::string_view::npos || term.find("direct") != std::string_view::npos)
    return ColourMode::Palette256;
  return ColourMode::Ansi16;
}

void appendColours(std::string& out, std::uint32_t fg, std::uint32_t bg, ColourMode mode) {
  out += "\x1b[";
  switch (mode) {
    case ColourMode::Truecolour:
      out += "38;2;";
      appendRgb(out, fg);
      out += ";48;2;";
      appendRgb(out, bg);
      break;
    case ColourMode::Palette256:
      out += "38;5;";
      appendNumber(out, static_cast<unsigned>(cubeIndex(fg)));
      out += ";48;5;";
      appendNumber(out, static_cast<unsigned>(cubeIndex(bg)));
      break;
    case ColourMode::Ansi16:
      // The leading 0 resets attributes left from earlier output, so that only the two colours
      // that follow apply.
      out += "0;";
      appendAnsi16(out, egaIndex(fg), false);
      out += ';';
      appendAnsi16(out, egaIndex(bg), true);
      break;
  }
  out += 'm';
}

void TermScreen::resize(int cols, int rows) {
  cols_ = cols > 0 ? cols : 0;
  rows_ = rows > 0 ? rows : 0;
  want_.assign(static_cast<std::size_t>(cols_) * rows_, TermCell{' ', kEgaPalette[7], kEgaPalette[0]});
  // A cell's index depends on cols_, so the old shown_ can't be compared with the new grid.
  shownValid_ = false;
}

void TermScreen::compose(const vpc::Machine& pc) {
  std::fill(want_.begin(), want_.end(), TermCell{' ', kEgaPalette[7], kEgaPalette[0]});
  tooSmall_ = false;
  if (pc.graphics())
    composeGraphics(pc);
  else if (cols_ < vpc::kTextCols || rows_ < vpc::kTextRows - 1)
    composeTooSmall();
  else
    composeText(pc);
}

// The text screen, centred where the terminal is larger. A terminal one row
// short (80 x 24 is the usual default) leaves out a blank first or last row;
// when both hold text it leaves out the one away from the cursor and marks
// the side where a row is hidden, so that no text goes unseen unawares.
void TermScreen::composeText(const vpc::Machine& pc) {
  const int shown = std::min(rows_, vpc::kTextRows);
  firstRow_ = 0;
  hiddenMark_ = 0;
  if (shown < vpc::kTextRows) {
    const bool lastBlank = textRowBlank(pc, vpc::kTextRows - 1);
    if (!lastBlank && (textRowBlank(pc, 0) || pc.cursorRow() > 0)) firstRow_ = 1;
    if (!lastBlank && !textRowBlank(pc, 0)) hiddenMark_ = firstRow_ == 1 ? U'\u25B2' : U'\u25BC';
  }
  originCol_ = (cols_ - vpc::kTextCols) / 2;
  originRow_ = (rows_ - shown) / 2 - firstRow_;
  for (int row = firstRow_; row < firstRow_ + shown; ++row)
    for (int col = 0; col < vpc::kTextCols; ++col) {
      const vpc::Cell& c = pc.cell(row, col);
      cell(originCol_ + col, originRow_ + row) = {cp437ToUnicode(c.ch), kEgaPalette[c.attr & 0x0F],
                                                  kEgaPalette[(c.attr >> 4) & 0x07]};
    }
  if (hiddenMark_ == 0) return;
  // Beside the screen where the terminal is wider, else in its last column.
  const int markCol = std::min(originCol_ + vpc::kTextCols, cols_ - 1);
  const int markRow = firstRow_ == 1 ? 0 : rows_ - 1;
  cell(markCol, markRow) = {hiddenMark_, kEgaPalette[0], kEgaPalette[7]};
}

// A row is blank when it shows no character and the cursor is not on it
// (where an answer is about to be typed).
bool TermScreen::textRowBlank(const vpc::Machine& pc, int row) {
  if (pc.cursorRow() == row) return false;
  for (int col = 0; col < vpc::kTextCols; ++col) {
    const std::uint8_t ch = pc.cell(row, col).ch;
    if (ch != 0 && ch != ' ' && ch != 0xFF) return false;
  }
  return true;
}

// A text screen cut off would hide questions and answers: the size needed
// is shown instead, until the terminal grows.
void TermScreen::composeTooSmall() {
  tooSmall_ = true;
  const std::string lines[] = {
      "BRACKWEN needs a terminal of at least 80 x 24;",
      "this one is " + std::to_string(cols_) + " x " + std::to_string(rows_) + ".",
      "Make it larger to go on.",
  };
  const int top = std::max(0, (rows_ - static_cast<int>(std::size(lines))) / 2);
  for (int k = 0; k < static_cast<int>(std::size(lines)) && top + k < rows_; ++k) {
    const std::string& line = lines[k];
    const int left = std::max(0, (cols_ - static_cast<int>(line.size())) / 2);
    for (int i = 0; i < static_cast<int>(line.size()) && left + i < cols_; ++i)
      cell(left + i, top + k).ch = static_cast<char32_t>(static_cast<unsigned char>(line[i]));
  }
}

void TermScreen::composeGraphics(const vpc::Machine& pc) {
  const CellArea area = fitPicture(cols_, rows_);
  originCol_ = (cols_ - area.cols) / 2;
  originRow_ = (rows_ - area.rows) / 2;
  downsampleBraille(pc, area, braille_);
  const std::uint32_t bg = colourOf(pc, 0);
  // The whole terminal takes the picture's background, not only the picture.
  std::fill(want_.begin(), want_.end(), TermCell{U' ', bg, bg});
  for (int row = 0; row < area.rows; ++row)
    for (int col = 0; col < area.cols; ++col) {
      const BrailleCell& b = braille_[static_cast<std::size_t>(row) * area.cols + col];
      // A cell without dots takes the background as its foreground too, so update() doesn't see a
      // change when only its unused colour differs.
      cell(originCol_ + col, originRow_ + row) = {b.dots ? brailleChar(b.dots) : U' ',
                                                  b.dots ? colourOf(pc, b.colour) : bg, bg};
    }
  // Characters in the picture become text. The dots of their glyphs are
  // cleared first from every terminal cell that shows a part of them.
  for (int row = 0; row < vpc::kTextRows; ++row)
    for (int col = 0; col < vpc::kTextCols; ++col) {
      if (pc.drawnText(row, col).ch == 0) continue;
      // The start is rounded down and the end up, to include cells covered in part: with 100 cells
      // for 80 columns, column 1 spans 1.25 to 2.5 and clears cells 1 and 2.
      const int c0 = col * area.cols / vpc::kTextCols;
      const int c1 = ((col + 1) * area.cols + vpc::kTextCols - 1) / vpc::kTextCols;
      const int r0 = row * area.rows / vpc::kTextRows;
      const int r1 = ((row + 1) * area.rows + vpc::kTextRows - 1) / vpc::kTextRows;
      for (int r = r0; r < r1 && r < area.rows; ++r)
        for (int c = c0; c < c1 && c < area.cols; ++c) cell(originCol_ + c, originRow_ + r) = {U' ', bg, bg};
    }
  // Placed only after all the clearing, since neighbouring characters can share a cell and a later
  // clear would wipe an earlier character.
  layOutPictureText(pc, area, texts_);
  for (const PlacedChar& t : texts_.chars)
    cell(originCol_ + t.col, originRow_ + t.row) = {cp437ToUnicode(t.ch), colourOf(pc, t.colour), bg};
}

bool TermScreen::cursorCell(const vpc::Machine& pc, int& col, int& row) const {
  const int r = pc.cursorRow(), c = pc.cursorCol();
  if (tooSmall_ || r < 0 || r >= vpc::kTextRows || c < 0 || c >= vpc::kTextCols) return false;
  if (!pc.graphics()) {
    col = originCol_ + c;
    row = originRow_ + r;
    return col < cols_ && row >= 0 && row < rows_;
  }
  // On a picture the cursor follows the text it stands on or behind.
  const std::size_t at = static_cast<std::size_t>(r) * vpc::kTextCols + c;
  const CellArea area = fitPicture(cols_, rows_);
  if (texts_.placedCol[at] >= 0) {
    col = texts_.placedCol[at], row = texts_.placedRow[at];
  } else if (c > 0 && texts_.placedCol[at - 1] >= 0) {
    col = texts_.placedCol[at - 1] + 1, row = texts_.placedRow[at - 1];
  } else {
    col = c * area.cols / vpc::kTextCols, row = r * area.rows / vpc::kTextRows;
  }
  if (col >= area.cols || row >= area.rows) return false;
  col += originCol_;
  row += originRow_;
  return true;
}

void TermScreen::update(std::string& out, ColourMode mode) {
  if (!shownValid_) shown_.assign(want_.size(), TermCell{0, 0, 0});  // a cell that is never wanted
  shownValid_ = true;
  // The pen and the position start unknown on each call, because other output may have changed
  // them in between.
  bool penKnown = false;
  TermCell pen;
  int curCol = -1, curRow = -1;
  for (int row = 0; row < rows_; ++row)
    for (int col = 0; col < cols_; ++col) {
      const std::size_t k = static_cast<std::size_t>(row) * cols_ + col;
      const TermCell& w = want_[k];
      if (w == shown_[k]) continue;
      // Neighbouring changed cells need no move: three in a row with the same colours cost one
      // move, one colour sequence and three characters.
      if (col != curCol || row != curRow) moveTo(out, col, row);
      if (!penKnown || w.fg != pen.fg || w.bg != pen.bg) {
        appendColours(out, w.fg, w.bg, mode);
        pen = w;
        penKnown = true;
      }
      appendCodePoint(out, w.ch);
      // Recorded as shown already when appended, so `out` has to reach the terminal, or
      // invalidate() be called, for the record to hold.
      shown_[k] = w;
      // After the last column the terminal waits to wrap: move explicitly.
      curCol = col + 1 < cols_ ? col + 1 : -1;
      curRow = row;
    }
}

}  // namespace bw::present
