#pragma once
#include "platform/tween/Tween.h"

#include <vector>

namespace engine {

class Object;

// Drives every top-level tween once per frame (after routines, before lateUpdate).
class TweenRunner {
public:
    // Adds a tween; it starts advancing in the next frame, so it ends at now + delay + duration.
    void add(const TweenPtr& tween);
    void update(float deltaSeconds);
    // Stops every tween whose target is object, where it is; with complete they jump to their end and
    // call their completion callbacks. Returns how many were stopped.
    int kill(const Object* target, bool complete = false);
    void killAll();
    // Running tweens on that target (top level).
    int countOf(const Object* target) const;
    size_t size() const { return tweens_.size(); }

private:
    std::vector<TweenPtr> tweens_;
    bool updating_ = false;
};

} // namespace engine
