// The tiles of filterFile, done in GDAL's module: each tile read as a
// window with its overlap, filtered, its inside written into a tiled
// GeoTIFF that is then the output or is copied into the output's format.
#include <gdal.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/dsaa.h"
#include "core/formats.h"
#include "core/gdalio.h"
#include "core/gdalwindows.h"
#include "core/staged.h"
#include "core/tilesink.h"
#include "core/tiling.h"

namespace brackwen {

namespace {

// GDAL's block cache (shared by the process) held to a share of the memory
// while the job runs, and given back after.
class CacheLimit {
 public:
  explicit CacheLimit(std::size_t memory) : before_(GDALGetCacheMax64()) {
    const auto share = static_cast<GIntBig>(tileCacheBytes(memory));
    if (share < before_) GDALSetCacheMax64(share);
  }
  ~CacheLimit() { GDALSetCacheMax64(before_); }
  CacheLimit(const CacheLimit&) = delete;
  CacheLimit& operator=(const CacheLimit&) = delete;

 private:
  GIntBig before_;
};

// The tiled GeoTIFF at `from` rewritten as DSAA at `to`, a row at a time.
void tiffToDsaa(const std::string& from, const std::string& to, const Grid& header, float lo, float hi) {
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

}  // namespace

void filterTilesWithGdal(const TileJob& job, const ProgressCallback& progress) {
  gdalRegister();
  const CacheLimit cache(job.memory);
  GridReader in(job.input, job.band);
  const Grid& h = in.header();
  Grid described = h;  // the output's description
  addHistoryLine(described, job.history);
  const Overlap& o = job.overlap;
  StagedOutput out(job.output);
  // Other formats are copied from a tiled GeoTIFF beside the output, never put in place.
  std::optional<StagedOutput> scratch;
  if (job.format != "GTiff") scratch.emplace(job.output + ".tif");
  try {
    TileSink sink(scratch ? scratch->path() : out.path(), described);
    const long tiles = tileCount(h.rows, job.rows) * tileCount(h.cols, job.cols);
    long done = 0;
    for (long r0 = 0; r0 < h.rows; r0 += job.rows)
      for (long c0 = 0; c0 < h.cols; c0 += job.cols) {
        const std::string stage = "tile " + std::to_string(done + 1) + " of " + std::to_string(tiles);
        const auto lo = std::max(0L, r0 - o.rows), hi = std::min<long>(h.rows, r0 + job.rows + o.rows);
        const auto left = std::max(0L, c0 - o.cols), right = std::min<long>(h.cols, c0 + job.cols + o.cols);
        Grid tile = h;
        tile.rows = static_cast<int>(hi - lo);
        tile.cols = static_cast<int>(right - left);
        report(progress, 0.9 * static_cast<double>(done) / static_cast<double>(tiles), stage.c_str());
        in.read(static_cast<int>(lo), static_cast<int>(left), tile, job.treatment.threads);
        if (std::any_of(tile.z.begin(), tile.z.end(), [](float v) { return !std::isnan(v); })) {
          const ProgressCallback part = [&](double f, const char*) {
            report(progress, 0.9 * (static_cast<double>(done) + f) / static_cast<double>(tiles), stage.c_str());
          };
          try {
            filterGrid(tile, job.ops, job.treatment, progress ? part : ProgressCallback{});
          } catch (const Error& e) {
            rethrowFor(job.input, e);
          }
        }
        sink.write(tile, static_cast<int>(lo), static_cast<int>(left), static_cast<int>(r0), static_cast<int>(c0),
                   static_cast<int>(std::min<long>(job.rows, h.rows - r0)),
                   static_cast<int>(std::min<long>(job.cols, h.cols - c0)));
        ++done;
      }
    sink.finish();
    if (sink.lo() > sink.hi()) throw Error(ErrorCode::ComputeFailed, job.input + ": every node of the grid is blank");
    report(progress, 0.9, "writing");
    if (job.format == "dsaa")
      tiffToDsaa(scratch->path(), out.path(), h, sink.lo(), sink.hi());
    else if (scratch)
      copyWithGdal(scratch->path(), out.path(), gdalDriverOf(job.format), described, sink.lo(), sink.hi());
  } catch (const Error& e) {
    // The writers name the files they write, temporary ones: the user knows
    // them by the output's name.
    const std::string what = out.told(e.what());
    throw Error(e.code(), scratch ? scratch->told(what) : what);
  }
  out.commit();
}

}  // namespace brackwen
