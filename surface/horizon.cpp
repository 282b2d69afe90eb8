#include "surface/surface.h"

#include <algorithm>
#include <iterator>

namespace bw {

namespace {

bool hasEntry(int c) { return c >= 1 && c <= kHorizonColumns; }

std::int32_t& top(Surface& surface, int c) { return surface.HORIZN.IYTOP[c - 1]; }

bool onOrAbove(Surface& surface, int c, int r) { return hasEntry(c) && r <= top(surface, c); }
bool strictlyAbove(Surface& surface, int c, int r) { return hasEntry(c) && r < top(surface, c); }
bool onOrBelow(Surface& surface, int c, int r) { return !strictlyAbove(surface, c, r); }

// The row where a walk stops at column c: the horizon there, or for a
// column without an entry the segment's own row.
int stopRow(Surface& surface, int c, int r) { return hasEntry(c) ? top(surface, c) : r; }

// The segment as the walk sees it: the row trunc(s*t + IYP) at column IXP + t.
struct Walk {
  int ixp, iyp, steps;
  float s;
  Walk(int IXP, int IYP, int IX, int IY)
      : ixp(IXP), iyp(IYP), steps(IX - IXP + 1), s(static_cast<float>(IY - IYP) / static_cast<float>(IX - IXP)) {}
  int column(int t) const { return ixp + t; }
  int row(int t) const { return static_cast<int>(s * static_cast<float>(t) + static_cast<float>(iyp)); }
};

// Start visible, end hidden: up to where the segment goes under.
void visibleStart(Surface& surface, const Walk& w, int ICOL) {
  for (int t = 0; t < w.steps; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (onOrBelow(surface, c, r)) {
      surface.LIN(w.ixp, w.iyp, c, stopRow(surface, c, r), ICOL);
      return;
    }
  }
}

// Start hidden, end visible: from where the segment comes out.
void visibleEnd(Surface& surface, const Walk& w, int IX, int IY, int ICOL) {
  for (int t = 0; t < w.steps; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (onOrAbove(surface, c, r)) {
      surface.LIN(c, r, IX, IY, ICOL);
      return;
    }
  }
}

// Both ends hidden: the first stretch where the segment rises strictly
// above the horizon, if there is one.
void visibleMiddle(Surface& surface, const Walk& w, int ICOL) {
  int t = 0;
  while (t < w.steps && !strictlyAbove(surface, w.column(t), w.row(t))) ++t;
  if (t == w.steps) return;
  const int c0 = w.column(t), r0 = w.row(t);
  for (++t; t < w.steps; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (onOrBelow(surface, c, r)) {
      surface.LIN(c0, r0, c, stopRow(surface, c, r), ICOL);
      return;
    }
  }
}

}  // namespace

void Surface::resetHorizon(int lastRow) { std::fill(std::begin(HORIZN.IYTOP), std::end(HORIZN.IYTOP), lastRow); }

void Surface::drawVisible(int IXP, int IYP, int IX, int IY, int ICOL) {
  const bool startUp = onOrAbove(*this, IXP, IYP), endUp = onOrAbove(*this, IX, IY);
  if (startUp && endUp) {
    LIN(IXP, IYP, IX, IY, ICOL);
    return;
  }
  if (IX <= IXP) return;
  const Walk w(IXP, IYP, IX, IY);
  if (startUp)
    visibleStart(*this, w, ICOL);
  else if (endUp)
    visibleEnd(*this, w, IX, IY, ICOL);
  else
    visibleMiddle(*this, w, ICOL);
}

void Surface::MASK(int IX, int IY, int IXP, int IYP) {
  if (IX <= IXP) return;
  const Walk w(IXP, IYP, IX, IY);
  // Only the columns that have an entry: t from max(0, 1 - IXP) on.
  const int first = std::max(0, 1 - IXP);
  const int last = std::min(IX - IXP - 1, kHorizonColumns - IXP);
  for (int t = first; t <= last; ++t) {
    const int c = w.column(t), r = w.row(t);
    if (r < top(*this, c)) top(*this, c) = r;
  }
}

}  // namespace bw
