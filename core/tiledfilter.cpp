// filterFile: the whole grid in one transform when it fits the memory
// given, else overlapping tiles read and written a window at a time.
#include <gdal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "brackwen/io.h"
#include "brackwen/tiles.h"
#include "core/dsaa.h"
#include "core/formats.h"
#include "core/gdalio.h"
#include "core/staged.h"
#include "core/tilesink.h"

namespace brackwen {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kReserve = 64 * kMiB;  // the program, its libraries, its threads' stacks
constexpr long kBlock = 256;                 // the blocks of the tiled output, which tiles keep to
constexpr long kSmallBlock = 16;             // tiles' sizes when blocks of 256 do not fit

// GDAL's block cache (shared by the process) held to a share of the memory
// while the job runs, and given back after.
class CacheLimit {
 public:
  explicit CacheLimit(std::size_t memory) : before_(GDALGetCacheMax64()) {
    const auto share = static_cast<GIntBig>(std::clamp(memory / 16, 4 * kMiB, 256 * kMiB));
    if (share < before_) GDALSetCacheMax64(share);
  }
  ~CacheLimit() { GDALSetCacheMax64(before_); }
  CacheLimit(const CacheLimit&) = delete;
  CacheLimit& operator=(const CacheLimit&) = delete;
  std::size_t bytes() const { return static_cast<std::size_t>(GDALGetCacheMax64()); }

 private:
  GIntBig before_;
};

std::string mib(std::size_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB"; }

// The inside of a tile, in nodes, and what one tile takes.
struct TilePlan {
  long rows, cols;
  std::size_t bytes;
};

// The number of tiles of `inside` nodes along an axis of n nodes.
long count(long n, long inside) { return (n + inside - 1) / inside; }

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
        const double cost = static_cast<double>(count(h.rows, rows) * count(h.cols, cols)) * static_cast<double>(bytes);
        if (!best || cost < bestCost) best = TilePlan{rows, cols, bytes}, bestCost = cost;
      }
    if (best) return best;
  }
  return std::nullopt;
}

// The grid of the file without its values, or none when only the DSAA
// reader of io.h takes it.
std::optional<Grid> probe(const std::string& input) {
  try {
    return GridReader(input).header();
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Error e told with the input's name in front.
[[noreturn]] void rethrowFor(const std::string& input, const Error& e) {
  throw Error(e.code(), input + ": " + e.what());
}

void filterWhole(const std::string& input, const std::string& output, const std::string& format,
                 const std::vector<Operation>& ops, const Treatment& t, const ProgressCallback& progress) {
  report(progress, 0, "reading");
  Grid g = readGrid(input);
  try {
    filterGrid(g, ops, t, progress);
  } catch (const Error& e) {
    rethrowFor(input, e);
  }
  report(progress, 0.9, "writing");
  writeGrid(g, output, format);
}

// The tiled GeoTIFF at `from` rewritten as DSAA at `to`, a row at a time.
void tiffToDsaa(const std::string& from, const std::string& to, const Grid& header, float lo, float hi) {
  if (lo > hi) lo = hi = 0;
  GridReader in(from);
  DsaaWriter out(to, header, lo, hi);
  Grid row = in.header();
  row.rows = 1;
  for (int r = 0; r < header.rows; ++r) {
    in.read(r, 0, row);
    out.row(row.z.data());
  }
  out.finish();
}

void filterTiles(GridReader& in, const TilePlan& plan, const Overlap& o, const std::string& output,
                 const std::string& format, const std::vector<Operation>& ops, const Treatment& t,
                 const ProgressCallback& progress, const std::string& input) {
  const Grid& h = in.header();
  StagedOutput out(output);
  // Other formats are copied from a tiled GeoTIFF beside the output, never put in place.
  std::optional<StagedOutput> scratch;
  if (format != "GTiff") scratch.emplace(output + ".tif");
  TileSink sink(scratch ? scratch->path() : out.path(), h);
  const long tiles = count(h.rows, plan.rows) * count(h.cols, plan.cols);
  long done = 0;
  for (long r0 = 0; r0 < h.rows; r0 += plan.rows)
    for (long c0 = 0; c0 < h.cols; c0 += plan.cols) {
      const std::string stage = "tile " + std::to_string(done + 1) + " of " + std::to_string(tiles);
      const auto lo = std::max(0L, r0 - o.rows), hi = std::min<long>(h.rows, r0 + plan.rows + o.rows);
      const auto left = std::max(0L, c0 - o.cols), right = std::min<long>(h.cols, c0 + plan.cols + o.cols);
      Grid tile = h;
      tile.rows = static_cast<int>(hi - lo);
      tile.cols = static_cast<int>(right - left);
      report(progress, 0.9 * static_cast<double>(done) / static_cast<double>(tiles), stage.c_str());
      in.read(static_cast<int>(lo), static_cast<int>(left), tile);
      if (countBlanks(tile) < tile.size()) {
        const ProgressCallback part = [&](double f, const char*) {
          report(progress, 0.9 * (static_cast<double>(done) + f) / static_cast<double>(tiles), stage.c_str());
        };
        try {
          filterGrid(tile, ops, t, progress ? part : ProgressCallback{});
        } catch (const Error& e) {
          rethrowFor(input, e);
        }
      }
      sink.write(tile, static_cast<int>(lo), static_cast<int>(left), static_cast<int>(r0), static_cast<int>(c0),
                 static_cast<int>(std::min<long>(plan.rows, h.rows - r0)),
                 static_cast<int>(std::min<long>(plan.cols, h.cols - c0)));
      ++done;
    }
  sink.finish();
  if (sink.lo() > sink.hi()) throw Error(ErrorCode::ComputeFailed, input + ": every node of the grid is blank");
  report(progress, 0.9, "writing");
  if (format == "dsaa")
    tiffToDsaa(scratch->path(), out.path(), h, sink.lo(), sink.hi());
  else if (scratch)
    copyWithGdal(scratch->path(), out.path(), gdalDriverOf(format));
  out.commit();
}

}  // namespace

void filterFile(const std::string& input, const std::string& output, const std::string& format,
                const std::vector<Operation>& ops, const Treatment& t, std::size_t memory,
                const ProgressCallback& progress) {
  gdalRegister();
  const CacheLimit cache(memory);
  const std::size_t fixed = kReserve + cache.bytes();
  const std::optional<Grid> header = probe(input);
  std::size_t whole = fixed;
  if (header) {
    whole += filterBytes(header->rows, header->cols, t);
    std::error_code ec;
    if (looksLikeDsaa(input)) whole += std::filesystem::file_size(input, ec);  // its text is read whole
  }
  if (!header || whole <= memory) {
    filterWhole(input, output, format, ops, t, progress);
    return;
  }
  GridReader in(input);
  Overlap o;
  try {
    o = tileOverlap(ops, t, header->dx, header->dy);
  } catch (const Error& e) {
    rethrowFor(input, e);
  }
  const std::size_t budget = memory > fixed ? memory - fixed : 0;
  const std::optional<TilePlan> plan = planTiles(*header, o, t, budget);
  if (!plan) {
    const std::size_t least = fixed + filterBytes(std::min<long>(header->rows, kSmallBlock + 2 * o.rows),
                                                  std::min<long>(header->cols, kSmallBlock + 2 * o.cols), t);
    throw Error(ErrorCode::InvalidArgument,
                input + ": " + mib(memory) + " of memory cannot hold one tile with its overlap of " +
                    std::to_string(o.rows) + " rows and " + std::to_string(o.cols) + " columns (at least " +
                    mib(least) + "); allow more memory or filter shorter wavelengths");
  }
  filterTiles(in, *plan, o, output, format, ops, t, progress, input);
}

}  // namespace brackwen
