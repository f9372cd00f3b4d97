#include "core/SAUtil.h"

#include "core/BezierMath.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <filesystem>

using namespace engine;

namespace {

void call(const SAUtil::Callback& fn) {
    if (fn) fn();
}

// A completion that runs the caller's callback once.
std::function<void()> once(SAUtil::Callback fn) {
    return [fn = std::move(fn)] { call(fn); };
}

std::string twoDigits(long long v) {
    std::string s = std::to_string(v);
    if (v <= 9) s.insert(s.begin(), '0');
    return s;
}

std::string folderUnder(const std::string& base, const std::string& folderName) {
    std::string path = (std::filesystem::path(base) / folderName).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) std::filesystem::create_directories(path, ec);
    if (ec) {
        Log::error("SAUtil", ec.message());
        return {};
    }
    return path;
}

} // namespace

void SAUtil::MoveX(Node* n, float startPos, float endPosX, float moveTime, Callback Complete) {
    if (!n) return;
    Tweens::kill(*n);
    n->setAnchoredPosition({startPos, n->anchoredPosition().y});
    Tweens::anchorPosX(*n, endPosX, moveTime)->setEase(EaseType::OutBack)->onComplete(once(std::move(Complete)));
}

void SAUtil::MoveY(Node* n, float startPosY, float _endYPos, float moveTime, Callback moveComplete) {
    if (!n) return;
    n->setAnchoredPosition({n->anchoredPosition().x, startPosY});
    Tweens::anchorPosY(*n, _endYPos, moveTime)->setEase(EaseType::OutBack)->onComplete(once(std::move(moveComplete)));
}

void SAUtil::MovePos(Node* n, Vec2 startPos, Vec2 endPos, float moveTime, Callback Complete) {
    if (!n) return;
    Tweens::kill(*n);
    n->setAnchoredPosition(startPos);
    Tweens::anchorPos(*n, endPos, moveTime)->setEase(EaseType::OutBack)->onComplete(once(std::move(Complete)));
}

void SAUtil::HideWindowMoveY(Node* n, float startYOffset, float moveTime, Callback moveComplete) {
    if (!n) return;
    Tweens::kill(*n);
    Tweens::anchorPosY(*n, startYOffset, moveTime)->setEase(EaseType::InBack)->onComplete(once(std::move(moveComplete)));
}

void SAUtil::WindowScaleShow(Node* n, float scaleTimer, Callback complete) {
    if (!n) return;
    Tweens::kill(*n);
    n->setLocalScale({0, 0, 0});
    Tweens::scale(*n, {1, 1, 1}, scaleTimer)->setEase(EaseType::OutQuart)->onComplete(once(std::move(complete)));
}

void SAUtil::HideWindowScale(Node* n, float scaleTimer, Callback scaleComplete) {
    if (!n) return;
    Tweens::kill(*n);
    Tweens::scale(*n, {0, 0, 0}, scaleTimer)->setEase(EaseType::InBack)->onComplete(once(std::move(scaleComplete)));
}

void SAUtil::DoScale(Node* trans, Vec3 target, float duration, Callback complete, EaseType ease) {
    if (!trans) return;
    Tweens::scale(*trans, target, duration)->setEase(ease)->onComplete(once(std::move(complete)));
}

void SAUtil::DoRotate(Node* trans, float rotateTarget, float duration) {
    if (!trans) return;
    Tweens::rotateLocal(*trans, {0, 0, rotateTarget}, duration, RotateMode::FullTurn);
}

namespace {
TweenPtr imageColor(Image& image, Color to, float t) {
    Handle<Image> h(&image);
    return Tweens::color(
        image, [h] { return h ? h->color() : Color{}; },
        [h](Color c) {
            if (h) h->setColor(c);
        },
        to, t);
}
TweenPtr textColor(Text& text, Color to, float t) {
    Handle<Text> h(&text);
    return Tweens::color(
        text, [h] { return h ? h->color() : Color{}; },
        [h](Color c) {
            if (h) h->setColor(c);
        },
        to, t);
}
} // namespace

void SAUtil::ColorFill(Image* transSprite, float scalTimer, Color color) {
    if (!transSprite) return;
    Tweens::kill(*transSprite);
    transSprite->setColor(Color::clear());
    imageColor(*transSprite, color, scalTimer);
}

void SAUtil::ColorCLear(Image* transSprite, float scalTimer) {
    if (!transSprite) return;
    Tweens::kill(*transSprite);
    imageColor(*transSprite, Color::clear(), scalTimer);
}

void SAUtil::TextColorFill(Text* text, Color color, float scalTimer, float dealy) {
    if (!text) return;
    Tweens::kill(*text);
    text->setColor(Color::clear());
    textColor(*text, color, scalTimer)->setDelay(dealy);
}

void SAUtil::TextColorCLear(Text* text, float scalTimer) {
    if (!text) return;
    Tweens::kill(*text);
    textColor(*text, Color::clear(), scalTimer);
}

std::vector<Vec3> SAUtil::Bezier2Path(Vec3 startPos, Vec3 controlPos, Vec3 endPos, int pointCount) {
    std::vector<Vec3> path;
    if (pointCount <= 0) return path;
    path.reserve(size_t(pointCount));
    // At i = pointCount, t is exactly 1 and the curve gives exactly endPos.
    for (int i = 1; i <= pointCount; ++i)
        path.push_back(BezierMath::Bezier_2(startPos, controlPos, endPos, float(i) / float(pointCount)));
    return path;
}

void SAUtil::bezierFlight(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount, EaseType ease,
                          Callback Complete, float scale, FlightSpin spin) {
    if (!trans) return;
    Tweens::kill(*trans);
    trans->setPosition(p0);
    auto sequence = Tweens::sequence();
    sequence->append(Tweens::path(*trans, Bezier2Path(p0, p1, p2, pointCount), duration)->setEase(ease));
    sequence->join(Tweens::scale(*trans, {scale, scale, scale}, duration));
    if (spin == FlightSpin::Local) sequence->join(Tweens::rotateLocal(*trans, {0, 0, -144}, duration, RotateMode::FullTurn));
    if (spin == FlightSpin::World) sequence->join(Tweens::rotate(*trans, {0, 0, -144}, duration, RotateMode::FullTurn));
    sequence->onComplete(once(std::move(Complete)));
}

void SAUtil::doBezierMove(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount, EaseType ease,
                          Callback Complete, float scaleAmount) {
    bezierFlight(trans, p0, p1, p2, duration, pointCount, ease, std::move(Complete), scaleAmount, FlightSpin::Local);
}

void SAUtil::doBezierMoveFlyStar(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount,
                                 EaseType ease, Callback Complete) {
    bezierFlight(trans, p0, p1, p2, duration, pointCount, ease, std::move(Complete), 0.7f, FlightSpin::World);
}

void SAUtil::doBezierMove2(Node* trans, Vec3 p0, Vec3 p1, Vec3 p2, float duration, int pointCount, EaseType ease,
                           Callback Complete, float scale) {
    bezierFlight(trans, p0, p1, p2, duration, pointCount, ease, std::move(Complete), scale, FlightSpin::None);
}

std::string SAUtil::FormatTime(float totalSeconds) {
    long long hours = static_cast<long long>(totalSeconds / 3600.0f);
    long long minutes = static_cast<long long>((totalSeconds - float(hours) * 3600.0f) / 60.0f);
    long long seconds = static_cast<long long>(totalSeconds - float(hours) * 3600.0f - float(minutes) * 60.0f);
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

int SAUtil::DaysToTargetDate(const std::string& targetDate) {
    auto parsed = Clock::parse(targetDate);
    if (!parsed) {
        Log::warning("SAUtil", "not a date: \"" + targetDate + "\"");
        return 0;
    }
    return Clock::daysBetween(*parsed, Clock::now());
}

bool SAUtil::isWidthSreen() { return double(Screen::width()) / double(Screen::height()) >= 0.7; }

bool SAUtil::IsIphoneXAbove() { return true; }

std::string SAUtil::GetFolderInTemp(const std::string& folderName) {
    return folderUnder(Paths::temporaryCachePath(), folderName);
}

std::string SAUtil::GetFolderInPersist(const std::string& folderName) {
    return folderUnder(Paths::persistentDataPath(), folderName);
}

std::string SAUtil::getJsonContent(const std::string& _filePath, const std::string& localFilePath) {
    std::string file = (std::filesystem::path(Paths::persistentDataPath()) / _filePath).string();
    std::error_code ec;
    if (!_filePath.empty() && std::filesystem::is_regular_file(file, ec))
        if (auto text = Resources::readFile(file)) return *text;
    if (!localFilePath.empty())
        if (auto text = Resources::loadText(localFilePath)) return *text;
    return {};
}
