#pragma once
#include "platform/core/CoroutinePromise.h"

#include <coroutine>
#include <utility>

namespace engine {

// Owns one coroutine frame (moved, never copied; destroyed with the owner). Awaiting it starts the
// coroutine inside the awaiting one, which resumes when it ends; the derived type's await_resume
// hands over the result.
template <class Promise>
class Coroutine {
public:
    using Handle = std::coroutine_handle<Promise>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { reset(); }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) const noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }

protected:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace engine
