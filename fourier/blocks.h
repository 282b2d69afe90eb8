// The shared blocks of the wavenumber engine. Every grid array is 64 by 64
// 4-byte reals stored column by column: element (i, j), indexed from 1, sits
// at (j - 1) * 64 + (i - 1). The first index i counts rows (Y, row 1 at YLO),
// the second j counts columns (X, column 1 at XLO). Only the leading NROW by
// NCOL part is ever used.
#pragma once

namespace bw {

inline constexpr int kDim = 64;      // declared dimension of the grid arrays
inline constexpr int kSpecDim = 34;  // declared dimension of PSPEC

// One 64 by 64 array of 4-byte reals.
struct Plane {
  float v[kDim * kDim];
  float& operator()(int i, int j) { return v[(j - 1) * kDim + (i - 1)]; }
  float operator()(int i, int j) const { return v[(j - 1) * kDim + (i - 1)]; }
};

// Copies the leading nrow by ncol part of two planes down each column in
// turn, the order in which they are stored.
inline void copyPlanes(const Plane& fromRe, const Plane& fromIm, Plane& toRe, Plane& toIm, int nrow, int ncol) {
  for (int j = 1; j <= ncol; ++j)
    for (int i = 1; i <= nrow; ++i) {
      toRe(i, j) = fromRe(i, j);
      toIm(i, j) = fromIm(i, j);
    }
}

// WKGRID, the workspace: grid values, or in place their spectrum.
struct Wkgrid {
  Plane WKRE;
  Plane WKIM;
};

// ORGRID, the stored spectrum of the grid as loaded or generated.
struct Orgrid {
  Plane ORGRE;
  Plane ORGIM;
};

// PSPEC, the power spectrum collapsed into one quadrant, 34 by 34.
struct Pspec {
  float v[kSpecDim * kSpecDim];
  float& operator()(int i, int j) { return v[(j - 1) * kSpecDim + (i - 1)]; }
  float operator()(int i, int j) const { return v[(j - 1) * kSpecDim + (i - 1)]; }
};

// COSROW and COSCOL, the quarter-wave cosine tables for the transforms along
// the first and the second index (64 entries each, indexed from 1 as T[i-1]).
struct Costabs {
  float COSROW[kDim];
  float COSCOL[kDim];
};

// VECRE, VECIM: the work vector of the two-dimensional transform, which
// holds kWorkLanes columns side by side (element i of the l-th column at
// i * kWorkLanes + l, indexed from 0) so that they are transformed together:
// every column of the grid, transposed.
inline constexpr int kWorkLanes = kDim;
struct Workvec {
  float VECRE[kDim * kWorkLanes];
  float VECIM[kDim * kWorkLanes];
};

// The shared blocks of one run, all zero at its start. WKRE and the other
// plane names are the arrays of their blocks under their own names.
struct Blocks {
  Blocks() = default;
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  Wkgrid WKGRID{};
  Orgrid ORGRID{};
  Pspec PSPEC{};
  Costabs COSTABS{};
  Workvec WORKVEC{};
  Plane& WKRE = WKGRID.WKRE;
  Plane& WKIM = WKGRID.WKIM;
  Plane& ORGRE = ORGRID.ORGRE;
  Plane& ORGIM = ORGRID.ORGIM;
};

}  // namespace bw
