/*
 * Passes animation requests to the node's skeleton renderer, which InitAnim attaches before
 * loading data into it.
 */
#include "characters/SkeletonAnimController.h"

#include "platform/core/Node.h"
#include "platform/skeleton/SkeletonRenderer.h"

using namespace engine;

void SkeletonAnimController::DoAnimation(int trackIndex, const std::string& animName, bool loop,
                                         float delay) {
    (void)trackIndex;
    (void)delay;
    if (SkeletonRenderer* skeleton = mySkg.get()) skeleton->state().setAnimation(0, animName, loop);
}

void SkeletonAnimController::InitAnim(const std::string& path) {
    attachSkeleton();
    SkeletonRenderer* skeleton = mySkg.get();
    if (!skeleton) return;
    skeleton->dataPath = path;
    skeleton->initialize(path);
    sda = skeleton->state().data();
}

void SkeletonAnimController::AnimComplete(const TrackEntry& entry) {
    (void)entry;
}

void SkeletonAnimController::attachSkeleton() {
    if (!mySkg) mySkg = node().getComponent<SkeletonRenderer>();
    m_Mesh = mySkg;
    SkeletonRenderer* skeleton = mySkg.get();
    // With no skeleton the flag stays false, so a later call can still register; once set, it
    // prevents a second registration.
    if (!skeleton || listening_) return;
    listening_ = true;
    // AnimComplete is virtual, so a subclass's override receives the event through this pointer.
    skeleton->state().onComplete.add(this, &SkeletonAnimController::AnimComplete);
}
