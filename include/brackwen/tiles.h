// Filtering a grid in overlapping tiles: how far each tile must reach beyond
// the part of the result it keeps.
//
// A filter is a convolution: the result at a node depends on the data
// around it, with a weight (the kernel) that falls off with distance. A tile
// filtered on its own sees its own edges instead of the data beyond them;
// its result is right only where the kernel has fallen off before it meets
// those edges. The overlap is that distance, taken from the operations:
//
//   low-pass, high-pass WL     4 WL: the Butterworth kernel of order 8
//                              rings at WL and its envelope falls by e
//                              every 0.8 WL (the poles of the factor lie
//                              sin(pi/16) / WL off the real axis)
//   band-pass, band-reject     4 times the longer wavelength
//   continue H                 64 |H|: the upward kernel H / (r^2 + H^2)^1.5
//                              falls only as the cube of the distance, so
//                              the weight it leaves beyond d is H / d and
//                              the error falls as 1 / overlap; downward,
//                              the same reach
//   derivative N               32 N nodes: the derivatives weight the short
//                              wavelengths, which are local, but their
//                              kernels too fall algebraically
//   azimuth                    64 nodes: the slice is scale-free and its
//                              kernel falls only as the square of the
//                              distance, so no overlap reproduces it for the
//                              longest trends; with a band filter in the
//                              chain that filter's reach bounds it
//   Gaussian WL                4 WL, as a band filter (its kernel, of
//                              standard deviation 0.19 WL, is long gone)
//   first derivatives along    32 nodes, as a vertical derivative of
//   X or Y, and the magnitudes order 1
//   made from them
//   reduction to the pole      64 nodes, as the azimuth slice: its factor
//                              too depends on the direction alone
//
// A chain convolves its kernels, so the reaches of its operations add.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/filter.h"
#include "brackwen/operations.h"
#include "brackwen/progress.h"

namespace brackwen {

// An overlap in nodes along each axis.
struct Overlap {
  long rows = 0;  // along Y
  long cols = 0;  // along X
};

// The overlap each tile needs for the chain `ops` on a grid of spacing dx
// (X, map units) and dy (Y); under t.mapUnits == false lengths are in nodes
// and the spacing is not used. Changes nothing. Throws Error
// (InvalidArgument) when map units are asked and a spacing is not positive.
Overlap tileOverlap(const std::vector<Operation>& ops, const Treatment& t, double dx, double dy);

// The bytes that filtering a grid of rows x cols nodes takes at most: its
// values, the extended transform in double precision, and the masks and
// levels of the blank fill. Changes nothing; throws nothing.
std::size_t filterBytes(long rows, long cols, const Treatment& t);

// Half the memory the machine has available now (MemAvailable of
// /proc/meminfo, else half its physical memory), in bytes. Changes nothing;
// throws nothing.
std::size_t defaultMemory();

// True when filtering the whole grid of the file `input` (its band `band`,
// as readGrid takes it) in one transform fits `memory` bytes (always for a
// DSAA file, which is read whole). Reads the file's header; changes
// nothing; throws nothing.
bool fitsWhole(const std::string& input, const Treatment& t, std::size_t memory, int band = 0);

// How filterFile does the grid of the file `input`: whole, or in `count`
// tiles of `rows` x `cols` nodes inside (fewer at the grid's north and east
// edges), each read with `overlap` nodes around it.
struct TileLayout {
  bool whole = true;
  long gridRows = 0, gridCols = 0;  // the grid's size, when tiled
  long rows = 0, cols = 0;
  long count = 0;
  Overlap overlap;
};

// The layout filterFile takes for `memory` bytes. Reads the file's header;
// changes nothing. Throws Error (InvalidArgument) as filterFile does when no
// tile fits or a geographic grid would need tiles, ReadFailed.
TileLayout tileLayout(const std::string& input, const std::vector<Operation>& ops, const Treatment& t,
                      std::size_t memory, int band = 0);

// Filters the grid file `input` into `output` in `format` (as outputFormat
// gives it) with the operations in order, using at most about `memory`
// bytes: the whole grid in one transform when that fits, else overlapping
// tiles (with tileOverlap's overlap) read and written a window at a time,
// the output staged and put in place whole, described as the input (units,
// names, history with `history` put first when it is not empty); of band
// `band` of the input, as readGrid takes it. While
// tiles are done GDAL's block cache, which the process shares, is held to a
// sixteenth of `memory`. Throws Error: InvalidArgument when `memory` cannot
// hold one tile with its overlap or the grid is geographic (whose lengths
// are measured at the middle latitude of the whole), ReadFailed and
// WriteFailed naming the file, and filterGrid's errors named with the
// input. Changes nothing but the output, and that only on success.
void filterFile(const std::string& input, const std::string& output, const std::string& format,
                const std::vector<Operation>& ops, const Treatment& t, std::size_t memory,
                const ProgressCallback& progress = {}, const std::string& history = {}, int band = 0);

}  // namespace brackwen
