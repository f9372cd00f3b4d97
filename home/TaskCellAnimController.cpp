/*
 * Plays the stamp's animation and runs a one-time action at its end.
 */
#include "home/TaskCellAnimController.h"

#include "platform/skeleton/TrackEntry.h"

void TaskCellAnimController::Init() {
    if (isInit) return;
    InitSkeleton();
    isInit = true;
}

void TaskCellAnimController::DoAnimByName(const std::string& animName, bool isLoop,
                                          std::function<void()> action) {
    Init();
    actionCallback = std::move(action);
    DoAnimation(0, animName, isLoop, 0);
}

void TaskCellAnimController::AnimComplete(const engine::TrackEntry& entry) {
    if (entry.loop || !actionCallback) return;
    // Emptied before the call, because the action may itself start an animation with a new
    // callback, which must survive.
    auto action = std::move(actionCallback);
    actionCallback = nullptr;
    action();
}
