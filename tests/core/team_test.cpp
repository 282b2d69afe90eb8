// The team runs every task of every job once, and only while the job is
// on: jobs of many sizes one after another, with more or fewer tasks than
// threads, each job's tasks counting into its own tally.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/team.h"

namespace bw::wbtest {
namespace {

TEST(Team, RunsEveryTaskOfEveryJobOnce) {
  for (const int threads : {1, 3, 8}) {
    brackwen::Team team(threads);
    for (const long count : {0L, 1L, 2L, 7L, 64L, 1000L}) {
      for (int repeat = 0; repeat < 10; ++repeat) {
        std::vector<std::atomic<int>> ran(static_cast<std::size_t>(count));
        std::atomic<long> work{0};
        team.run(count, [&](long k) {
          // Long enough for the helpers to be at work still when the caller
          // runs out of tasks.
          for (int spin = 0; spin < 1000; ++spin) work.fetch_add(1, std::memory_order_relaxed);
          ++ran[static_cast<std::size_t>(k)];
        });
        for (long k = 0; k < count; ++k)
          ASSERT_EQ(ran[static_cast<std::size_t>(k)], 1) << threads << " threads, task " << k << " of " << count;
      }
    }
  }
}

}  // namespace
}  // namespace bw::wbtest
