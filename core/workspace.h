// The transform of the extended grid, in place, through FFTW in double
// precision: the rows x cols real values, then their spectrum of
// rows x (cols/2 + 1) complex elements, element (a, b) holding a cycles
// across the rows and b across the columns (a beyond rows/2 counts as
// negative). FFTW does not divide: forward then inverse multiplies the data
// by rows * cols.
//
// The 2-D transform runs as two passes of 1-D transforms, the rows and then
// the columns (the reverse going back), each pass split into blocks of rows
// or columns, one block per thread, with a plan of one thread for each
// block. FFTW's own threaded 2-D plans are several times slower at many
// lengths (4500, 3000, the inverse at 3072); these blocks run at the same
// rate at every length.
#pragma once
#include <complex>
#include <cstddef>
#include <vector>

#include "brackwen/error.h"

namespace brackwen {

// Hands the whole pages of [data, data + bytes) back to the system; they
// read as zeros until written again. Changes those bytes.
void releasePages(void* data, std::size_t bytes);

class Workspace {
 public:
  // On `threads` threads (fewer for a small transform). Throws Error
  // (NoMemory when the array does not fit, ComputeFailed when FFTW cannot
  // plan it). Allocates the array without touching it.
  Workspace(long rows, long cols, int threads);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  long rows() const { return rows_; }
  long cols() const { return cols_; }
  long halfCols() const { return cols_ / 2 + 1; }
  int threads() const { return threads_; }

  // Row r of the real values (cols entries).
  double* row(long r) { return data_ + static_cast<std::size_t>(r) * stride_; }
  // Row a of the spectrum (halfCols elements).
  std::complex<double>* spectrumRow(long a) {
    return reinterpret_cast<std::complex<double>*>(data_ + static_cast<std::size_t>(a) * stride_);
  }

  void forward();
  void inverse();

  // Hands the memory of rows `from` to the last back to the system; they
  // read as zeros until written again.
  void releaseRows(long from) {
    releasePages(row(from), static_cast<std::size_t>(rows_ - from) * stride_ * sizeof(double));
  }

  // Bytes of the array.
  std::size_t bytes() const { return static_cast<std::size_t>(rows_) * stride_ * sizeof(double); }

 private:
  void plan();
  void destroy();

  long rows_, cols_, stride_;
  int threads_;
  double* data_ = nullptr;
  // One plan per block: rows forward, columns forward, columns back, rows back.
  std::vector<void*> rowsForward_, columnsForward_, columnsInverse_, rowsInverse_;
};

// Runs task(k) for every k of 0..count, each on a thread of its own and
// task(0) on the calling thread; the tasks of threads that cannot be started
// (a limit on processes) run on the calling thread.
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
#include <system_error>
#include <thread>

template <class Task>
void brackwen::runEach(long count, const Task& task) {
  std::vector<std::thread> others;
  long started = 1;  // task 0 is the calling thread's
  try {
    for (; started < count; ++started) others.emplace_back([&task, started] { task(started); });
  } catch (const std::system_error&) {
    // Go on with the threads there are.
  }
  struct Joiner {
    std::vector<std::thread>& threads;
    ~Joiner() {
      for (std::thread& t : threads) t.join();
    }
  } joiner{others};
  for (long k = started; k < count; ++k) task(k);  // the tasks no thread took
  if (count > 0) task(0);
}

template <class Body>
void brackwen::parallelRows(long n, int threads, const Body& body) {
  const long parts = std::min<long>(threads, std::max(1L, n / 16));
  if (parts <= 1) {
    body(0L, n);
    return;
  }
  runEach(parts, [&](long k) { body(n * k / parts, n * (k + 1) / parts); });
}
