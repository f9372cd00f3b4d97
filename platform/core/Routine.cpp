/*
 * Builds the waits that routines suspend on and records them for the scheduler. A make function
 * stamps a Wait with the engine's current frame or fixed-step count when the awaitable is created;
 * on suspension, suspendCurrentRoutine stores that Wait and the coroutine's handle in the running
 * routine's entry.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineEntry.h"

#include <exception>

namespace engine {

void Routine::logFailure() const {
    if (!handle_ || !handle_.done() || !handle_.promise().error) return;
    // The routine ended where it failed; the frame loop goes on.
    try {
        // Rethrowing is how the stored exception_ptr gives up its type, and with it the what()
        // text.
        std::rethrow_exception(handle_.promise().error);
    } catch (const std::exception& e) {
        Log::error("ROUTINE", std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("ROUTINE", "routine ended by an unknown exception");
    }
}

void suspendCurrentRoutine(std::coroutine_handle<> leaf, Wait wait) {
    RoutineEntry* entry = Engine::exists() ? Engine::current().currentRoutine() : nullptr;
    if (!entry) {
        // Awaited outside a started routine: nothing will resume it.
        Log::error("ROUTINE", "a wait was awaited outside a running routine; start it with startRoutine");
        return;
    }
    // The suspended coroutine may be one awaited inside the started routine, so its handle is kept
    // apart from the entry's root.
    entry->leaf = leaf;
    entry->wait = std::move(wait);
    entry->waiting = true;
}

Wait makeNextFrameWait() {
    Wait w;
    w.kind = Wait::Kind::NextFrame;
    w.afterFrame = Engine::current().frameCount();
    return w;
}

Wait makeSecondsWait(double s) {
    Wait w;
    w.kind = Wait::Kind::Seconds;
    auto& e = Engine::current();
    w.afterFrame = e.frameCount();
    // At game time 3.0, a wait of 0.5 gets 3.5. The frame stamp above still holds a wait of 0
    // seconds back to a later frame.
    w.untilTime = e.time() + s;
    return w;
}

Wait makeUntilWait(std::function<bool()> predicate) {
    Wait w;
    w.kind = Wait::Kind::Until;
    w.afterFrame = Engine::current().frameCount();
    w.predicate = std::move(predicate);
    return w;
}

Wait makeFixedStepWait() {
    Wait w;
    w.kind = Wait::Kind::FixedStep;
    w.afterFixedStep = Engine::current().fixedStepCount();
    return w;
}

} // namespace engine
