#pragma once
#include "core/YaSingleMono.h"

#include <optional>
#include <string>

// The game-ads switch of this channel and build, from "seekrow_ADS_switch.json". Ads are off for the
// run when the file does not come back.
class ADS_SwitchData : public YaSingleMono<ADS_SwitchData> {
public:
    int ADS_local = 0; // of this build (build setting "ADS_local")
    int Build = 0;     // of this build (build setting "Build")
    bool gameShowADS = true;
    std::optional<int> _ads_local; // from the file's entry for the channel
    std::optional<int> _build;
    std::string channelName;
    std::string url_ADS_data;

    bool GetGameShowADS() const { return gameShowADS; }
    // Off when the file's "build" equals Build or its "ads_local" equals ADS_local.
    void SetGameShowADS();
    void StartLoadConfigAsset();
    // A JSON array of {"channel", "build", "ads_local"}; false (logged, flag kept) for another text.
    bool ParsingContent(const std::string& text);

protected:
    void awake() override;
    void start() override;
};
