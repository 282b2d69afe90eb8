#include "presenters/picturetext.h"

#include <algorithm>
#include <string>

namespace bw::present {

namespace {

// One label: characters of one screen row, a single blank cell between two
// of them taken as part of it (a word space).
struct Run {
  int row = 0, col = 0;
  std::vector<vpc::Cell> cells;  // ch 0 for the blanks inside
};

std::vector<Run> runsOf(const vpc::Machine& pc) {
  std::vector<Run> runs;
  for (int row = 0; row < vpc::kTextRows; ++row) {
    Run run;
    int blanks = 0;
    for (int col = 0; col <= vpc::kTextCols; ++col) {
      const bool text = col < vpc::kTextCols && pc.drawnText(row, col).ch != 0;
      if (text) {
        if (run.cells.empty()) run = Run{row, col, {}};
        if (blanks == 1) run.cells.push_back(vpc::Cell{0, 0});
        blanks = 0;
        run.cells.push_back(pc.drawnText(row, col));
        continue;
      }
      if (!run.cells.empty() && ++blanks > 1) {
        runs.push_back(run);
        run.cells.clear();
      }
    }
  }
  return runs;
}

// Which terminal cells of the picture hold text already.
class Occupied {
 public:
  explicit Occupied(CellArea a) : area_(a), used_(static_cast<std::size_t>(a.cols) * a.rows, false) {}
  // Whether len cells from col are free, and with `apart` the cells on
  // either side as well, so that two labels do not run into one another.
  bool free(int col, int row, int len, bool apart) const {
    if (row < 0 || row >= area_.rows || col < 0 || col + len > area_.cols) return false;
    const int from = apart ? std::max(0, col - 1) : col, to = apart ? std::min(area_.cols, col + len + 1) : col + len;
    for (int c = from; c < to; ++c)
      if (used_[index(c, row)]) return false;
    return true;
  }
  void take(int col, int row, int len) {
    for (int c = std::max(0, col); c < std::min(area_.cols, col + len); ++c) used_[index(c, row)] = true;
  }

 private:
  std::size_t index(int col, int row) const { return static_cast<std::size_t>(row) * area_.cols + col; }
  CellArea area_;
  std::vector<bool> used_;
};

// The first free place for a label of len cells wanted at (col, row): its
// own row, then the rows below and above, each searched rightwards from the
// wanted column and then leftwards; a place apart from other labels first,
// else one touching them. When nothing is free it stays where it was
// wanted, pulled inside the picture.
void placeRun(const Occupied& taken, CellArea area, int len, int& col, int& row) {
  const int wantCol = std::clamp(col, 0, std::max(0, area.cols - len));
  for (bool apart : {true, false})
    for (int dr : {0, 1, -1, 2, -2}) {
      const int r = row + dr;
      for (int c = wantCol; c + len <= area.cols; ++c)
        if (taken.free(c, r, len, apart)) {
          col = c, row = r;
          return;
        }
      for (int c = wantCol - 1; c >= 0; --c)
        if (taken.free(c, r, len, apart)) {
          col = c, row = r;
          return;
        }
    }
  col = wantCol;
  row = std::clamp(row, 0, std::max(0, area.rows - 1));
}

}  // namespace

void layOutPictureText(const vpc::Machine& pc, CellArea area, PictureText& out) {
  out.chars.clear();
  out.placedCol.fill(-1);
  out.placedRow.fill(-1);
  if (!pc.graphics() || area.cols <= 0 || area.rows <= 0) return;
  Occupied taken(area);
  for (const Run& run : runsOf(pc)) {
    const int len = static_cast<int>(run.cells.size());
    int col = run.col * area.cols / vpc::kTextCols;
    int row = run.row * area.rows / vpc::kTextRows;
    placeRun(taken, area, len, col, row);
    taken.take(col, row, len);
    for (int k = 0; k < len; ++k) {
      const vpc::Cell& c = run.cells[static_cast<std::size_t>(k)];
      if (col + k >= area.cols) break;
      const std::size_t at = static_cast<std::size_t>(run.row) * vpc::kTextCols + run.col + k;
      out.placedCol[at] = col + k;
      out.placedRow[at] = row;
      if (c.ch) out.chars.push_back({col + k, row, c.ch, c.attr});
    }
  }
}

}  // namespace bw::present
