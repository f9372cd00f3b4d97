#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class SkeletonData;
class SkeletonRenderer;
struct TrackEntry;
} // namespace engine

// Plays named skeletal animations on track 0 of the node's skeleton.
class SkeletonAnimController : public engine::Component {
public:
    std::string material; // kept for the template; the renderer draws with its own
    engine::Handle<engine::SkeletonRenderer> mySkg;
    std::shared_ptr<const engine::SkeletonData> sda;
    engine::Handle<engine::SkeletonRenderer> m_Mesh;

    // Plays animName on track 0, looping or once, replacing what plays there; trackIndex and delay
    // are accepted and ignored.
    void DoAnimation(int trackIndex, const std::string& animName, bool loop, float delay = 0);
    // Loads skeleton data from the packaged resource at path and listens for its completions.
    virtual void InitAnim(const std::string& path);
    virtual void AnimComplete(const engine::TrackEntry& entry);

protected:
    // Takes the node's skeleton and listens for its completions (once).
    void attachSkeleton();

private:
    bool listening_ = false;
};
