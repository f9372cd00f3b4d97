/*
 * Helpers for screens: tweens that move, scale, fade or fly a target, time and date calculations,
 * folders under the application's data paths, and coroutines that show a picture from a disk cache
 * or the network. The tween helpers return at once on a null target, without running the callback;
 * otherwise the callback is attached to the tween's completion. Both picture coroutines take the
 * same path: they derive a cache file from the URL, decode it if it exists, download and decode
 * the picture if it does not, show the result, and write a new download to the cache last.
 */
#include "core/SAUtil.h"

#include "core/BezierMath.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpWait.h"
#include "platform/net/ImageHeader.h"
#include "platform/net/Md5.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>

using namespace engine;

namespace {

// Calling an empty std::function throws, so this test is what lets callers leave the callback out.
void call(const SAUtil::Callback& fn) {
    if (fn) fn();
}

// A completion that runs the caller's callback once.
std::function<void()> once(SAUtil::Callback fn) {
    return [fn = std::move(fn)] { call(fn); };
}

std::string twoDigits(long long v) {
    std::string s = std::to_string(v);
    // 7 becomes "07", while 10 and above keep all their digits, so 125 stays "125".
    if (v <= 9) s.insert(s.begin(), '0');
    return s;
}

std::string folderUnder(const std::string& base, const std::string& folderName) {
    std::string path = (std::filesystem::path(base) / folderName).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) std::filesystem::create_directories(path, ec);
    if (ec) {
        Log::error("SAUtil", ec.message());
        // The empty path is the failure signal; cachePath tests for it and then goes without the
        // cache.
        return {};
    }
    return path;
}

} // namespace

void SAUtil::MoveX(Node* n, float startPos, float endPosX, float moveTime, Callback Complete) {
    if (!n) return;
    // A tween still running on the node would go on writing the position against the new one.
    Tweens::kill(*n);
    n->setAnchoredPosition({startPos, n->anchoredPosition().y});
    // OutBack runs a little past the end position and settles back onto it.
    Tweens::anchorPosX(*n, endPosX, moveTime)
        ->setEase(EaseType::OutBack)
        ->onComplete(once(std::move(Complete)));
}

void SAUtil::MoveY(Node* n, float startPosY, float _endYPos, float moveTime, Callback moveComplete) {
    if (!n) return;
    // There is no kill here, unlike in MoveX: tweens already on the node keep running beside this
    // one.
    n->setAnchoredPosition({n->anchoredPosition().x, startPosY});
    Tweens::anchorPosY(*n, _endYPos, moveTime)
        ->setEase(EaseType::OutBack)
        ->onComplete(once(std::move(moveComplete)));
}

void SAUtil::MovePos(Node* n, Vec2 startPos, Vec2 endPos, float moveTime, Callback Complete) {
    if (!n) return;
    Tweens::kill(*n);
    n->setAnchoredPosition(startPos);
    Tweens::anchorPos(*n, endPos, moveTime)
        ->setEase(EaseType::OutBack)
        ->onComplete(once(std::move(Complete)));
}

void SAUtil::HideWindowMoveY(Node* n, float startYOffset, float moveTime, Callback moveComplete) {
    if (!n) return;
    Tweens::kill(*n);
    // startYOffset is where this move ends; it begins wherever the node stands. InBack first pulls
    // slightly the other way before leaving.
    Tweens::anchorPosY(*n, startYOffset, moveTime)
        ->setEase(EaseType::InBack)
        ->onComplete(once(std::move(moveComplete)));
}

void SAUtil::WindowScaleShow(Node* n, float scaleTimer, Callback complete, float restScale) {
    if (!n) return;
    Tweens::kill(*n);
    // Set before the tween is made, so the window grows from nothing whatever scale it had. Only x
    // and y end at restScale; z ends at 1.
    n->setLocalScale({0, 0, 0});
    // A window zooming out of nothing is a large move: with reduced motion it is there at once.
    Tweens::scale(*n, {restScale, restScale, 1}, scaleTimer)
        ->setEase(EaseType::OutQuart)
        ->setMotion(Motion::Glide)
        ->onComplete(once(std::move(complete)));
}

void SAUtil::HideWindowScale(Node* n, float scaleTimer, Callback scaleComplete) {
    if (!n) return;
    Tweens::kill(*n);
    Tweens::scale(*n, {0, 0, 0}, scaleTimer)
        ->setEase(EaseType::InBack)
        ->setMotion(Motion::Glide)
        ->onComplete(once(std::move(scaleComplete)));
}

void SAUtil::DoScale(Node* trans, Vec3 target, float duration, Callback complete, EaseType ease) {
    if (!trans) return;
    // Starts from the current scale and kills nothing, so other tweens on the node carry on.
    Tweens::scale(*trans, target, duration)->setEase(ease)->onComplete(once(std::move(complete)));
}

void SAUtil::DoRotate(Node* trans, float rotateTarget, float duration) {
    if (!trans) return;
    Tweens::rotateLocal(*trans, {0, 0, rotateTarget}, duration, RotateMode::FullTurn);
}

void SAUtil::ColorFill(Image* transSprite, float scalTimer, Color color) {
    if (!transSprite) return;
    Tweens::kill(*transSprite);
    // The fade starts from clear whatever colour the image had, and ends on the alpha of the given
    // colour.
    transSprite->setColor(Color::clear());
    GraphicTweens::color(*transSprite, color, scalTimer);
}

void SAUtil::ColorCLear(Image* transSprite, float scalTimer) {
    if (!transSprite) return;
    Tweens::kill(*transSprite);
    GraphicTweens::color(*transSprite, Color::clear(), scalTimer);
}

void SAUtil::TextColorFill(Text* text, Color color, float scalTimer, float dealy) {
    if (!text) return;
    Tweens::kill(*text);
    text->setColor(Color::clear());
    // The text is already clear at this point, so it stays invisible during the delay as well.
    GraphicTweens::color(*text, color, scalTimer)->setDelay(dealy);
}

void SAUtil::TextColorCLear(Text* text, float scalTimer) {
    if (!text) return;
    Tweens::kill(*text);
    GraphicTweens::color(*text, Color::clear(), scalTimer);
}

// The list leaves out startPos: with pointCount 4, t takes the values 0.25, 0.5, 0.75 and 1. The
// caller has to put the node at the start itself, as bezierFlight does.
std::vector<Vec3> SAUtil::Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos, int pointCount) {
    std::vector<Vec3> path;
    // Also keeps a negative count from becoming a huge size in the reserve below.
    if (pointCount <= 0) return path;
    path.reserve(size_t(pointCount));
    // At i = pointCount, t is exactly 1 and the curve gives exactly endPos.
    for (int i = 1; i <= pointCount; ++i)
        path.push_back(BezierMath::Bezier_2(startPos, controlPos, endPos, float(i) / float(pointCount)));
    return path;
}

void SAUtil::bezierFlight(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount,
                          EaseType ease, Callback Complete, float scale, FlightSpin spin) {
    if (!trans) return;
    Tweens::kill(*trans);
    // The path holds no start point, so the node has to stand on p0 before the flight begins.
    trans->setPosition(p0);
    auto sequence = Tweens::sequence();
    sequence->append(Tweens::path(*trans, Bezier2Path(p0, p1, p2, pointCount), duration)->setEase(ease));
    // Joined tweens start together with the appended flight and share its duration. The given ease
    // applies to the flight alone, and the callback belongs to the sequence as a whole.
    sequence->join(Tweens::scale(*trans, {scale, scale, scale}, duration));
    // Local and World turn by the same -144 degrees and differ in the space the angle is taken in;
    // None matches neither test and adds no spin.
    if (spin == FlightSpin::Local)
        sequence->join(Tweens::rotateLocal(*trans, {0, 0, -144}, duration, RotateMode::FullTurn));
    if (spin == FlightSpin::World)
        sequence->join(Tweens::rotate(*trans, {0, 0, -144}, duration, RotateMode::FullTurn));
    sequence->onComplete(once(std::move(Complete)));
}

void SAUtil::doBezierMove(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount,
                          EaseType ease, Callback Complete, float scaleAmount) {
    bezierFlight(trans, p0, p1, p2, duration, pointCount, ease, std::move(Complete), scaleAmount,
                 FlightSpin::Local);
}

void SAUtil::doBezierMoveFlyStar(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount,
                                 EaseType ease, Callback Complete) {
    bezierFlight(trans, p0, p1, p2, duration, pointCount, ease, std::move(Complete), 0.7f, FlightSpin::World);
}

void SAUtil::doBezierMove2(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount,
                           EaseType ease, Callback Complete, float scale) {
    bezierFlight(trans, p0, p1, p2, duration, pointCount, ease, std::move(Complete), scale, FlightSpin::None);
}

std::string SAUtil::FormatTime(float totalSeconds) {
    // The casts cut off fractions, and each unit is taken from what the larger ones leave: 3725.9
    // gives 1 hour, 125.9 left gives 2 minutes, 5.9 left gives 5 seconds, so "01:02:05". Hours do
    // not wrap at 24.
    long long hours = static_cast<long long>(totalSeconds / 3600.0f);
    long long minutes = static_cast<long long>((totalSeconds - float(hours) * 3600.0f) / 60.0f);
    long long seconds =
        static_cast<long long>(totalSeconds - float(hours) * 3600.0f - float(minutes) * 60.0f);
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

int SAUtil::DaysToTargetDate(const std::string& targetDate) {
    auto parsed = Clock::parse(targetDate);
    if (!parsed) {
        Log::warning("SAUtil", "not a date: \"" + targetDate + "\"");
        // A date that cannot be parsed counts as 0 days, so callers need no error path of their
        // own.
        return 0;
    }
    return Clock::daysBetween(*parsed, Clock::now());
}

bool SAUtil::isWidthSreen() {
    // Width over height: 1536 by 2048 gives 0.75 and is wide, 1080 by 1920 gives about 0.56 and is
    // not. Without the doubles, the integer division would give 0 for both.
    return double(Screen::width()) / double(Screen::height()) >= 0.7;
}

bool SAUtil::IsIphoneXAbove() {
    return true;
}

std::string SAUtil::GetFolderInTemp(const std::string& folderName) {
    return folderUnder(Paths::temporaryCachePath(), folderName);
}

std::string SAUtil::GetFolderInPersist(const std::string& folderName) {
    return folderUnder(Paths::persistentDataPath(), folderName);
}

std::string SAUtil::getJsonContent(const std::string& _filePath, const std::string& localFilePath) {
    // The copy in the persistent data folder wins over the resource at localFilePath. A missing or
    // unreadable copy falls through to that resource, and if both fail the result is an empty
    // string.
    std::string file = (std::filesystem::path(Paths::persistentDataPath()) / _filePath).string();
    std::error_code ec;
    if (!_filePath.empty() && std::filesystem::is_regular_file(file, ec))
        if (auto text = Resources::readFile(file)) return *text;
    if (!localFilePath.empty())
        if (auto text = Resources::loadText(localFilePath)) return *text;
    return {};
}

namespace {

constexpr const char* kTextureTag = "SAUtil";

bool startsWithHttp(const std::string& url) {
    // Keeps the index below within the string. The comparison ignores case and covers only four
    // letters, so https passes as well.
    if (url.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != "http"[i]) return false;
    return true;
}

// The URL's last segment when it is a plain file name; otherwise (queries, escapes, dots only, nothing)
// a digest of the whole URL, so no URL can name a file outside the cache folder.
std::string cacheFileName(const std::string& url) {
    // A URL ending in "/cat.png" is cached as "cat.png"; one ending in "/cat.png?w=64" has
    // characters outside the plain set and gets the digest name. Without a slash the whole URL is
    // the segment.
    std::string segment =
        url.substr(url.find_last_of('/') == std::string::npos ? 0 : url.find_last_of('/') + 1);
    bool plain =
        !segment.empty() && segment.size() <= 128 && segment.find_first_not_of('.') != std::string::npos;
    for (char c : segment)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) plain = false;
    return plain ? segment : Md5::hex(url);
}

std::string cachePath(const std::string& url, const std::string& cachedFolderName) {
    std::string folder = SAUtil::GetFolderInPersist("thumbnail/" + cachedFolderName);
    // Without its folder the picture is neither read from nor written to the cache.
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / cacheFileName(url)).string();
}

std::shared_ptr<Texture> decodePicture(const std::string& bytes, const std::string& name) {
    // Judged from the header first, so data that is not acceptable is turned away before the full
    // decode.
    if (!ImageHeader::isAcceptable(bytes, name)) return nullptr;
    auto texture = Texture::loadBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        name);
    // An empty texture is turned into null, which leaves callers a single failure to test for.
    return texture && !texture->isEmpty() ? texture : nullptr;
}

// The cached picture, when the cache file exists and decodes.
std::shared_ptr<Texture> cachedPicture(const std::string& path, bool& exists) {
    std::error_code ec;
    // Handed back separately from the texture, because the callers choose between cache and
    // download by it.
    exists = std::filesystem::is_regular_file(path, ec);
    if (!exists) return nullptr;
    auto bytes = Resources::readFile(path);
    return bytes ? decodePicture(*bytes, path) : nullptr;
}

// The downloaded picture, or null after logging the failure.
std::shared_ptr<Texture> downloadedPicture(const HttpRequest& request) {
    // The name passed on has no query part. Without a question mark, find gives npos and substr
    // keeps the whole URL.
    auto texture = request.succeeded()
                       ? decodePicture(request.body(), request.url().substr(0, request.url().find('?')))
                       : nullptr;
    if (!texture) Log::line("RequestTexture Error");
    return texture;
}

// Written through a temporary file, so a failed write never leaves a torn picture in the cache.
void writePng(const Texture& texture, const std::string& path) {
    // The path is empty when cachePath could not get its folder; a texture without pixels has
    // nothing to save.
    if (path.empty() || !texture.pixels()) return;
    const std::string temporary = path + ".part";
    // IMG_SavePNG only reads the pixels.
    if (IMG_SavePNG(const_cast<SDL_Surface*>(texture.pixels()), temporary.c_str()) != 0) {
        Log::warning(kTextureTag, "cannot cache " + path + ": " + IMG_GetError());
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) Log::warning(kTextureTag, "cannot cache " + path + ": " + ec.message());
}

} // namespace

// The parameters are taken by value because the coroutine goes on after the call returns: a
// reference to the caller's string could dangle once it resumes from the wait.
Routine SAUtil::RequestTexture(std::string url, Handle<RawImage> thumbnail, std::string cachedFolderName) {
    const std::string path = cachePath(url, cachedFolderName);
    bool cached = false;
    std::shared_ptr<Texture> texture = cachedPicture(path, cached);
    if (!cached) {
        auto request = HttpClient::instance().get(url);
        co_await untilFinished(request);
        texture = downloadedPicture(*request);
        // From here on a picture that was not cached has a texture, which the cache write at the
        // end relies on when it dereferences the pointer.
        if (!texture) co_return;
    }
    // The handle is tested here, after the wait, since the image may have gone while the download
    // ran.
    if (thumbnail && texture) thumbnail->setTexture(texture);
    // Nothing to release afterwards: a texture that nothing holds is freed with its last holder.
    if (!cached && startsWithHttp(url)) writePng(*texture, path);
}

// complete runs exactly once on each way out, whether the request failed, the picture did not
// decode or the sprite was set, so it signals the end and not success.
Routine SAUtil::RequestSprit(std::string url, Handle<Image> thumbnail, std::string cachedFolderName,
                             std::shared_ptr<Sprite> sprite, Callback complete) {
    const std::string path = cachePath(url, cachedFolderName);
    bool cached = false;
    std::shared_ptr<Texture> texture = cachedPicture(path, cached);
    if (!cached) {
        auto request = HttpClient::instance().get(url);
        co_await untilFinished(request);
        if (!request->succeeded()) {
            call(complete);
            Log::line("RequestTexture Error");
            co_return;
        }
        texture = downloadedPicture(*request);
        if (!texture) {
            call(complete);
            co_return;
        }
    }
    if (texture) {
        // The rectangle spans the full width and height, so the sprite shows the whole picture.
        sprite = Sprite::create(texture, Rect{0, 0, float(texture->width()), float(texture->height())},
                                Vec2{0, 0});
        if (thumbnail) thumbnail->setSprite(sprite);
    }
    // Called before the cache write, so the caller does not wait for the PNG to be encoded and
    // stored.
    call(complete);
    if (!cached && startsWithHttp(url)) writePng(*texture, path);
}
