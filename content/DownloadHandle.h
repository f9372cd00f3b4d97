#pragma once
#include "content/AsyncResourceLoader.h"
#include "content/OnResourceDownloadedEventHandler.h"
#include "content/downloadType.h"
#include "platform/net/Awaitable.h"

#include <memory>
#include <string>

// The shared fetch of the configuration loads: one loader for the whole run, whose completion event hears
// only the handler passed with the very first request.
class DownloadHandle {
public:
    // The run's handle (in the services context), made on first use and never part of a scene.
    static DownloadHandle& Instance();
    // Separate handles are for tests; the game uses Instance().
    DownloadHandle() = default;
    DownloadHandle(const DownloadHandle&) = delete;
    DownloadHandle& operator=(const DownloadHandle&) = delete;

    // The text, package, texture or clip, or nothing (std::monostate): on failure, and at once for a type
    // outside 0..3. OnDownloadCompleted is subscribed only when this is the handle's first request.
    engine::Awaitable<LoadedResource>
    StartAsyncResources(const std::string& _targetUrl, downloadType type,
                        OnResourceDownloadedEventHandler OnDownloadCompleted);

    // Made by the first request.
    std::shared_ptr<AsyncResourceLoader> loader;
};
