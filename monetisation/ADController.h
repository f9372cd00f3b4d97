#pragma once
#include "core/YaSingleMono.h"
#include "monetisation/InterstitialType.h"

#include <string>

// The interstitial placement policy: an interstitial only from the start level on, after the
// cool-down since the last ad of any kind, and after enough played levels. Its own rule fields come
// from "seekrow_ADS_config.json" (kept at the defaults without it); the check reads the drawn rules of
// AdsControllerMgr. Survives scene loads; the first instance to wake is the instance.
class ADController : public YaSingleMono<ADController, SingletonPolicy::FirstKeeps> {
public:
    float lastADSTime = 0; // game time of the last ad shown, seconds
    int totalCount = 0;    // levels played since the last interstitial
    int interstitial_start_level = 2;
    int interstitial_interval = 2;
    float interstitial_CD = 30; // seconds
    std::string configUrl;

    void LoadConfig();
    // The remote rule fields; members that are absent or do not read as numbers keep their values.
    bool ParsingContent(const std::string& text);

    // The placement check; a request that passes the rules is reported before the service is asked.
    bool IsAvailableInterstitial(InterstitialType interstitialType);
    void ShowInterstitial(const std::string& scene, InterstitialType type);
    // The interstitial closed: counted and reported; removes itself from the closed event.
    void InterstitialVideoCompleted(InterstitialType interType);
    // Whether interstitial_CD seconds passed since lastADSTime.
    bool IsAvailableRewardVideo() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};
