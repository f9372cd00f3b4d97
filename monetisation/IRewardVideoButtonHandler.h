#pragma once
#include "monetisation/RewardType.h"

// What every button that offers a rewarded video hears back.
class IRewardVideoButtonHandler {
public:
    virtual ~IRewardVideoButtonHandler() = default;
    virtual void RewardVideoNotAvailable() = 0;
    virtual void RewardVideoCompleted(RewardType rewardType) = 0;
    virtual void RewardVideoClosed(RewardType rewardType) = 0;
};
