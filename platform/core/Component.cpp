/*
 * Keeps a component's enabled flag and forwards the rest to the current Engine. Routines and
 * delayed calls are passed on with this component as their owner, which lets the engine end them
 * together with it.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace engine {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the engine is called, because activateComponent goes on only if enabled_ is
    // already true. On an inactive node the flag is all that changes.
    enabled_ = enabled;
    if (!node_ || !node_->activeInHierarchy() || isPendingDestroy()) return;
    auto& e = Engine::current();
    if (enabled) {
        e.activateComponent(*this);
    } else {
        e.deactivateComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

uint64_t Component::startRoutine(Routine routine) {
    return Engine::current().startRoutine(std::move(routine), this);
}
void Component::stopRoutine(uint64_t id) {
    Engine::current().stopRoutine(id);
}
void Component::stopAllRoutines() {
    Engine::current().stopRoutinesOf(this);
}

uint64_t Component::invoke(float seconds, std::function<void()> fn) {
    return Engine::current().delayedCall(seconds, std::move(fn), this);
}

void Component::destroy() {
    Engine::current().destroyLater(*this);
}

} // namespace engine
