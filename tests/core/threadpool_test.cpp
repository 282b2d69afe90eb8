// The pool runs every task of every pass once, whatever its size and the
// count of tasks (below, at and above its threads), pass after pass: a
// wake-up lost between passes would hang a pass or skip its tasks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/threadpool.h"

namespace bw::coretest {
namespace {

using brackwen::ThreadPool;

TEST(ThreadPool, RunsEveryTaskOnceInEveryPass) {
  for (const int threads : {1, 2, 5}) {
    ThreadPool pool(threads);
    for (const long count : {0L, 1L, 3L, 5L, 12L})
      for (int pass = 0; pass < 100; ++pass) {
        std::vector<std::atomic<int>> ran(static_cast<std::size_t>(count));
        pool.run(count, [&](long k) { ++ran[static_cast<std::size_t>(k)]; });
        for (long k = 0; k < count; ++k)
          ASSERT_EQ(ran[static_cast<std::size_t>(k)], 1) << threads << " threads, " << count << " tasks, pass " << pass;
      }
  }
}

TEST(ThreadPool, RunsTaskZeroOnTheCallingThread) {
  ThreadPool pool(4);
  std::thread::id first;
  pool.run(4, [&](long k) {
    if (k == 0) first = std::this_thread::get_id();
  });
  EXPECT_EQ(first, std::this_thread::get_id());
}

// What the calling thread's task throws comes out once the other threads'
// tasks have ended, and the pool goes on working.
TEST(ThreadPool, ThrowsFromTheCallingThreadAfterTheOthersEnd) {
  ThreadPool pool(4);
  std::atomic<int> ended = 0;
  EXPECT_THROW(pool.run(4,
                        [&](long k) {
                          if (k == 0) throw std::runtime_error("task 0");
                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                          ++ended;
                        }),
               std::runtime_error);
  EXPECT_EQ(ended, pool.threads() - 1);
  std::atomic<int> ran = 0;
  pool.run(4, [&](long) { ++ran; });
  EXPECT_EQ(ran, 4);
}

TEST(ThreadPool, RowsCoverEveryRowOnce) {
  ThreadPool pool(6);
  for (const long n : {0L, 15L, 16L, 100L, 1001L}) {
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(n));
    pool.rows(n, [&](long from, long to) {
      for (long r = from; r < to; ++r) ++seen[static_cast<std::size_t>(r)];
    });
    for (long r = 0; r < n; ++r) ASSERT_EQ(seen[static_cast<std::size_t>(r)], 1) << n << " rows, row " << r;
  }
}

}  // namespace
}  // namespace bw::coretest
