// The bit-reversed counter of the transform: the group twiddles of a stage
// and the final reordering both count 0, top, top/2, top + top/2, ...
#pragma once

namespace bw {

// The next value of a bit-reversed counter whose highest bit is `top`:
// binary counting with the carry running from the high bits to the low ones.
// For top = 4 it runs 0, 4, 2, 6, 1, 5, 3, 7.
inline int reversedIncrement(int j, int top) {
  for (int t = top; t >= 1; t /= 2) {
    if (j < t) return j + t;
    j -= t;
  }
  return j;
}

}  // namespace bw
