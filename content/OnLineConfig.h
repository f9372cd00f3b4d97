#pragma once
#include "content/OnResourceDownloadedEventHandler.h"
#include "core/YaSingleMono.h"

#include <string>

// The online switches of the iOS build. Its load exists but the game never starts it.
class OnLineConfig : public YaSingleMono<OnLineConfig> {
public:
    int IDFA_request_switch = 0;
    int IDFA_request_interval = 0;
    std::string url_IOS;

    void StartLoadConfigAsset();
    // Takes the optional integer members; false (logged, nothing changed) when the text is not a JSON
    // object or a member is not an integer.
    bool ParsingContent(const std::string& text);

protected:
    void awake() override;

private:
    static void OnDownloadCompleted(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args);
};
