/*
 * Runs posted jobs on a fixed set of threads fed from one locked queue. Each thread loops in run,
 * taking the oldest job and calling it with the lock released, so jobs can overlap and post more
 * work. forEach builds on post: helpers and the caller share a batch and claim indices from its
 * atomic counter.
 */
#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace engine {

WorkerPool& WorkerPool::shared() {
    // hardware_concurrency may report 0 when unknown; the clamp then still gives one thread. Eight
    // cores give 5 - 1 = 4.
    static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1);
    return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that a thread between testing its condition and falling asleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::forEach(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    // Shared with the workers, which may get to their part after everything is done.
    struct Batch {
        std::function<void(std::size_t)> job;
        std::size_t count = 0;
        std::atomic<std::size_t> next{0};
        std::mutex mutex;
        std::condition_variable finished;
        std::size_t done = 0;
        void work() {
            // The atomic increment gives each index to one thread. A helper that starts late draws
            // an index past the end and leaves.
            for (std::size_t i = next++; i < count; i = next++) {
                job(i);
                std::lock_guard<std::mutex> lock(mutex);
                if (++done == count) finished.notify_all();
            }
        }
    };
    auto batch = std::make_shared<Batch>();
    batch->job = job;
    batch->count = count;
    // The caller takes a share too, so three jobs on four threads post only two helpers.
    for (std::size_t i = 1; i < std::min<std::size_t>(count, threads_.size() + 1); ++i)
        post([batch] { batch->work(); });
    // With every worker busy, the caller can still run the whole batch itself, so forEach may be
    // called from inside a job.
    batch->work();
    std::unique_lock<std::mutex> lock(batch->mutex);
    batch->finished.wait(lock, [&batch] { return batch->done == batch->count; });
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

} // namespace engine
