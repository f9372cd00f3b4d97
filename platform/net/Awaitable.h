#pragma once
#include "platform/core/Coroutine.h"

#include <cassert>
#include <coroutine>
#include <optional>
#include <utility>

namespace engine {

template <class T>
struct AwaitablePromise;

// A routine that ends with a value: co_await it inside a running routine (Component::startRoutine) to run
// it there and take its value. It starts when first awaited, waits like any routine (frames, seconds,
// predicates, HTTP requests) and dies with the routine that awaits it. An exception it lets out is
// rethrown in the awaiting routine.
template <class T>
class Awaitable : public Coroutine<AwaitablePromise<T>> {
public:
    using promise_type = AwaitablePromise<T>;
    using Coroutine<promise_type>::Coroutine;

    // An empty Awaitable (moved from) gives a default value.
    T await_resume() {
        auto h = this->handle();
        assert(h && "awaiting an empty Awaitable");
        if (!h) return T{};
        auto& promise = h.promise();
        promise.rethrowIfFailed();
        return promise.value ? std::move(*promise.value) : T{};
    }
};

template <class T>
struct AwaitablePromise : CoroutinePromise<AwaitablePromise<T>> {
    std::optional<T> value;

    Awaitable<T> get_return_object() {
        return Awaitable<T>(std::coroutine_handle<AwaitablePromise>::from_promise(*this));
    }
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

} // namespace engine
