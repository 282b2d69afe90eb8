// The transform of the extended grid, in place, through FFTW in double
// precision: the rows x cols real values, then their spectrum of
// rows x (cols/2 + 1) complex elements, element (a, b) holding a cycles
// across the rows and b across the columns (a beyond rows/2 counts as
// negative). FFTW does not divide: forward then inverse multiplies the data
// by rows * cols.
#pragma once
#include <complex>
#include <cstddef>
#include "brackwen/error.h"

namespace brackwen {

class Workspace {
 public:
  Workspace(long rows, long cols);  // throws Error when memory runs out
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  long rows() const { return rows_; }
  long cols() const { return cols_; }
  long halfCols() const { return cols_ / 2 + 1; }

  // Row r of the real values (cols entries).
  double* row(long r) { return data_ + static_cast<std::size_t>(r) * stride_; }
  // Row a of the spectrum (halfCols elements).
  std::complex<double>* spectrumRow(long a) {
    return reinterpret_cast<std::complex<double>*>(data_ + static_cast<std::size_t>(a) * stride_);
  }

  void forward();
  void inverse();

  // Bytes of the array.
  std::size_t bytes() const { return static_cast<std::size_t>(rows_) * stride_ * sizeof(double); }

 private:
  long rows_, cols_, stride_;
  double* data_ = nullptr;
  void* forwardPlan_ = nullptr;
  void* inversePlan_ = nullptr;
};

// Runs body(begin, end) over parts of 0..n on the processor's threads.
template <class Body>
void parallelRows(long n, Body body);

// The number of threads the transforms and the loops over rows use.
int workerThreads();

}  // namespace brackwen

#include <thread>
#include <vector>

template <class Body>
void brackwen::parallelRows(long n, Body body) {
  const long parts = std::min<long>(workerThreads(), std::max(1L, n / 16));
  if (parts <= 1) {
    body(0L, n);
    return;
  }
  std::vector<std::thread> threads;
  for (long k = 0; k < parts; ++k) threads.emplace_back(body, n * k / parts, n * (k + 1) / parts);
  for (std::thread& t : threads) t.join();
}
