// The values of a netCDF-4 grid read chunk by chunk on several threads.
// HDF5, under netCDF-4, inflates the chunks of a compressed variable one
// after another and is not safe to call from several threads; here HDF5
// only says where each chunk lies in the file, and the threads read,
// inflate and un-shuffle the chunks themselves (zlib), each into its own
// part of the grid.
//
// Only what is certain is read this way: a 2-D variable of the root group,
// chunked, with no filters but deflate and shuffle, of 2- or 4-byte
// integers or 4-byte reals (8-byte reals when packed), with no valid range
// and an axis of Y that tells which row is north. Anything else, and any
// chunk that does not inflate to its exact size, is left to the caller's
// other reader.
#pragma once
#include <string>

#include "brackwen/grid.h"
#include "core/nodevalues.h"

namespace brackwen {

// The window of a grid wanted from a file, as the other reader sees it.
struct ChunkedRead {
  std::string path;        // the file
  std::string variable;    // the variable's name in the file's root group
  int rows = 0, cols = 0;  // the whole grid
  // The other reader's Y of the northern edge of its first row and its
  // (negative) row step: the rows are taken only when the file's Y axis
  // agrees with them.
  double top = 0, rowStep = 0;
  int row = 0, col = 0;  // node (0, 0) of the window in the grid, row 0 southern
};

// Fills `window` (its rows and cols given, z sized to them; row 0 southern)
// with the nodes of the window `what` asks for, each value made a node as
// `values` says, on up to `threads` threads. Returns false, with z written
// in part or not at all, when the file is not one read this way or a chunk
// is damaged: the caller then reads it another way. Throws nothing.
bool readNetcdfChunks(const ChunkedRead& what, const NodeValues& values, int threads, Grid& window) noexcept;

}  // namespace brackwen
