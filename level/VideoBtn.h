#pragma once
#include "monetisation/IRewardVideoButtonHandler.h"
#include "monetisation/RewardType.h"
#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
}

// The base of every hint button that can offer a rewarded video: requests the video and hears back
// from the ad monitor while it is subscribed.
class VideoBtn : public engine::Component, public IRewardVideoButtonHandler {
public:
    // Build settings with the Adjust tokens of the request and the completed video.
    static constexpr const char* requestTokenKey = "adjustTokenRewardRequest";
    static constexpr const char* completedTokenKey = "adjustTokenRewardComplete";

    engine::Handle<engine::Node> AdImage; // the video badge

    // Shows the ad-not-ready notice and lets go of the ad monitor (a later video of another button
    // would otherwise also run this button's completion step).
    void RewardVideoNotAvailable() override;
    void RewardVideoClosed(RewardType rewardType) override;
    // The base step: reports the completed video and unsubscribes. Derived buttons grant their reward.
    void RewardVideoCompleted(RewardType rewardType) override;
    virtual void refreshUI() {}

    void ShowReward(RewardType rewardType);
    // Subscribed to the ad monitor's completed and closed notifications.
    bool isWaitingForVideo() const { return subscribed_; }

    // The ad switch of the run (on when its holder is missing, as its default).
    static bool adsSwitchedOn();

protected:
    void onDestroy() override;
    // The reward panel over the level screen, celebrating add charges of type for this button.
    void showRewardPanel(RewardType type, int add);
    // The panel for add find hints, and add more in the stock as stored now; the new stock.
    int grantFindHints(RewardType type, int add);

private:
    void subscribe();
    void unsubscribe();

    engine::Connection completed_, closed_; // the ad monitor's notifications, while a video runs
    bool subscribed_ = false;
};
