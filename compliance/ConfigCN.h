#pragma once
#include "content/ConfigItem.h"
#include "content/OnResourceDownloadedEventHandler.h"
#include "core/YaSingleMono.h"

#include <string>
#include <vector>

// Holder of the China compliance configuration: sets the anti-addiction switch per distribution channel,
// stores "fcmswitch" and "fcmSystemSwitch" and raises EventMgr::GetAntiAddictionSwitchAction. Loaded from
// the resource server or the packaged copy when it starts; the first instance to start is the shared one.
class ConfigCN : public YaSingleMono<ConfigCN, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {
public:
    // The shared instance, or null.

    std::vector<ConfigItem> configItemsList;
    std::string configUrl_CN;

    void LoadConfig();
    // Applies one compliance document and appends its item. A document that is not JSON, lacks
    // "fcm_switch" or "fcm_version", or whose maps lack "moren" or hold non-integers changes nothing and
    // gives false (logged).
    bool ParsingContent(const std::string& text);

protected:
    void start() override;

private:
    static void OnDownloadCompleted(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args);
};
