// The DSAA grid format, as read. A file is read into a StagedGrid first, so
// that a file refused half-way changes nothing of the grid in use.
//
//   line 1   identifier ("DSAA"; not tested, characters 2 to 7 kept)
//   line 2   NCOL NROW                 free-form integers
//   line 3   XLO XHI                   X of the first and the last column
//   line 4   YLO YHI                   Y of the first and the last row
//   line 5   ZLO ZHI                   declared value limits
//   then     NROW groups of NCOL reals, group i being row i (Y = YLO first);
//            a group starts on a new line and may run over several lines.
#pragma once
#include <optional>
#include <string>

#include "fourier/blocks.h"
#include "fourier/limits.h"
#include "gridfiles/valuesource.h"

namespace bw {

struct StagedGrid {
  std::string gridid;
  int nrow = 0, ncol = 0;
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0, zlo = 0, zhi = 0;
  Plane values{};  // value (i, j) at values(i, j)
};

// Why a file was refused: one line for the user (empty optional: no fault).
using Refusal = std::optional<std::string>;

// Surfer marks blanked nodes with this value (or anything larger in magnitude).
inline constexpr float kBlankValue = 1.70141e38f;

// Reads lines 1 to 5 into g and checks the declared size. Header values that a
// "/" leaves unread keep what g held.
Refusal readDsaaHeader(ValueSource& in, StagedGrid& g);

// Reads group i (row i, NCOL values) into g.values.
Refusal readDsaaRow(ValueSource& in, int i, StagedGrid& g);

// Refuses a grid whose power spectrum would pass kLargestPower, so that the
// spectrum, shown with P and written with W, can be read as a grid too.
Refusal checkPowerSpectrum(const StagedGrid& g);

}  // namespace bw
