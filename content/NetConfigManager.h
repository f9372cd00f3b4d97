#pragma once
#include "content/NetItem.h"
#include "content/OnResourceDownloadedEventHandler.h"
#include "core/YaSingleMono.h"

#include <string>
#include <vector>

// Holder of the A/B test configuration, loaded from the resource server or the packaged copy when it
// starts. The first instance to start is the shared one.
class NetConfigManager
    : public YaSingleMono<NetConfigManager, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    // The shared instance, or null.

    std::vector<NetItem> netItemsList;
    std::string configUrl_AB;

    void LoadConfig();
    // Appends one item per member of a JSON object; false (logged, nothing appended) for any other text.
    bool ParsingContent(const std::string& text);
    // The value of the first item with that key, or the empty text.
    std::string GetItemValue(const std::string& key) const;

protected:
    void start() override;

private:
    static void OnDownloadCompleted(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args);
};
