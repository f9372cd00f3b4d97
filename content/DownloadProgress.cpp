/*
 * Fetches an asset package and mirrors its progress on a fill bar. The first request creates the
 * loader and connects to its completion event; from then on update polls the loader each frame,
 * and the completion handler sets the bar to full.
 */
#include "content/DownloadProgress.h"

#include "platform/core/Log.h"
#include "platform/net/AssetPackage.h"
#include "platform/ui/Image.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* kTag = "DownloadProgress";

// The percentage with two decimals, truncated: 0.12345 gives "12.34", 0.5 gives "50".
std::string percentText(float progress) {
    // Works in hundredths of a percent: 0.125 gives 1250, which splits into 50 hundredths after
    // "12" and prints as "12.5".
    const int hundredths = static_cast<int>(progress * 10000.0f);
    std::string text = std::to_string(hundredths / 100);
    int decimals = hundredths % 100;
    if (decimals != 0) {
        text += '.';
        // The tens digit is written even when it is 0, so 1205 hundredths give "12.05" and not
        // "12.5".
        text += char('0' + decimals / 10);
        if (decimals % 10 != 0) text += char('0' + decimals % 10);
    }
    return text;
}

} // namespace

Awaitable<std::shared_ptr<AssetPackage>>
DownloadProgress::StartAsyncResources(const std::string& _targetUrl) {
    Log::info(kTag, "download   --------- ");
    if (!loader) {
        loader = AsyncResourceLoader::create();
        completed_ = loader->ResourceLoadingCompleted.connect(this, &DownloadProgress::OnDownloadCompleted);
    }
    return loader->LoadAssetBundle(_targetUrl);
}

void DownloadProgress::update() {
    if (!loader) return;
    const float progress = loader->DownloadProgress();
    // A negative value changes neither log nor bar; percentText also relies on this, as its digit
    // arithmetic needs a value that is not negative.
    if (progress < 0.0f) return;
    Log::info(kTag, "Downloading......" + percentText(progress) + "%");
    if (progressFill) progressFill->setFillAmount(progress);
}

void DownloadProgress::onDisable() {
    // From here on a download that finishes no longer calls back into this component.
    completed_.disconnect();
}

void DownloadProgress::OnDownloadCompleted(const LoadedResource&,
                                           const ResourceLoadCompletedEventArgs& args) {
    Log::info(kTag, "Download completed." + args.ResourceName);
    if (progressFill) progressFill->setFillAmount(1.0f);
}
