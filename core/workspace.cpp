#include "core/workspace.h"

#include <fftw3.h>
#include <sched.h>
#include <sys/mman.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

namespace brackwen {

namespace {

// Below this many nodes per thread, starting one costs more than it saves
// (on a busy machine a thread may take a millisecond to start).
constexpr long kNodesPerThread = 256 * 256;
// The columns of a strip: whole cache lines of complex elements, few enough
// that a strip of several thousand rows stays in a core's cache.
constexpr long kStripColumns = 16;
// Large arrays are aligned to, and asked to be backed by, huge pages: far
// fewer page faults on the first touch and less work to unmap them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kAlignment = 64;

std::mutex& planning() {  // FFTW's planner is not thread-safe
  static std::mutex m;
  return m;
}

double* allocate(std::size_t bytes) {
  const bool huge = bytes >= 4 * kHugePage;
  const std::size_t align = huge ? kHugePage : kAlignment;
  const std::size_t size = (bytes + align - 1) / align * align;
  void* p = std::aligned_alloc(align, size);
  if (p && huge) madvise(p, size, MADV_HUGEPAGE);
  return static_cast<double*>(p);
}

fftw_plan asPlan(void* p) { return static_cast<fftw_plan>(p); }

// The plans' shapes: a count of transforms and the alignment of the first
// (FFTW runs a plan on new arrays of the alignment it was made for).
class Shapes {
 public:
  // The index of the shape, and whether it is new.
  std::pair<std::size_t, bool> find(long count, double* first) {
    const std::pair<long, int> shape{count, fftw_alignment_of(first)};
    const auto at = std::find(shapes_.begin(), shapes_.end(), shape);
    if (at != shapes_.end()) return {static_cast<std::size_t>(at - shapes_.begin()), false};
    shapes_.push_back(shape);
    return {shapes_.size() - 1, true};
  }

 private:
  std::vector<std::pair<long, int>> shapes_;
};

}  // namespace

void releasePages(void* data, std::size_t bytes) {
  // The whole pages inside the block, found by offsets from its start.
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t misalign = reinterpret_cast<std::uintptr_t>(data) % page;
  const std::size_t skip = misalign ? page - misalign : 0;
  if (bytes <= skip) return;
  const std::size_t whole = (bytes - skip) / page * page;
  if (whole > 0) madvise(static_cast<char*>(data) + skip, whole, MADV_DONTNEED);
}

int workerThreads() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

int threadsFor(int asked) { return asked > 0 ? asked : workerThreads(); }

int threadsForNodes(long nodes, int threads) {
  return static_cast<int>(std::clamp<long>(nodes / kNodesPerThread, 1, std::max(1, threads)));
}

namespace {

// At most a block of rows and a strip of columns for each thread.
int transformThreads(long rows, long cols, int threads) {
  const long strips = (cols / 2 + kStripColumns) / kStripColumns;
  return static_cast<int>(std::min<long>({threadsForNodes(rows * cols, threads), rows, strips}));
}

}  // namespace

Workspace::Workspace(long rows, long cols, int threads)
    : rows_(rows),
      cols_(cols),
      stride_(2 * (cols / 2 + 1)),
      threads_(transformThreads(rows, cols, threads)),
      pool_(threads_) {
  data_ = allocate(bytes());
  if (!data_)
    throw Error(ErrorCode::NoMemory, "not enough memory for the transform of " + std::to_string(rows) + " by " +
                                         std::to_string(cols) + " nodes (" + std::to_string(bytes() >> 20) + " MiB)");
  // Each thread's block of rows as equal as they divide; a block one row
  // longer than the others runs that row on its own, so the rows need the
  // plans of two counts at most, one of them a single row (cheap to plan).
  const long perThread = rows_ / threads_, longer = rows_ % threads_;
  for (long k = 0, r = 0; k < threads_; ++k) {
    rowsOf_.push_back(rowBlocks_.size());
    rowBlocks_.push_back({r, perThread, 0});
    r += perThread;
    if (k < longer) rowBlocks_.push_back({r++, 1, 0});
  }
  rowsOf_.push_back(rowBlocks_.size());
  for (long c = 0; c < halfCols(); c += kStripColumns)
    strips_.push_back({c, std::min(kStripColumns, halfCols() - c), 0});
  for (long k = 0; k <= threads_; ++k) stripsOf_.push_back(strips_.size() * static_cast<std::size_t>(k) / threads_);
  // FFTW_ESTIMATE plans without touching the array, so the caller may fill
  // it meanwhile.
  try {
    planner_ = std::thread([this] { plan(); });
  } catch (const std::system_error&) {
    plan();
  }
}

void Workspace::plan() {
  std::lock_guard lock(planning());
  try {
    Shapes rowShapes, columnShapes;
    for (Part& block : rowBlocks_) {
      const auto [shape, fresh] = rowShapes.find(block.count, row(block.first));
      block.shape = shape;
      if (fresh) planRows(shape, block, true);
    }
    for (Part& strip : strips_) {
      const auto [shape, fresh] =
          columnShapes.find(strip.count, reinterpret_cast<double*>(spectrumRow(0) + strip.first));
      strip.shape = shape;
      if (fresh) planColumns(shape, strip);
    }
  } catch (...) {
    forwardPlanned_.set_exception(std::current_exception());
    return;
  }
  // The transform may start; the rows back are planned while it runs.
  forwardPlanned_.set_value();
  try {
    for (std::size_t shape = 0; shape < rowsForward_.size(); ++shape)
      for (const Part& block : rowBlocks_)
        if (block.shape == shape) {
          planRows(shape, block, false);
          break;
        }
  } catch (...) {
    inverseFailed_ = std::current_exception();
  }
}

void Workspace::ready(bool inverse) {
  forwardReady_.get();
  if (inverse) {
    if (planner_.joinable()) planner_.join();
    if (inverseFailed_) std::rethrow_exception(inverseFailed_);
  }
  std::vector<const std::vector<void*>*> needed = {&rowsForward_, &columnsForward_, &columnsInverse_};
  if (inverse) needed.push_back(&rowsInverse_);
  for (const auto* plans : needed)
    if (std::find(plans->begin(), plans->end(), nullptr) != plans->end())
      throw Error(ErrorCode::ComputeFailed,
                  "the transform of " + std::to_string(rows_) + " by " + std::to_string(cols_) + " cannot be planned");
}

void Workspace::planRows(std::size_t shape, const Part& part, bool forward) {
  const int n = static_cast<int>(cols_), count = static_cast<int>(part.count);
  const int hc = static_cast<int>(halfCols()), stride = static_cast<int>(stride_);
  double* real = row(part.first);
  auto* complex = reinterpret_cast<fftw_complex*>(real);
  std::vector<void*>& plans = forward ? rowsForward_ : rowsInverse_;
  plans.resize(shape + 1);
  plans[shape] =
      forward ? fftw_plan_many_dft_r2c(1, &n, count, real, nullptr, 1, stride, complex, nullptr, 1, hc, FFTW_ESTIMATE)
              : fftw_plan_many_dft_c2r(1, &n, count, complex, nullptr, 1, hc, real, nullptr, 1, stride, FFTW_ESTIMATE);
}

void Workspace::planColumns(std::size_t shape, const Part& part) {
  const int n = static_cast<int>(rows_), count = static_cast<int>(part.count), hc = static_cast<int>(halfCols());
  auto* first = reinterpret_cast<fftw_complex*>(spectrumRow(0) + part.first);
  columnsForward_.resize(shape + 1);
  columnsInverse_.resize(shape + 1);
  columnsForward_[shape] =
      fftw_plan_many_dft(1, &n, count, first, nullptr, hc, 1, first, nullptr, hc, 1, FFTW_FORWARD, FFTW_ESTIMATE);
  columnsInverse_[shape] =
      fftw_plan_many_dft(1, &n, count, first, nullptr, hc, 1, first, nullptr, hc, 1, FFTW_BACKWARD, FFTW_ESTIMATE);
}

void Workspace::destroy() {
  for (auto* plans : {&rowsForward_, &columnsForward_, &columnsInverse_, &rowsInverse_}) {
    for (void* p : *plans)
      if (p) fftw_destroy_plan(asPlan(p));
    plans->clear();
  }
  std::free(data_);
  data_ = nullptr;
}

Workspace::~Workspace() {
  if (planner_.joinable()) planner_.join();
  std::lock_guard lock(planning());
  destroy();
}

void Workspace::rows(bool forward) {
  pool_.run(threads_, [this, forward](long k) {
    for (std::size_t b = rowsOf_[k]; b < rowsOf_[k + 1]; ++b) {
      const Part& block = rowBlocks_[b];
      double* real = row(block.first);
      auto* complex = reinterpret_cast<fftw_complex*>(real);
      if (forward)
        fftw_execute_dft_r2c(asPlan(rowsForward_[block.shape]), real, complex);
      else
        fftw_execute_dft_c2r(asPlan(rowsInverse_[block.shape]), complex, real);
    }
  });
}

void Workspace::columns(const std::vector<void*>& plans) {
  pool_.run(threads_, [this, &plans](long k) {
    for (std::size_t s = stripsOf_[k]; s < stripsOf_[k + 1]; ++s) {
      auto* first = reinterpret_cast<fftw_complex*>(spectrumRow(0) + strips_[s].first);
      fftw_execute_dft(asPlan(plans[strips_[s].shape]), first, first);
    }
  });
}

void Workspace::forward() {
  ready(false);
  rows(true);
  columns(columnsForward_);
}

void Workspace::inverse() {
  ready(true);
  columns(columnsInverse_);
  rows(false);
}

void Workspace::filter(const std::function<void(long c0, long c1)>& multiply) {
  ready(false);
  rows(true);
  pool_.run(threads_, [this, &multiply](long k) {
    for (std::size_t s = stripsOf_[k]; s < stripsOf_[k + 1]; ++s) {
      const Part& strip = strips_[s];
      auto* first = reinterpret_cast<fftw_complex*>(spectrumRow(0) + strip.first);
      fftw_execute_dft(asPlan(columnsForward_[strip.shape]), first, first);
      multiply(strip.first, strip.first + strip.count);
      fftw_execute_dft(asPlan(columnsInverse_[strip.shape]), first, first);
    }
  });
  ready(true);
  rows(false);
}

}  // namespace brackwen
