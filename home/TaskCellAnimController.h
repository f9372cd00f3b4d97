#pragma once
#include "home/TaskUISkeletonAnimController.h"

#include <functional>

// The "done" stamp of a task row.
class TaskCellAnimController : public TaskUISkeletonAnimController {
public:
    bool isInit = false;
    std::function<void()> actionCallback;

    // Prepares the skeleton once; later calls do nothing.
    void Init();
    // Plays animName; action runs once when a non-looping pass ends.
    void DoAnimByName(const std::string& animName, bool isLoop, std::function<void()> action);
    void AnimComplete(const engine::TrackEntry& entry) override;

protected:
    void start() override { Init(); }
};
