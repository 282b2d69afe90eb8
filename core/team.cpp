// A helper takes a job only while it is on offer: the caller withdraws it
// once it has taken the last task itself and every helper that took the
// job is done, so no helper touches a job that is over.
#include "core/team.h"

#include <algorithm>
#include <system_error>

namespace brackwen {

Team::Team(int threads) : threads_(std::max(1, threads)) {
  try {
    for (int k = 1; k < threads_; ++k) helpers_.emplace_back([this] { serve(); });
  } catch (const std::system_error&) {
    // Go on with the helpers there are.
  }
}

Team::~Team() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void Team::run(long count, const std::function<void(long)>& task) {
  if (count <= 1 || helpers_.empty()) {
    for (long k = 0; k < count; ++k) task(k);
    return;
  }
  Job job{&task, count};
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    ++jobs_;
  }
  wake_.notify_all();
  for (long k; (k = job.next++) < count;) task(k);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return job.active == 0; });
  job_ = nullptr;
}

void Team::serve() {
  unsigned long seen = 0;
  for (;;) {
    Job* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || (job_ && jobs_ != seen); });
      if (stop_) return;
      seen = jobs_, job = job_;
      ++job->active;
    }
    for (long k; (k = job->next++) < job->count;) (*job->task)(k);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      --job->active;
    }
    done_.notify_all();
  }
}

}  // namespace brackwen
