#include "characters/RoleAnimController.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/skeleton/TrackEntry.h"

using namespace engine;

void RoleAnimController::Init() {
    if (isInit) return;
    attachSkeleton();
    if (SkeletonRenderer* skeleton = mySkg.get()) {
        if (!skeleton->isValid() && !skeleton->dataPath.empty()) skeleton->initialize(skeleton->dataPath);
        sda = skeleton->state().data();
    }
    isInit = true;
    DoAnimation(0, "daiji", true);
    actionCallback = nullptr;
}

void RoleAnimController::onEnable() {
    // Ready to play; Init still starts the idle.
    attachSkeleton();
}

void RoleAnimController::DoAnimByName(const std::string& animName, bool isLoop,
                                      std::function<void()> action) {
    Play(animName, isLoop);
    actionCallback = std::move(action);
}

void RoleAnimController::Play(const std::string& animName, bool isLoop) {
    const unsigned play = ++plays_;
    SkeletonRenderer* skeleton = mySkg.get();
    if (skeleton && skeleton->hasAnimation(animName)) {
        DoAnimation(0, animName, isLoop);
        return;
    }
    Log::warning("RoleAnimController", node().name() + " has no animation \"" + animName +
                                           "\"; it counts as played (check the action data)");
    // The caller sets its callback after this returns, so the completion waits a frame.
    if (!isLoop)
        invoke(0, [this, play] {
            if (play == plays_) complete();
        });
}

void RoleAnimController::AnimComplete(const TrackEntry& entry) {
    if (entry.loop) return;
    complete();
}

void RoleAnimController::complete() {
    // A callback that starts a new one-shot may set its own callback; that one stays.
    auto callback = std::move(actionCallback);
    actionCallback = nullptr;
    if (callback) callback();
}

void RoleAnimController::SetLayOrder(int order) {
    if (SkeletonRenderer* mesh = m_Mesh.get()) mesh->sortingOrder = order;
}
