/*
 * Averages a grid, or a region of it, down to a square grid of size x size nodes. blockMean gets
 * the index ranges from nodesIn, then has blockWeights split each axis on its own. The weight of a
 * cell in a block is therefore its row part times its column part, and two short tables serve the
 * whole grid. A region or block that cannot be averaged ends in an Error, not in a partial result.
 */
#include "workbench/blockmean.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "brackwen/error.h"

namespace brackwen::cli {

namespace {

// The nodes [first, last] of an axis of n nodes from lo by step whose
// coordinates lie within [from, to]; empty (first > last) when none does.
std::pair<int, int> nodesWithin(int n, double lo, double step, double from, double to) {
  // Keeps a node that lies on a bound of the region but for rounding. With lo 0, step 10 and the
  // bounds 25 to 60, the nodes are 3 to 6.
  const double tolerance = 1e-9 * std::fabs(step);
  const int first = std::max(0, static_cast<int>(std::ceil((from - lo - tolerance) / step)));
  const int last = std::min(n - 1, static_cast<int>(std::floor((to - lo + tolerance) / step)));
  return {first, last};
}

// Takes the rows first but writes the columns first.
std::string count(int rows, int cols) { return std::to_string(cols) + " x " + std::to_string(rows); }

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// For each of `size` equal blocks of the n cells from `first`, the cells it
// covers and the part of each that lies in it.
using Weights = std::vector<std::pair<int, double>>;
std::vector<Weights> blockWeights(int first, int n, int size) {
  std::vector<Weights> blocks(static_cast<std::size_t>(size));
  // Positions count in cells from 0. With n = 300 and size = 64 the width is 4.6875: block 0 takes
  // cells 0 to 3 whole and 0.6875 of cell 4, and block 1 starts with the other 0.3125 of cell 4.
  const double width = static_cast<double>(n) / size;
  for (int k = 0; k < size; ++k) {
    const double from = k * width, to = (k + 1) * width;
    for (int cell = static_cast<int>(std::floor(from)); cell < n && cell < to; ++cell) {
      const double part = std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell));
      // Leaves out slivers that come only from rounding k * width, which would tie a block to a
      // cell it merely touches.
      if (part > 1e-12) blocks[k].emplace_back(first + cell, part);
    }
  }
  return blocks;
}

}  // namespace

int defaultMenuSize(int rows, int cols) {
  int size = 0;
  // For 300 rows and 50 columns this stops at 32, because 64 is more than 50.
  for (int n = 4; n <= 64 && n <= rows && n <= cols; n *= 2) size = n;
  return size;
}

NodeRange nodesIn(const Grid& g, const std::optional<Region>& region) {
  NodeRange n{0, g.rows - 1, 0, g.cols - 1};
  if (region) {
    std::tie(n.firstCol, n.lastCol) = nodesWithin(g.cols, g.xlo, g.dx, region->xmin, region->xmax);
    std::tie(n.firstRow, n.lastRow) = nodesWithin(g.rows, g.ylo, g.dy, region->ymin, region->ymax);
    // A region that falls between two nodes or beside the grid leaves last below first, so a count
    // comes out as 0 or less.
    if (n.cols() <= 0 || n.rows() <= 0)
      throw Error(ErrorCode::InvalidArgument, "--region holds no node of the grid, which spans X " + number(g.xlo) +
                                                  " to " + number(g.xhi()) + ", Y " + number(g.ylo) + " to " +
                                                  number(g.yhi()));
  }
  return n;
}

BlockMean blockMean(const Grid& g, int size, const std::optional<Region>& region) {
  const NodeRange nodes = nodesIn(g, region);
  BlockMean b;
  b.regionRows = nodes.rows();
  b.regionCols = nodes.cols();
  // From here on a block is at least one cell wide, so the output is never finer than the input.
  if (b.regionRows < size || b.regionCols < size)
    throw Error(ErrorCode::InvalidArgument, "--size " + std::to_string(size) + " needs at least " + count(size, size) +
                                                " nodes; the " + (region ? "region" : "grid") + " has " +
                                                count(b.regionRows, b.regionCols));
  const std::vector<Weights> across = blockWeights(nodes.firstCol, b.regionCols, size);
  const std::vector<Weights> down = blockWeights(nodes.firstRow, b.regionRows, size);

  Grid& out = b.grid;
  out.rows = out.cols = size;
  // The width is counted in cells, not in the gaps between nodes: 300 columns 100 apart span
  // 30000, which makes 64 blocks 468.75 apart.
  out.dx = g.dx * b.regionCols / size;
  out.dy = g.dy * b.regionRows / size;
  // The centre of the first block, measured from the first node's cell edge.
  out.xlo = g.xlo + g.dx * (nodes.firstCol - 0.5) + 0.5 * out.dx;
  out.ylo = g.ylo + g.dy * (nodes.firstRow - 0.5) + 0.5 * out.dy;
  out.z.assign(out.size(), 0.0f);
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) {
      double sum = 0, weight = 0;
      for (const auto& [r, wr] : down[i])
        for (const auto& [c, wc] : across[j]) {
          const float v = g.at(r, c);
          // A blank adds neither value nor weight, so the mean is taken over the valued part of
          // the block.
          if (isBlank(v)) continue;
          sum += wr * wc * v;
          weight += wr * wc;
        }
      // The weight stays 0 when every cell of the block is blank; stopping here avoids dividing by
      // it.
      if (!(weight > 0))
        throw Error(ErrorCode::ComputeFailed, "the block of row " + std::to_string(i + 1) + ", column " +
                                                  std::to_string(j + 1) +
                                                  " holds blanks only; choose a --region without that gap, or "
                                                  "fill it first");
      out.at(i, j) = static_cast<float>(sum / weight);
    }
  // Counted in a pass of its own, since a cell that straddles blocks is visited more than once
  // above.
  for (int r = nodes.firstRow; r <= nodes.lastRow; ++r)
    for (int c = nodes.firstCol; c <= nodes.lastCol; ++c) b.blanksPassed += isBlank(g.at(r, c));
  return b;
}

}  // namespace brackwen::cli
