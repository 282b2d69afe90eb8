// A team of threads started once and given one job after another: starting
// threads costs more than many of the short jobs of the blank fill.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brackwen {

class Team {
 public:
  // Starts threads - 1 helpers beside the calling thread, or fewer when no
  // more can be started (a limit on processes).
  explicit Team(int threads);
  ~Team();
  Team(const Team&) = delete;
  Team& operator=(const Team&) = delete;

  // The threads asked for: what a job's parts are counted in, so that they
  // do not depend on how many could be started.
  int threads() const { return threads_; }

  // Runs task(k) for k in 0..count-1 on the calling thread and the helpers;
  // returns when every task has run.
  void run(long count, const std::function<void(long)>& task);

 private:
  struct Job {
    const std::function<void(long)>* task;
    long count;
    std::atomic<long> next{0};
    int active = 0;  // helpers at work on it
  };
  void serve();

  int threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  Job* job_ = nullptr;
  unsigned long jobs_ = 0;  // jobs given so far
  bool stop_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace brackwen
