#include "core/workspace.h"

#include <fftw3.h>
#include <sched.h>
#include <sys/mman.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace brackwen {

namespace {

// Below this many nodes per thread, starting one costs more than it saves
// (on a busy machine a thread may take a millisecond to start).
constexpr long kNodesPerThread = 256 * 256;
// Column blocks start on whole cache lines of complex elements.
constexpr long kColumnStep = 8;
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

// Runs the plans of the blocks at once.
void execute(const std::vector<void*>& plans) {
  runEach(static_cast<long>(plans.size()), [&plans](long k) { fftw_execute(static_cast<fftw_plan>(plans[k])); });
}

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

Workspace::Workspace(long rows, long cols, int threads)
    : rows_(rows), cols_(cols), stride_(2 * (cols / 2 + 1)), threads_(threadsForNodes(rows * cols, threads)) {
  threads_ = static_cast<int>(std::min<long>({threads_, rows, (halfCols() + kColumnStep - 1) / kColumnStep}));
  data_ = allocate(bytes());
  if (!data_)
    throw Error(ErrorCode::NoMemory, "not enough memory for the transform of " + std::to_string(rows) + " by " +
                                         std::to_string(cols) + " nodes (" + std::to_string(bytes() >> 20) + " MiB)");
  plan();
}

void Workspace::plan() {
  std::lock_guard lock(planning());
  const int n1 = static_cast<int>(rows_), n2 = static_cast<int>(cols_);
  const int hc = static_cast<int>(halfCols()), stride = static_cast<int>(stride_);
  auto* spectrum = reinterpret_cast<fftw_complex*>(data_);
  for (long k = 0; k < threads_; ++k) {
    const long r0 = rows_ * k / threads_, r1 = rows_ * (k + 1) / threads_;
    const int nr = static_cast<int>(r1 - r0);
    double* real = row(r0);
    auto* complex = reinterpret_cast<fftw_complex*>(real);
    rowsForward_.push_back(
        fftw_plan_many_dft_r2c(1, &n2, nr, real, nullptr, 1, stride, complex, nullptr, 1, hc, FFTW_ESTIMATE));
    rowsInverse_.push_back(
        fftw_plan_many_dft_c2r(1, &n2, nr, complex, nullptr, 1, hc, real, nullptr, 1, stride, FFTW_ESTIMATE));

    const auto column = [&](long j) {
      return std::min<long>(halfCols(), (halfCols() * j / threads_ + kColumnStep - 1) / kColumnStep * kColumnStep);
    };
    const long c0 = column(k), c1 = k + 1 == threads_ ? halfCols() : column(k + 1);
    const int nc = static_cast<int>(c1 - c0);
    fftw_complex* first = spectrum + c0;
    if (nc <= 0) continue;
    columnsForward_.push_back(
        fftw_plan_many_dft(1, &n1, nc, first, nullptr, hc, 1, first, nullptr, hc, 1, FFTW_FORWARD, FFTW_ESTIMATE));
    columnsInverse_.push_back(
        fftw_plan_many_dft(1, &n1, nc, first, nullptr, hc, 1, first, nullptr, hc, 1, FFTW_BACKWARD, FFTW_ESTIMATE));
  }
  for (const auto* plans : {&rowsForward_, &columnsForward_, &columnsInverse_, &rowsInverse_})
    if (std::find(plans->begin(), plans->end(), nullptr) != plans->end()) {
      destroy();
      throw Error(ErrorCode::ComputeFailed,
                  "the transform of " + std::to_string(rows_) + " by " + std::to_string(cols_) + " cannot be planned");
    }
}

void Workspace::destroy() {
  for (auto* plans : {&rowsForward_, &columnsForward_, &columnsInverse_, &rowsInverse_}) {
    for (void* p : *plans)
      if (p) fftw_destroy_plan(static_cast<fftw_plan>(p));
    plans->clear();
  }
  std::free(data_);
  data_ = nullptr;
}

Workspace::~Workspace() {
  std::lock_guard lock(planning());
  destroy();
}

void Workspace::forward() {
  execute(rowsForward_);
  execute(columnsForward_);
}

void Workspace::inverse() {
  execute(columnsInverse_);
  execute(rowsInverse_);
}

}  // namespace brackwen
