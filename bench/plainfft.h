// The two-dimensional transform written the plain way, for comparison only:
// every row and column copied into the work vector and transformed there by
// a scalar radix-2 transform, one butterfly at a time, with the twiddle
// counter and the reordering counter written out. No progress lines.
#pragma once

namespace bw::bench {

// Transforms WKGRID(1..n, 1..n) in place; COSROW and COSCOL must be filled
// for n.
void plainFft2d(int is, int n);

}  // namespace bw::bench
