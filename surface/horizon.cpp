#include "surface/horizon.h"

#include <algorithm>
#include <iterator>

#include "screen/draw/pixels.h"
#include "surface/horizn.h"

namespace bw {

namespace {

bool hasEntry(int c) { return c >= 1 && c <= kHorizonColumns; }

std::int32_t& top(int c) { return HORIZN.IYTOP[c - 1]; }

bool onOrAbove(int c, int r) { return hasEntry(c) && r <= top(c); }
bool strictlyAbove(int c, int r) { return hasEntry(c) && r < top(c); }
bool onOrBelow(int c, int r) { return !strictlyAbove(c, r); }

// The row where a walk stops at column c: the horizon there, or for a
// column without an entry the segment's own row.
int stopRow(int c, int r) { return hasEntry(c) ? top(c) : r; }

// The segment as the walk sees it: the row trunc(s*t + IYP) at column IXP + t.
struct Walk {
  int ixp, iyp, steps;
  float s;
  Walk(int IXP, int IYP, int IX, int IY)
      : ixp(IXP), iyp(IYP), steps(IX - IXP + 1),
        s(static_cast<float>(IY - IYP) / static_cast<float>(IX - IXP)) {}
  int column(int t) const { return ixp + t; }
  int row(int t) const { return static_cast<int>(s * static_cast<float>(t) + static_cast<float>(iyp)); }
};

// Start visible, end hidden: up to where the segment goes under.
void visibleStart(const Walk& w, int ICOL) {
  for (int t = 0; t < w.steps; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (onOrBelow(c, r)) {
      LIN(w.ixp, w.iyp, c, stopRow(c, r), ICOL);
      return;
    }
  }
}

// Start hidden, end visible: from where the segment comes out.
void visibleEnd(const Walk& w, int IX, int IY, int ICOL) {
  for (int t = 0; t < w.steps; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (onOrAbove(c, r)) {
      LIN(c, r, IX, IY, ICOL);
      return;
    }
  }
}

// Both ends hidden: the first stretch where the segment rises strictly
// above the horizon, if there is one.
void visibleMiddle(const Walk& w, int ICOL) {
  int t = 0;
  while (t < w.steps && !strictlyAbove(w.column(t), w.row(t))) ++t;
  if (t == w.steps) return;
  const int c0 = w.column(t), r0 = w.row(t);
  for (++t; t < w.steps; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (onOrBelow(c, r)) {
      LIN(c0, r0, c, stopRow(c, r), ICOL);
      return;
    }
  }
}

}  // namespace

void resetHorizon(int lastRow) { std::fill(std::begin(HORIZN.IYTOP), std::end(HORIZN.IYTOP), lastRow); }

void drawVisible(int IXP, int IYP, int IX, int IY, int ICOL) {
  const bool startUp = onOrAbove(IXP, IYP), endUp = onOrAbove(IX, IY);
  if (startUp && endUp) {
    LIN(IXP, IYP, IX, IY, ICOL);
    return;
  }
  if (IX <= IXP) return;
  const Walk w(IXP, IYP, IX, IY);
  if (startUp)
    visibleStart(w, ICOL);
  else if (endUp)
    visibleEnd(w, IX, IY, ICOL);
  else
    visibleMiddle(w, ICOL);
}

void MASK(int IX, int IY, int IXP, int IYP) {
  if (IX <= IXP) return;
  const Walk w(IXP, IYP, IX, IY);
  // Only the columns that have an entry: t from max(0, 1 - IXP) on.
  const int first = std::max(0, 1 - IXP);
  const int last = std::min(IX - IXP - 1, kHorizonColumns - IXP);
  for (int t = first; t <= last; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (r < top(c)) top(c) = r;
  }
}

}  // namespace bw
