#pragma once
#include "level/VideoBtn.h"

// The finish screen's gift: two find hints for a video, once.
class GiftBtn : public VideoBtn {
public:
    static constexpr int granted = 2;

    int num = 0; // find hints

    void Click();
    void RewardVideoCompleted(RewardType rewardType) override;
    // Tells the find button of the two new charges.
    void refreshUI() override;

protected:
    // The first time it shows (the finish screen keeps it hidden until its reveal).
    void start() override;
};
