// Threads started once for the passes over a transform's array rather than
// once per pass. A fresh thread costs tens of microseconds, and it takes
// whichever of the allocator's arenas is free: FFTW allocates a buffer in
// many of its executes, and on fresh threads those buffers spread over the
// arenas and stay there (some 2 MB a thread); a thread that stays keeps
// reusing its own.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brackwen {

// How many parts a loop over n rows is split into on `threads` threads:
// none of fewer than 16 rows, and one at least.
inline long rowParts(long n, int threads) { return std::min<long>(threads, std::max(1L, n / 16)); }

class ThreadPool {
 public:
  // Starts threads - 1 threads (fewer when the system refuses more; the
  // calling thread is the last). Throws nothing.
  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The threads that run tasks, the calling thread among them.
  int threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Runs task(k) for every k of 0..count, task(0) on the calling thread, and
  // returns when all have ended; what a task of the calling thread throws
  // comes out then. The tasks of the other threads must not throw; a task
  // must not call run() of the same pool; one thread at a time calls run().
  void run(long count, const std::function<void(long)>& task);

  // Runs body(begin, end) over rowParts(n, threads()) parts of 0..n.
  template <class Body>
  void rows(long n, const Body& body) {
    const long parts = rowParts(n, threads());
    if (parts <= 1) {
      body(0L, n);
      return;
    }
    run(parts, [&](long k) { body(n * k / parts, n * (k + 1) / parts); });
  }

 private:
  void work(long index);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  // The pass in hand (thread k runs tasks k, k + step_, ...), its number
  // and the threads still in it.
  const std::function<void(long)>* task_ = nullptr;
  long count_ = 0, step_ = 1, pass_ = 0, running_ = 0;
  bool stop_ = false;
};

}  // namespace brackwen
