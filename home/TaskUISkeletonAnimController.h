#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

namespace engine {
class SkeletonGraphic;
struct TrackEntry;
} // namespace engine

// A skeletal animation drawn in the UI, played by name with an overridable end hook.
class TaskUISkeletonAnimController : public engine::Component {
public:
    engine::Handle<engine::SkeletonGraphic> mySkg;
    std::string sda; // resource path of the skeleton data

    // Plays animName on track 0; trackIndex and delay are accepted for callers and not used.
    void DoAnimation(int trackIndex, const std::string& animName, bool loop, float delay);
    // Called when an animation pass ends (a looping one at every pass).
    virtual void AnimComplete(const engine::TrackEntry& entry);

protected:
    // Loads sda into mySkg (when it has no data yet) and routes its completions to AnimComplete.
    void InitSkeleton();
};
