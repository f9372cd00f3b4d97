#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads for work that touches nothing of the engine's state (decoding pictures): jobs run in the
// order posted. The engine itself stays on the main thread; a job hands its result back through what it
// captured (a promise, say).
class WorkerPool {
public:
    // The process's pool: one thread fewer than the cores, at least one and at most four.
    static WorkerPool& shared();

    explicit WorkerPool(unsigned threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    // Runs the jobs already posted, then joins the threads.
    ~WorkerPool();

    void post(std::function<void()> job);
    // Runs job(0) .. job(count - 1) spread over the workers and the calling thread, and returns when all
    // have run. The jobs must not touch what another one does.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& job);
    unsigned threadCount() const { return unsigned(threads_.size()); }

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine
