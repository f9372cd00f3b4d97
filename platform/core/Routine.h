#pragma once
#include "platform/core/Coroutine.h"

#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineEntry;
struct RoutinePromise;

// A per-frame routine: a C++20 coroutine that waits with co_await nextFrame(), seconds(t), until(pred),
// fixedStep(), or another Routine (which then runs inside it). Started by Component::startRoutine.
// An exception it lets out ends it and, rethrown, the routines awaiting it; the started one logs it.
class Routine : public Coroutine<RoutinePromise> {
public:
    using promise_type = RoutinePromise;
    using Coroutine::Coroutine;

    void await_resume() const;
    // One error line when the routine ended by an exception.
    void logFailure() const;
};

struct RoutinePromise : CoroutinePromise<RoutinePromise> {
    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    void return_void() {}
};

inline void Routine::await_resume() const {
    if (handle_) handle_.promise().rethrowIfFailed();
}

// What a suspended routine waits for.
struct Wait {
    enum class Kind { NextFrame, Seconds, Until, FixedStep };
    Kind kind = Kind::NextFrame;
    double untilTime = 0;         // Seconds: game time at which it resumes
    long long afterFrame = 0;     // NextFrame/Until/Seconds: not before this frame number + 1
    long long afterFixedStep = 0; // FixedStep: after this fixed step count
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
inline WaitAwaiter nextFrame() {
    return {makeNextFrameWait()};
}
// Resumes at the first frame at least this many seconds of game time later.
inline WaitAwaiter seconds(double s) {
    return {makeSecondsWait(s)};
}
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
inline WaitAwaiter fixedStep() {
    return {makeFixedStepWait()};
}

} // namespace engine
