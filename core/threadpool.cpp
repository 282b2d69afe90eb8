/*
 * Shares a job's tasks among the calling thread and the workers by a fixed stride, with no queue.
 * run() posts the pass under the mutex and does its own share, while each worker copies the pass,
 * works unlocked and counts itself out.
 */
#include "core/threadpool.h"

#include <system_error>

namespace brackwen {

ThreadPool::ThreadPool(int threads) {
  try {
    for (long k = 1; k < threads; ++k) workers_.emplace_back([this, k] { work(k); });
  } catch (const std::system_error&) {
    // Go on with the threads there are.
  }
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ThreadPool::run(long count, const std::function<void(long)>& task) {
  // With 4 threads and 10 tasks the caller runs 0, 4, 8 and worker 1 runs 1, 5, 9.
  const long step = threads();
  if (step == 1 || count <= 1) {
    for (long k = 0; k < count; ++k) task(k);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = count;
    step_ = step;
    // Workers whose index is past count are included, since they too wake and decrement.
    running_ = static_cast<long>(workers_.size());
    ++pass_;
  }
  start_.notify_all();
  const auto wait = [this] {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
  };
  try {
    for (long k = 0; k < count; k += step) task(k);
  } catch (...) {
    wait();  // the others may be using what the caller's unwinding frees
    throw;
  }
  wait();
}

void ThreadPool::work(long index) {
  long seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // The pass number keeps a worker that finishes early from taking the same pass twice.
    start_.wait(lock, [&] { return stop_ || pass_ != seen; });
    if (stop_) return;
    seen = pass_;
    const std::function<void(long)>& task = *task_;
    const long count = count_, step = step_;
    lock.unlock();
    for (long k = index; k < count; k += step) task(k);
    lock.lock();
    if (--running_ == 0) done_.notify_one();
  }
}

}  // namespace brackwen
