/*
 * Binds a skeletal graphic to its data, plays animations on it by name and passes each completion
 * to a virtual hook that does nothing here.
 */
#include "home/TaskUISkeletonAnimController.h"

#include "platform/core/Log.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/TrackEntry.h"

using namespace engine;

void TaskUISkeletonAnimController::InitSkeleton() {
    SkeletonGraphic* skeleton = mySkg.get();
    if (!skeleton) {
        Log::warning("TaskStamp", "the stamp has no skeletal graphic; set mySkg in its template");
        return;
    }
    if (!skeleton->isValid() && !sda.empty()) skeleton->initialize(sda);
    // Removing this listener first keeps a repeated set-up from calling AnimComplete twice for one
    // pass.
    skeleton->state().onComplete.removeAll(this);
    skeleton->state().onComplete.add(this, &TaskUISkeletonAnimController::AnimComplete);
}

void TaskUISkeletonAnimController::DoAnimation(int, const std::string& animName, bool loop, float) {
    if (SkeletonGraphic* skeleton = mySkg.get()) skeleton->state().setAnimation(0, animName, loop);
}

void TaskUISkeletonAnimController::AnimComplete(const TrackEntry&) {}
