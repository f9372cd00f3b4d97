#pragma once
#include <coroutine>
#include <exception>

namespace engine {

// What every engine coroutine's promise shares: it starts suspended, resumes whoever awaited it when it
// ends, and keeps an exception it lets out so that the awaiter rethrows it. A failure thus ends each
// coroutine up the chain; the routine started by startRoutine logs it and the frame loop goes on.
template <class Promise>
struct CoroutinePromise {
    std::coroutine_handle<> continuation; // the awaiting coroutine, resumed at the end
    std::exception_ptr error;             // what the body let out, if anything

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void rethrowIfFailed() const {
        if (error) std::rethrow_exception(error);
    }
};

} // namespace engine
