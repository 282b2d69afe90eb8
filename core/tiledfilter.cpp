// filterFile: the whole grid in one transform when it fits the memory
// given, else overlapping tiles (done by GDAL's module, gdaltiles.cpp).
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "brackwen/io.h"
#include "brackwen/tiles.h"
#include "core/dsaa.h"
#include "core/gdalmodule.h"
#include "core/tiling.h"

namespace brackwen {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kReserve = 64 * kMiB;  // the program, its libraries, its threads' stacks
constexpr long kBlock = 256;                 // the blocks of the tiled output, which tiles keep to
constexpr long kSmallBlock = 16;             // tiles' sizes when blocks of 256 do not fit

std::string mib(std::size_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB"; }

// The inside of a tile, in nodes.
struct TilePlan {
  long rows, cols;
};

// The sizes of the inside along an axis of n nodes: multiples of `step`,
// and the whole axis.
std::vector<long> sizes(long n, long step) {
  std::vector<long> s{n};
  for (long k = step; k < n; k += step) s.push_back(k);
  return s;
}

// The tiles that fit `budget` with the least work (tiles times the size of
// each), or none.
std::optional<TilePlan> planTiles(const Grid& h, const Overlap& o, const Treatment& t, std::size_t budget) {
  for (const long step : {kBlock, kSmallBlock}) {
    std::optional<TilePlan> best;
    double bestCost = 0;
    for (const long rows : sizes(h.rows, step))
      for (const long cols : sizes(h.cols, step)) {
        const std::size_t bytes =
            filterBytes(std::min<long>(h.rows, rows + 2 * o.rows), std::min<long>(h.cols, cols + 2 * o.cols), t);
        if (bytes > budget) continue;
        const double cost =
            static_cast<double>(tileCount(h.rows, rows) * tileCount(h.cols, cols)) * static_cast<double>(bytes);
        if (!best || cost < bestCost) best = TilePlan{rows, cols}, bestCost = cost;
      }
    if (best) return best;
  }
  return std::nullopt;
}

// The grid of the file without its values, or none when only the DSAA
// reader of io.h takes it.
std::optional<Grid> probe(const std::string& input, int band) {
  std::error_code ec;
  if (looksLikeDsaa(input) || !std::filesystem::is_regular_file(input, ec)) return std::nullopt;  // a pipe: read once
  try {
    return gdal(ErrorCode::ReadFailed).header(input, band);
  } catch (const Error&) {
    return std::nullopt;
  }
}

void filterWhole(const std::string& input, const std::string& output, const std::string& format,
                 const std::vector<Operation>& ops, const Treatment& t, const ProgressCallback& progress,
                 const std::string& history, int band) {
  report(progress, 0, "reading");
  Grid g = readGrid(input, band, t.threads);
  try {
    filterGrid(g, ops, t, progress);
  } catch (const Error& e) {
    rethrowFor(input, e);
  }
  report(progress, 0.9, "writing");
  addHistoryLine(g, history);
  writeGrid(g, output, format);
}

}  // namespace

void addHistoryLine(Grid& g, const std::string& line) {
  if (!line.empty()) g.history = g.history.empty() ? line : line + "\n" + g.history;
}

long tileCount(long n, long inside) { return (n + inside - 1) / inside; }

void rethrowFor(const std::string& input, const Error& e) { throw Error(e.code(), input + ": " + e.what()); }

std::size_t tileCacheBytes(std::size_t memory) { return std::clamp(memory / 16, 4 * kMiB, 256 * kMiB); }

bool fitsWhole(const std::string& input, const Treatment& t, std::size_t memory, int band) {
  const std::optional<Grid> header = probe(input, band);
  if (!header) return true;  // DSAA files are read whole
  // The values may pass GDAL's block cache once more as they are written.
  const std::size_t values = 4 * header->size();
  return kReserve + values + filterBytes(header->rows, header->cols, t) <= memory;
}

TileLayout tileLayout(const std::string& input, const std::vector<Operation>& ops, const Treatment& t,
                      std::size_t memory, int band) {
  if (fitsWhole(input, t, memory, band)) return {};
  const Grid header = gdal(ErrorCode::ReadFailed).header(input, band);
  if (header.crs == CrsKind::Geographic && t.mapUnits)
    throw Error(ErrorCode::InvalidArgument, input + ": " + mib(memory) +
                                                " of memory cannot hold the transform of this geographic grid, whose "
                                                "lengths are measured at the middle latitude of the whole; allow more "
                                                "memory");
  Overlap o;
  try {
    o = tileOverlap(ops, t, header.dx, header.dy);
  } catch (const Error& e) {
    rethrowFor(input, e);
  }
  const std::size_t fixed = kReserve + tileCacheBytes(memory);
  const std::optional<TilePlan> plan = planTiles(header, o, t, memory > fixed ? memory - fixed : 0);
  if (!plan) {
    const std::size_t least = fixed + filterBytes(std::min<long>(header.rows, kSmallBlock + 2 * o.rows),
                                                  std::min<long>(header.cols, kSmallBlock + 2 * o.cols), t);
    throw Error(ErrorCode::InvalidArgument,
                input + ": " + mib(memory) + " of memory cannot hold one tile with its overlap of " +
                    std::to_string(o.rows) + " rows and " + std::to_string(o.cols) + " columns (at least " +
                    mib(least) + "); allow more memory or filter shorter wavelengths");
  }
  return {false,      header.rows, header.cols,
          plan->rows, plan->cols,  tileCount(header.rows, plan->rows) * tileCount(header.cols, plan->cols),
          o};
}

void filterFile(const std::string& input, const std::string& output, const std::string& format,
                const std::vector<Operation>& ops, const Treatment& t, std::size_t memory,
                const ProgressCallback& progress, const std::string& history, int band) {
  const TileLayout layout = tileLayout(input, ops, t, memory, band);
  if (layout.whole) {
    filterWhole(input, output, format, ops, t, progress, history, band);
    return;
  }
  gdal(ErrorCode::ReadFailed)
      .tiles({input, output, format, ops, t, memory, layout.rows, layout.cols, layout.overlap, history, band},
             progress);
}

}  // namespace brackwen
