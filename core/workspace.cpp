#include "core/workspace.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>

#include "brackwen/grid.h"

namespace brackwen {

namespace {
constexpr int kMostThreads = 8;

std::mutex& planning() {  // FFTW's planner is not thread-safe
  static std::mutex m;
  return m;
}
}  // namespace

int workerThreads() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads); }

Workspace::Workspace(long rows, long cols) : rows_(rows), cols_(cols), stride_(2 * (cols / 2 + 1)) {
  data_ = static_cast<double*>(fftw_malloc(bytes()));
  if (!data_)
    throw Error(ErrorCode::NoMemory, "not enough memory for the transform of " + std::to_string(rows) + " by " +
                                         std::to_string(cols) + " nodes (" + std::to_string(bytes() >> 20) + " MiB)");
  std::lock_guard lock(planning());
  static const bool threads = [] {
    fftw_init_threads();
    return true;
  }();
  (void)threads;
  // Small transforms run on one thread: starting more would cost more.
  fftw_plan_with_nthreads(rows * cols >= 256 * 256 ? workerThreads() : 1);
  auto* spectrum = reinterpret_cast<fftw_complex*>(data_);
  forwardPlan_ = fftw_plan_dft_r2c_2d(static_cast<int>(rows), static_cast<int>(cols), data_, spectrum, FFTW_ESTIMATE);
  inversePlan_ = fftw_plan_dft_c2r_2d(static_cast<int>(rows), static_cast<int>(cols), spectrum, data_, FFTW_ESTIMATE);
  if (!forwardPlan_ || !inversePlan_) {
    if (forwardPlan_) fftw_destroy_plan(static_cast<fftw_plan>(forwardPlan_));
    if (inversePlan_) fftw_destroy_plan(static_cast<fftw_plan>(inversePlan_));
    fftw_free(data_);
    throw Error(ErrorCode::ComputeFailed,
                "the transform of " + std::to_string(rows) + " by " + std::to_string(cols) + " cannot be planned");
  }
}

Workspace::~Workspace() {
  std::lock_guard lock(planning());
  fftw_destroy_plan(static_cast<fftw_plan>(forwardPlan_));
  fftw_destroy_plan(static_cast<fftw_plan>(inversePlan_));
  fftw_free(data_);
}

void Workspace::forward() { fftw_execute(static_cast<fftw_plan>(forwardPlan_)); }
void Workspace::inverse() { fftw_execute(static_cast<fftw_plan>(inversePlan_)); }

}  // namespace brackwen
