#pragma once
#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineEntry;

// A per-frame routine: a C++20 coroutine that waits with co_await nextFrame(), seconds(t), until(pred),
// fixedStep(), or another Routine (which then runs inside it). Started by Component::startRoutine.
class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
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
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it inside the caller until it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return {handle_}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended routine waits for.
struct Wait {
    enum class Kind { NextFrame, Seconds, Until, FixedStep };
    Kind kind = Kind::NextFrame;
    double untilTime = 0;          // Seconds: game time at which it resumes
    long long afterFrame = 0;      // NextFrame/Until/Seconds: not before this frame number + 1
    long long afterFixedStep = 0;  // FixedStep: after this fixed step count
    std::function<bool()> predicate;
};

// Registers the wait for the running routine; used by the awaitables below.
void suspendCurrentRoutine(std::coroutine_handle<> leaf, Wait wait);
Wait makeNextFrameWait();
Wait makeSecondsWait(double seconds);
Wait makeUntilWait(std::function<bool()> predicate);
Wait makeFixedStepWait();

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { suspendCurrentRoutine(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after the updates.
inline WaitAwaiter nextFrame() { return {makeNextFrameWait()}; }
// Resumes at the first frame at least this many seconds of game time later.
inline WaitAwaiter seconds(double s) { return {makeSecondsWait(s)}; }
// Resumes at the first later frame where pred() holds (checked once per frame).
// GCC 12 destroys a lambda temporary written inside a co_await expression twice, so a predicate whose
// captures have destructors (handles, strings, shared pointers) must be a named local:
//   auto ready = [h] { return h && h->done(); };
//   co_await until(ready);
template <class F>
WaitAwaiter until(F&& pred) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "until(): name a predicate whose captures have destructors before awaiting it");
    return {makeUntilWait(std::function<bool()>(std::forward<F>(pred)))};
}
// Resumes after the next fixed (physics) step.
inline WaitAwaiter fixedStep() { return {makeFixedStepWait()}; }

} // namespace engine
