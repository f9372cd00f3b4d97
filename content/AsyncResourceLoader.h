#pragma once
#include "content/OnResourceDownloadedEventHandler.h"
#include "platform/core/Event.h"
#include "platform/net/Awaitable.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
class HttpRequest;
}

// Fetches one resource per call over HTTP GET (the client's time-out, 4 s by default, covers the whole
// transfer) and hands it to the awaiting routine. Each call sends its request at once; its result is taken
// by co_await inside a routine. isProgressing and requestCache describe only the most recently started
// request. Made by create() only: a running request keeps its loader alive.
class AsyncResourceLoader : public std::enable_shared_from_this<AsyncResourceLoader> {
public:
    using CompletedEvent = engine::Event<const LoadedResource&, const ResourceLoadCompletedEventArgs&>;
    // How an audio request fails; it ends the awaiting routine.
    class InvalidOperation : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    enum class AudioType { WAV };

    static std::shared_ptr<AsyncResourceLoader> create();
    AsyncResourceLoader(const AsyncResourceLoader&) = delete;
    AsyncResourceLoader& operator=(const AsyncResourceLoader&) = delete;

    // Raised on every successful load. Main thread only, so adding and removing need no locking.
    CompletedEvent ResourceLoadingCompleted;
    // Set when a request starts; cleared when one succeeds, but not when one fails.
    bool isProgressing = false;
    // The latest request; cleared when a text, package or texture request fails.
    std::shared_ptr<engine::HttpRequest> requestCache;

    // The body as text, or nothing when the request failed.
    engine::Awaitable<std::optional<std::string>> LoadHandle(const std::string& resourceInfo);
    // The package (named by the URL's last segment), or null when the request failed or the bytes are
    // not a sound package.
    engine::Awaitable<std::shared_ptr<engine::AssetPackage>> LoadAssetBundle(const std::string& resourceInfo);
    // The decoded PNG or JPEG, or null when the request failed or the picture does not decode.
    engine::Awaitable<std::shared_ptr<engine::Texture>> LoadTexture2D(const std::string& resourceInfo);
    // The clip, or null when it does not decode; a failed request throws InvalidOperation into the awaiter.
    engine::Awaitable<std::shared_ptr<engine::AudioClip>> LoadAudio(const std::string& resourceInfo,
                                                                    AudioType audiotype);

    // The running request's progress 0..1; -1 when none is running or its length is unknown.
    float DownloadProgress() const;

private:
    AsyncResourceLoader() = default;
    std::shared_ptr<engine::HttpRequest> send(const std::string& url);
    // Logs the request's error; true when it failed.
    static bool failed(const engine::HttpRequest& request);
    void complete(const LoadedResource& sender, std::string resourceName);

    static engine::Awaitable<std::optional<std::string>>
    finishText(std::shared_ptr<AsyncResourceLoader> self, std::shared_ptr<engine::HttpRequest> request);
    static engine::Awaitable<std::shared_ptr<engine::AssetPackage>>
    finishPackage(std::shared_ptr<AsyncResourceLoader> self, std::shared_ptr<engine::HttpRequest> request);
    static engine::Awaitable<std::shared_ptr<engine::Texture>>
    finishTexture(std::shared_ptr<AsyncResourceLoader> self, std::shared_ptr<engine::HttpRequest> request);
    static engine::Awaitable<std::shared_ptr<engine::AudioClip>>
    finishAudio(std::shared_ptr<AsyncResourceLoader> self, std::shared_ptr<engine::HttpRequest> request,
                AudioType type);
};
