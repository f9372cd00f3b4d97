/*
 * Downloads text, packages, textures and audio, all along the same path. A public Load method
 * sends the request and passes it to a matching finish coroutine, which waits, checks for failure,
 * decodes the body, raises the completion event and returns the resource. A failed download or
 * decode skips the event. The finish coroutines are static and take the loader and the request as
 * shared pointers by value, so both live in the coroutine frame until it ends.
 */
#include "content/AsyncResourceLoader.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/net/AssetPackage.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpWait.h"
#include "platform/net/ImageHeader.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <span>

using namespace engine;

namespace {

constexpr const char* kTag = "DOWNLOAD";

// The object name of a download: the URL's last path segment, without a query.
std::string nameFromUrl(const std::string& url) {
    // "a/b/pic.png?v=2" gives "pic.png". The query is cut first, so a slash inside it cannot be
    // taken for the last path separator. A path that ends in a slash gives an empty name.
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Null when the bytes do not decode (the clip logs why).
std::shared_ptr<AudioClip> decodeWavClip(const std::string& bytes, const std::string& name) {
    // The span only views the bytes, so they must stay alive during the decode.
    auto clip = AudioClip::loadBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        name);
    return clip && !clip->isEmpty() ? clip : nullptr;
}

} // namespace

std::shared_ptr<AsyncResourceLoader> AsyncResourceLoader::create() {
    // Uses new because std::make_shared cannot reach the private constructor. The shared pointer
    // must exist before any Load call, since those call shared_from_this().
    return std::shared_ptr<AsyncResourceLoader>(new AsyncResourceLoader());
}

std::shared_ptr<HttpRequest> AsyncResourceLoader::send(const std::string& url) {
    auto request = HttpClient::instance().get(url);
    isProgressing = true;
    requestCache = request;
    return request;
}

bool AsyncResourceLoader::failed(const HttpRequest& request) {
    if (request.succeeded()) return false;
    // The URL is logged without its query, which keeps request parameters out of the log.
    Log::warning(kTag, request.error() + " (" + request.url().substr(0, request.url().find('?')) + ")");
    return true;
}

void AsyncResourceLoader::complete(const LoadedResource& sender, std::string resourceName) {
    // Cleared before the event is raised, so a listener that starts another load from its handler
    // leaves the flag set for that new request.
    isProgressing = false;
    ResourceLoadingCompleted.raise(sender, ResourceLoadCompletedEventArgs{std::move(resourceName)});
}

float AsyncResourceLoader::DownloadProgress() const {
    // requestCache outlives a successful request, so the flag has to be checked as well; otherwise
    // a finished request would still report its progress.
    if (!isProgressing || !requestCache) return -1.0f;
    return requestCache->progress();
}

Awaitable<std::optional<std::string>> AsyncResourceLoader::LoadHandle(const std::string& resourceInfo) {
    // send() runs here and not in the coroutine, so isProgressing and requestCache are already set
    // when the caller gets the awaitable back.
    return finishText(shared_from_this(), send(resourceInfo));
}

Awaitable<std::shared_ptr<AssetPackage>>
AsyncResourceLoader::LoadAssetBundle(const std::string& resourceInfo) {
    return finishPackage(shared_from_this(), send(resourceInfo));
}

Awaitable<std::shared_ptr<Texture>> AsyncResourceLoader::LoadTexture2D(const std::string& resourceInfo) {
    return finishTexture(shared_from_this(), send(resourceInfo));
}

Awaitable<std::shared_ptr<AudioClip>> AsyncResourceLoader::LoadAudio(const std::string& resourceInfo,
                                                                     AudioType audiotype) {
    return finishAudio(shared_from_this(), send(resourceInfo), audiotype);
}

Awaitable<std::optional<std::string>>
AsyncResourceLoader::finishText(std::shared_ptr<AsyncResourceLoader> self,
                                std::shared_ptr<HttpRequest> request) {
    co_await untilFinished(request);
    if (failed(*request)) {
        self->requestCache.reset();
        co_return std::nullopt;
    }
    std::string text = request->takeBody();
    // For text the event's resource name is the body itself, unlike the other kinds, which pass a
    // name taken from the URL.
    self->complete(LoadedResource{text}, text);
    co_return text;
}

Awaitable<std::shared_ptr<AssetPackage>>
AsyncResourceLoader::finishPackage(std::shared_ptr<AsyncResourceLoader> self,
                                   std::shared_ptr<HttpRequest> request) {
    co_await untilFinished(request);
    if (failed(*request)) {
        self->requestCache.reset();
        co_return nullptr;
    }
    // Null (logged by the package) when the bytes are not a sound zip: the caller sees nothing.
    std::shared_ptr<AssetPackage> package =
        AssetPackage::open(request->takeBody(), nameFromUrl(request->url()));
    // The download succeeded but the content is unusable: the caller gets null and no completion
    // event is raised.
    if (!package) co_return nullptr;
    self->complete(LoadedResource{package}, package->name());
    co_return package;
}

Awaitable<std::shared_ptr<Texture>>
AsyncResourceLoader::finishTexture(std::shared_ptr<AsyncResourceLoader> self,
                                   std::shared_ptr<HttpRequest> request) {
    co_await untilFinished(request);
    if (failed(*request)) {
        self->requestCache.reset();
        co_return nullptr;
    }
    const std::string name = nameFromUrl(request->url());
    // A reference into the request, valid because this frame holds the request until the texture
    // is made.
    const std::string& body = request->body();
    // The header is checked before the decode, so a refused picture never reaches the texture
    // loader.
    if (!ImageHeader::isAcceptable(body, name)) co_return nullptr;
    auto texture = Texture::loadBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), name);
    if (!texture || texture->isEmpty()) co_return nullptr;
    self->complete(LoadedResource{texture}, name);
    co_return texture;
}

Awaitable<std::shared_ptr<AudioClip>>
AsyncResourceLoader::finishAudio(std::shared_ptr<AsyncResourceLoader> self,
                                 std::shared_ptr<HttpRequest> request, AudioType) {
    co_await untilFinished(request);
    // Unlike the other kinds the audio kind keeps requestCache and fails loudly.
    if (failed(*request)) throw InvalidOperation("audio download failed: " + request->error());
    const std::string name = nameFromUrl(request->url());
    // The audio type argument is unnamed and unused; the body is decoded as WAV whatever was
    // passed.
    auto clip = decodeWavClip(request->body(), name);
    if (!clip) co_return nullptr;
    self->complete(LoadedResource{clip}, name);
    co_return clip;
}
