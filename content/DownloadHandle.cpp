/*
 * Gives the different kinds of download one awaitable result type. A request goes to the shared
 * loader, which is created on demand, and the typed result is then wrapped into a LoadedResource,
 * where an empty one stands for failure.
 */
#include "content/DownloadHandle.h"

#include "platform/core/Services.h"
#include "platform/net/AssetPackage.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {

template <class T>
Awaitable<LoadedResource> asResource(Awaitable<T> load) {
    T result = co_await load;
    // An absent optional and a null pointer both end here. A text that is present but empty
    // passes, since the optional is tested and not the string in it.
    if (!result) co_return LoadedResource{};
    if constexpr (std::is_same_v<T, std::optional<std::string>>)
        co_return LoadedResource{std::move(*result)};
    else
        co_return LoadedResource{std::move(result)};
}

Awaitable<LoadedResource> nothing() {
    co_return LoadedResource{};
}

} // namespace

DownloadHandle& DownloadHandle::Instance() {
    return Services::current().get<DownloadHandle>();
}

Awaitable<LoadedResource>
DownloadHandle::StartAsyncResources(const std::string& _targetUrl, downloadType type,
                                    OnResourceDownloadedEventHandler OnDownloadCompleted) {
    // A handler passed once the loader exists is dropped, so later callers must rely on the
    // awaited result rather than on the event.
    if (!loader) {
        loader = AsyncResourceLoader::create();
        if (OnDownloadCompleted) loader->ResourceLoadingCompleted.add(std::move(OnDownloadCompleted));
    }
    switch (type) {
    case downloadType::assetsBundle:
        return asResource(loader->LoadAssetBundle(_targetUrl));
    case downloadType::texture2D:
        return asResource(loader->LoadTexture2D(_targetUrl));
    case downloadType::handle:
        return asResource(loader->LoadHandle(_targetUrl));
    case downloadType::audio:
        return asResource(loader->LoadAudio(_targetUrl, AsyncResourceLoader::AudioType::WAV));
    }
    return nothing();
}
