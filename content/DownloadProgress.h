#pragma once
#include "content/AsyncResourceLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Connection.h"
#include "platform/core/Object.h"
#include "platform/net/Awaitable.h"

#include <memory>
#include <string>

namespace engine {
class AssetPackage;
class Image;
} // namespace engine

// Downloads an asset package with its own loader and shows the progress on a bar, logging it every frame.
class DownloadProgress : public engine::Component {
public:
    // The package, or null when the download failed or the bytes are not a package.
    engine::Awaitable<std::shared_ptr<engine::AssetPackage>>
    StartAsyncResources(const std::string& _targetUrl);

    // Made by the first download and reused by later ones.
    std::shared_ptr<AsyncResourceLoader> loader;
    // The bar's fill image (fill 0..1); may be absent.
    engine::Handle<engine::Image> progressFill;

protected:
    void update() override;
    void onDisable() override;

private:
    void OnDownloadCompleted(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args);

    engine::Connection completed_; // to the loader's completion, until disabled
};
