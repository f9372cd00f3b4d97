#pragma once
#include "core/YaSingleMono.h"
#include "monetisation/InteristialInfo.h"
#include "monetisation/InteristialInfoData.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Owner of the per-channel interstitial rules: loads "seekrow_ADS_config_Android.json" into
// "AdConfig.db" (packaged fallback "AdConfig"), draws one weighted rule set per installation
// ("interAB") and keeps the drawn values in the stored settings. The latest one created is the instance.
class AdsControllerMgr : public YaSingleMono<AdsControllerMgr> {
public:
    std::map<std::string, InteristialInfoData> AllInterialInfos;
    std::optional<InteristialInfoData> curInterialInfos; // the entry of this device
    std::string channelName;
    InteristialInfo info;

    void LoadConfig();
    // The read step; false (logged, info kept) for a malformed text, no "Default" entry or a stored
    // "interAB" that is not an index of the rule sets.
    bool JsonDecoder(const std::string& text);
    // A JSON array of one or more rule entries with "channelname", "rate" and integer "config" members,
    // one per channel: what may replace the cache file.
    static bool IsRulesDocument(const std::string& text);
    // The rule set a draw r (0..99) picks from the weights: the first whose running sum exceeds r, else 0
    // (also for a rate that is not one).
    static int pickIndex(const std::string& rate, int r);
    // The weights of a rate ("30_70"); nothing unless each is a whole number from 0 to 100.
    static std::optional<std::vector<int>> rateWeights(const std::string& rate);
    // info from the stored settings (defaults 3, 1, 30).
    void loadInfoFromSettings();

protected:
    void awake() override;
    void start() override;
};
