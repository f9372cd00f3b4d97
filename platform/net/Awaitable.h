#pragma once
#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace engine {

// A routine that ends with a value: co_await it inside a running routine (Component::startRoutine) to run
// it there and take its value. It starts when first awaited, waits like any routine (frames, seconds,
// predicates, HTTP requests) and dies with the routine that awaits it. An exception it lets out is
// rethrown in the awaiting routine.
template <class T>
class Awaitable {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::optional<T> value;
        std::exception_ptr error;

        Awaitable get_return_object() { return Awaitable(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        template <class U>
        void return_value(U&& v) {
            value.emplace(std::forward<U>(v));
        }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Awaitable() = default;
    explicit Awaitable(Handle h) : handle_(h) {}
    Awaitable(Awaitable&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Awaitable& operator=(Awaitable&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Awaitable() { reset(); }
    Awaitable(const Awaitable&) = delete;
    Awaitable& operator=(const Awaitable&) = delete;

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    // An empty Awaitable (moved from) gives a default value.
    T await_resume() {
        assert(handle_ && "awaiting an empty Awaitable");
        if (!handle_) return T{};
        auto& promise = handle_.promise();
        if (promise.error) std::rethrow_exception(promise.error);
        return promise.value ? std::move(*promise.value) : T{};
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace engine
