// A grid for the menu: a region of any grid cut out and brought to N x N
// nodes (N a power of two from 4 to 64) by block means, so that the menu's
// read takes it.
//
// The region is the nodes whose coordinates lie within it, each node the
// centre of its cell. The region's cells are divided into N x N equal
// blocks, and each output node is the mean of the input nodes over its
// block, weighted by the part of each cell that lies in the block (a block
// of 300 / 64 = 4.69 cells takes the cells at its ends in part). Nothing
// is dropped, and the output spacing is exact: the region's width / N.
// Blank nodes are passed over in the means; a block of blanks only is
// refused.
#pragma once
#include <optional>
#include <string>

#include "brackwen/grid.h"

namespace brackwen::cli {

struct Region {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct BlockMean {
  Grid grid;  // N x N, no blanks
  int regionRows = 0, regionCols = 0;
  std::size_t blanksPassed = 0;  // blank input nodes of the region, left out of the means
};

// The nodes of a grid within a region: rows and columns first to last.
struct NodeRange {
  int firstRow = 0, lastRow = -1, firstCol = 0, lastCol = -1;
  int rows() const { return lastRow - firstRow + 1; }
  int cols() const { return lastCol - firstCol + 1; }
};

// The nodes of g within `region`, or all of them. Throws Error
// (InvalidArgument) when the region holds no node.
NodeRange nodesIn(const Grid& g, const std::optional<Region>& region);

// The power of two from 4 to 64 that --size takes by default for a region
// of rows x cols nodes: the largest that both hold, or 0 when neither
// reaches 4.
int defaultMenuSize(int rows, int cols);

// The block means of g (within `region` when given) on size x size nodes.
// Throws Error (InvalidArgument: a region outside the grid or with fewer
// nodes than size either way; ComputeFailed: a block of blanks only).
BlockMean blockMean(const Grid& g, int size, const std::optional<Region>& region);

}  // namespace brackwen::cli
