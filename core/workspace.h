// The transform of the extended grid, in place, through FFTW in double
// precision: the rows x cols real values, then their spectrum of
// rows x (cols/2 + 1) complex elements, element (a, b) holding a cycles
// across the rows and b across the columns (a beyond rows/2 counts as
// negative). FFTW does not divide: forward then inverse multiplies the data
// by rows * cols.
//
// The 2-D transform runs as two passes of 1-D transforms, the rows and then
// the columns (the reverse going back). The rows are split into a block per
// thread; the columns into narrow strips, a run of strips per thread.
// Each block or strip runs a plan of one thread made for its count of
// transforms, planned once for all the blocks or strips of that count and
// run on each through FFTW's new-array execute. FFTW's own threaded 2-D
// plans are several times slower at many lengths (4500, 3000, the inverse at
// 3072); these run at the same rate at every length. A strip is narrow
// enough to stay in cache from its forward transform to its inverse, so a
// filter does the column passes and its factors in one pass over memory.
#pragma once
#include <complex>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "brackwen/error.h"
#include "core/threadpool.h"

namespace brackwen {

// Hands the whole pages of [data, data + bytes) back to the system; they
// read as zeros until written again. Changes those bytes.
void releasePages(void* data, std::size_t bytes);

class Workspace {
 public:
  // On `threads` threads (fewer for a small transform). Throws Error
  // (NoMemory) when the array does not fit. Allocates the array without
  // touching it and starts planning the transform on a thread of its own,
  // while the caller fills the array.
  Workspace(long rows, long cols, int threads);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  long rows() const { return rows_; }
  long cols() const { return cols_; }
  long halfCols() const { return cols_ / 2 + 1; }
  int threads() const { return threads_; }
  // The threads of the transform, for the passes over the array around it.
  ThreadPool& pool() { return pool_; }

  // Row r of the real values (cols entries).
  double* row(long r) { return data_ + static_cast<std::size_t>(r) * stride_; }
  // Row a of the spectrum (halfCols elements).
  std::complex<double>* spectrumRow(long a) {
    return reinterpret_cast<std::complex<double>*>(data_ + static_cast<std::size_t>(a) * stride_);
  }

  // Each throws Error (ComputeFailed) when FFTW could not plan the
  // transform; changes the array.
  void forward();
  void inverse();

  // forward(), multiply(0, halfCols()), inverse(), to the same bits, with
  // the column transforms and the multiplication done strip by strip while
  // the strip is in cache. multiply(c0, c1) multiplies the spectrum's
  // columns c0..c1 of every row; it runs on several threads at once, on
  // columns that do not overlap. Changes the array.
  void filter(const std::function<void(long c0, long c1)>& multiply);

  // Hands the memory of rows `from` to the last back to the system; they
  // read as zeros until written again.
  void releaseRows(long from) {
    releasePages(row(from), static_cast<std::size_t>(rows_ - from) * stride_ * sizeof(double));
  }

  // Bytes of the array.
  std::size_t bytes() const { return static_cast<std::size_t>(rows_) * stride_ * sizeof(double); }

 private:
  // Transforms first..first + count of a pass, run by the plan of `shape`.
  struct Part {
    long first, count;
    std::size_t shape;
  };

  void plan();
  // Waits for the plans of the transform forward and of the columns back
  // (and of the rows back with `inverse`); throws Error (ComputeFailed)
  // when one could not be made.
  void ready(bool inverse);
  void planRows(std::size_t shape, const Part& part, bool forward);
  void planColumns(std::size_t shape, const Part& part);
  void destroy();
  void rows(bool forward);
  void columns(const std::vector<void*>& plans);

  long rows_, cols_, stride_;
  int threads_;
  ThreadPool pool_;
  double* data_ = nullptr;
  // The blocks of rows and the strips of columns, thread k taking blocks
  // rowsOf_[k]..rowsOf_[k + 1] and strips stripsOf_[k]..stripsOf_[k + 1].
  std::vector<Part> rowBlocks_, strips_;
  std::vector<std::size_t> rowsOf_, stripsOf_;
  // The plans by shape: rows forward and back, columns forward and back.
  std::vector<void*> rowsForward_, rowsInverse_, columnsForward_, columnsInverse_;
  // Making the plans: those forward and of the columns first, then those of
  // the rows back.
  std::thread planner_;
  std::promise<void> forwardPlanned_;
  std::shared_future<void> forwardReady_ = forwardPlanned_.get_future().share();
  std::exception_ptr inverseFailed_;
};

// Runs task(k) for every k of 0..count on threads started for them, as
// ThreadPool::run runs its tasks (those of threads that cannot be started,
// a limit on processes, run on the others).
template <class Task>
void runEach(long count, const Task& task);

// Runs body(begin, end) over parts of 0..n on up to `threads` threads, as
// runEach runs its tasks.
template <class Body>
void parallelRows(long n, int threads, const Body& body);

// The threads this process may run on (its processor affinity), at least 1.
int workerThreads();

// The threads to use: `asked` when above 0, else workerThreads().
int threadsFor(int asked);

// The threads worth starting for a transform of `nodes` nodes: at most
// `threads`, fewer when each would have too little to do.
int threadsForNodes(long nodes, int threads);

}  // namespace brackwen

#include <algorithm>
#include <limits>

template <class Task>
void brackwen::runEach(long count, const Task& task) {
  if (count <= 1) {
    if (count == 1) task(0);
    return;
  }
  ThreadPool pool(static_cast<int>(std::min<long>(count, std::numeric_limits<int>::max())));
  pool.run(count, task);
}

template <class Body>
void brackwen::parallelRows(long n, int threads, const Body& body) {
  const long parts = rowParts(n, threads);
  if (parts <= 1) {
    body(0L, n);
    return;
  }
  runEach(parts, [&](long k) { body(n * k / parts, n * (k + 1) / parts); });
}
