#pragma once
#include "content/OnResourceDownloadedEventHandler.h"
#include "core/YaSingleMono.h"

#include <nlohmann/json.hpp>

#include <string>

// Owner of the furniture replacement records. Here: their load, from the resource server with the
// packaged copy as fallback; the records are decoded from configDocument by the replacement logic.
class ReplaceItemManager : public YaSingleMono<ReplaceItemManager> {
public:
    std::string url;
    bool replaceLoadFinished = false;
    nlohmann::json configDocument; // the configuration as parsed

    void StartLoadConfigAsset();
    // Takes a document with "ReplaceConfig"."item" and "ClearConfig"."item" lists; false otherwise.
    bool ParsingContent(const std::string& text);

protected:
    void start() override;

private:
    static void OnDownloadCompleted(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args);
};
