/*
 * Runs index batches and single jobs on a pool, checking that an index runs exactly once and that
 * queued jobs are done by the time the pool is destroyed.
 */
#include "platform/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(WorkerPoolTest, ForEachRunsEveryIndexOnceAndReturnsWhenAllHaveRun) {
    for (unsigned threads : {1u, 3u}) {
        WorkerPool pool(threads);
        for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(257)}) {
            std::vector<std::atomic<int>> runs(count);
            pool.forEach(count, [&runs](std::size_t i) { runs[i]++; });
            for (std::size_t i = 0; i < count; ++i)
                ASSERT_EQ(runs[i].load(), 1) << threads << " " << count << " " << i;
        }
    }
}

TEST(WorkerPoolTest, PostedJobsRunOffTheCallingThreadAndFinishBeforeThePoolGoes) {
    std::atomic<int> ran{0};
    std::promise<std::thread::id> where;
    auto id = where.get_future();
    {
        WorkerPool pool(2);
        pool.post([&where] { where.set_value(std::this_thread::get_id()); });
        for (int i = 0; i < 50; ++i)
            pool.post([&ran] { ran++; });
        // get() blocks until the first job has set its id, so no sleep is needed. The pool's
        // destructor must then finish the remaining jobs before ran is read.
        EXPECT_NE(id.get(), std::this_thread::get_id());
    }
    EXPECT_EQ(ran.load(), 50);
}

} // namespace
