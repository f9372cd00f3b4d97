#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <coroutine>
#include <cstdint>

namespace engine {

// The scheduler's record of one started routine (its outermost coroutine and where it waits).
struct RoutineEntry {
    uint64_t id = 0;
    Routine root;
    Handle<Component> owner;
    bool hasOwner = false;
    std::coroutine_handle<> leaf; // the innermost suspended coroutine
    Wait wait;
    bool waiting = false;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

} // namespace engine
