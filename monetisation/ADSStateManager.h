#pragma once
#include "core/YaSingleMono.h"
#include "monetisation/InterstitialType.h"
#include "monetisation/RewardType.h"

#include "platform/core/Event.h"

#include <string>

// Listens to the ad service's events and fans out the few the game needs: rewarded-video completion
// and interruption, interstitial close, banner impressions, the attribution answer; keeps the ad
// revenue counters of impression reports. The first instance lives on across scene loads; a second
// destroys its own node.
class ADSStateManager : public YaSingleMono<ADSStateManager, SingletonPolicy::FirstKeeps> {
public:
    using RewardHandle = engine::Event<RewardType>;
    using InterstitialHandle = engine::Event<InterstitialType>;
    using BannerHandle = engine::Event<>;

    RewardType currentADSRewardType = RewardType::Scan;         // the reward being watched
    InterstitialType currentInterType = InterstitialType::Exit; // the interstitial being shown

    // A raise works on the handler list as it was, so a handler may remove itself while it runs.
    static RewardHandle RewardLoadedCallBack;
    static RewardHandle RewardedCompletedCallBack;
    static RewardHandle RewardedClosedCallBack;
    static InterstitialHandle InterstitialClosedCallBack;
    static BannerHandle BannerShewCallBack;

    void SetCurrentADSRewardType(RewardType rewardType) { currentADSRewardType = rewardType; }
    void SetCurrentInterstitialType(InterstitialType interType) { currentInterType = interType; }
    // Hands the channel to the native channel setter.
    void SetChannel(const std::string& channel);
    // The attribution answer: a non-organic install with a spread name switches the channel.
    void ReyunAttributionCallback(const std::string& attribution);
    // Impression revenue report: a JSON object with "adtype" and "ecpm".
    void impressionCallBack(const std::string& data);

    // The handlers of the buttons and the policy, dropped between tests.
    static void clearEventsForTests();

protected:
    void awake() override;
    void start() override;

private:
    void attachToAdService();
};
