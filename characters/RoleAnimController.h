#pragma once
#include "characters/SkeletonAnimController.h"

#include <functional>
#include <string>

// A character's body: plays its animations and reports when a one-shot ends. An animation the
// skeleton lacks counts as played at once (one log line), so nothing waits for it forever.
class RoleAnimController : public SkeletonAnimController {
public:
    bool isInit = false;
    std::function<void()> actionCallback; // called when the current one-shot completes

    // Once: takes the skeleton, listens for completions and starts "daiji" looping (being enabled
    // only takes the skeleton).
    void Init();
    void DoAnimByName(const std::string& animName, bool isLoop, std::function<void()> action);
    void AnimComplete(const engine::TrackEntry& entry) override;
    void SetLayOrder(int order);
    // Plays animName; a one-shot the skeleton lacks completes on the next frame.
    void Play(const std::string& animName, bool isLoop);

protected:
    void onEnable() override;

private:
    void complete();
    unsigned plays_ = 0; // counts Play calls, so a late stand-in completion is dropped
};
