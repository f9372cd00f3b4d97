#pragma once
#include "level/VideoBtn.h"
#include "platform/core/Math.h"

// The dynamic hint: slides into view when the level prompts (the player seems stuck) and leaves
// 5 s after the last prompt; its video grants two find hints.
class DynamicBtn : public VideoBtn {
public:
    static constexpr engine::Vec2 hiddenPos{0, 150}, shownPos{0, -300};
    static constexpr float inSeconds = 0.35f, outSeconds = 0.15f;
    static constexpr float stayingSeconds = 5.0f; // after the last prompt
    static constexpr int granted = 2;

    bool showed = false;
    int num = 0;          // find hints
    float showedTime = 0; // game time of the last prompt

    void ShowDynamic();
    void Click();
    void RewardVideoCompleted(RewardType rewardType) override;
    // Tells the find button of the two new charges.
    void refreshUI() override;

protected:
    void start() override;
    void update() override;
};
