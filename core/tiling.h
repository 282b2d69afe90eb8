// A filter done in tiles, as filterFile plans it and GDAL's module does it.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/filter.h"
#include "brackwen/operations.h"
#include "brackwen/tiles.h"

namespace brackwen {

struct TileJob {
  std::string input, output, format;  // format as outputFormat gives it
  std::vector<Operation> ops;
  Treatment treatment;
  std::size_t memory;  // the whole budget, of which GDAL's block cache takes a share
  long rows, cols;     // the inside of a tile, in nodes
  Overlap overlap;
  std::string history;  // put first in the output's history, when not empty
  int band = 0;         // of the input, as readGrid takes it
};

// The tiles of `inside` nodes that cover n nodes.
long tileCount(long n, long inside);

// Throws e again with the input's name in front; changes nothing.
[[noreturn]] void rethrowFor(const std::string& input, const Error& e);

// g's history with `line` put first (nothing when it is empty).
void addHistoryLine(Grid& g, const std::string& line);

// The share of `memory` that GDAL's block cache is held to while tiles are
// done: a sixteenth, from 4 to 256 MiB.
std::size_t tileCacheBytes(std::size_t memory);

}  // namespace brackwen
