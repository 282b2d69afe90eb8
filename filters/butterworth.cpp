#include "filters/filters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bw {

namespace {

constexpr int kMaxHalf = 33;  // NROW / 2 + 1 and NCOL / 2 + 1 for 64

using Column = std::array<float, kMaxHalf>;

constexpr int kMaxTerms = 2;

// r^n for the elements p = 0 .. count-1 of one column, where
// r = sqrt(x[p]^2 + y^2). The power is taken by repeated squaring with the
// bits of n outermost, so every element gets exactly the products of
// spectrum::realPower. On the axes sqrt(x^2) is x itself while x^2 stays
// finite and normal, and r^n is 0 or infinite where it does not, so no
// factor differs from that of r taken directly.
void radiusPowers(const Column& x, float y, int count, int n, Column& power) {
  Column base;
  const float yy = y * y;
  for (int p = 0; p < count; ++p) base[p] = std::sqrt(x[p] * x[p] + yy);
  for (int p = 0; p < count; ++p) power[p] = 1.0f;
  for (; n > 0; n >>= 1) {
    if (n & 1)
      for (int p = 0; p < count; ++p) power[p] *= base[p];
    for (int p = 0; p < count; ++p) base[p] *= base[p];
  }
}

// Adds the factors of a response, from the powers r^n, to one column.
void addResponse(Response response, const Column& power, int count, Column& w) {
  if (response == Response::LowPass)
    for (int p = 0; p < count; ++p) w[p] += std::sqrt(1.0f / (1.0f + power[p]));
  else
    for (int p = 0; p < count; ++p) w[p] += std::sqrt(1.0f - 1.0f / (1.0f + power[p]));
}

// Rows 0 .. last (0-based) of a column of the workspace times the factors
// of the quadrant column w: row k takes the factor of its wavenumber, w[k]
// up to NROW/2 and w[NROW - k] beyond.
void scaleRows(float* __restrict re, float* __restrict im, const Column& w, int last, int NROW) {
  const int half = NROW / 2;
  for (int k = 0; k <= std::min(last, half); ++k) {
    re[k] *= w[k];
    im[k] *= w[k];
  }
  for (int k = half + 1; k <= last; ++k) {
    re[k] *= w[NROW - k];
    im[k] *= w[NROW - k];
  }
}

// Column `to` becomes the conjugate of column `from` with its rows
// mirrored: row 0 of row 0, row k of row NROW - k (0-based).
void mirrorColumn(const float* __restrict fromRe, const float* __restrict fromIm, float* __restrict toRe,
                  float* __restrict toIm, int NROW) {
  toRe[0] = fromRe[0];
  toIm[0] = -fromIm[0];
  for (int k = 1; k < NROW; ++k) {
    toRe[k] = fromRe[NROW - k];
    toIm[k] = -fromIm[NROW - k];
  }
}

// The rows beyond NROW/2 of a column that mirrors onto itself become the
// conjugates of the rows NROW - k above.
void mirrorLowerRows(float* re, float* im, int NROW) {
  for (int k = NROW / 2 + 1; k < NROW; ++k) {
    re[k] = re[NROW - k];
    im[k] = -im[NROW - k];
  }
}

// The walk of the factors over the spectrum in WKGRID. The columns of
// non-negative second-index wavenumber are multiplied by their factors; the
// spectrum of a real grid then gives every other element as the conjugate
// of its mirror (rows and columns 1 mirror onto themselves, index i onto
// N + 2 - i): the rows beyond NROW/2 + 1 of columns 1 and NCOL/2 + 1, and
// all columns beyond NCOL/2 + 1, are rebuilt that way, whatever they held.
void weighSpectrum(Filters& f, const std::array<Column, kMaxHalf>& factors, int NROW, int NCOL) {
  const int NX2 = NROW / 2;
  const int NY2 = NCOL / 2;
  for (const int q : {0, NY2}) {
    float* const re = &f.WKRE(1, q + 1);
    float* const im = &f.WKIM(1, q + 1);
    scaleRows(re, im, factors[q], NX2, NROW);
    mirrorLowerRows(re, im, NROW);
  }
  for (int q = 1; q < NY2; ++q) {
    float* const re = &f.WKRE(1, q + 1);
    float* const im = &f.WKIM(1, q + 1);
    float* const mirrorRe = &f.WKRE(1, NCOL + 1 - q);
    float* const mirrorIm = &f.WKIM(1, NCOL + 1 - q);
    scaleRows(re, im, factors[q], NROW - 1, NROW);
    mirrorColumn(re, im, mirrorRe, mirrorIm, NROW);
  }
}

}  // namespace

void Filters::butterworthWeighting(int NROW, int NCOL, int n, const Butterworth* terms, int count) {
  const int rows = NROW / 2 + 1;
  const int cols = NCOL / 2 + 1;
  std::array<Column, kMaxTerms> x;
  for (int t = 0; t < count; ++t)
    for (int p = 0; p < rows; ++p) x[t][p] = static_cast<float>(p) / terms[t].AX;
  std::array<Column, kMaxHalf> factors;
  for (int q = 0; q < cols; ++q) {
    Column& w = factors[q];
    for (int p = 0; p < rows; ++p) w[p] = 0.0f;
    for (int t = 0; t < count; ++t) {
      Column power;
      radiusPowers(x[t], static_cast<float>(q) / terms[t].AY, rows, n, power);
      addResponse(terms[t].response, power, rows, w);
    }
  }
  weighSpectrum(*this, factors, NROW, NCOL);
}

}  // namespace bw
