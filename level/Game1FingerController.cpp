#include "level/Game1FingerController.h"

#include "core/SAUtil.h"
#include "level/GameController.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/PanGesture.h"
#include "platform/input/PinchGesture.h"
#include "platform/input/TapGesture.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

using namespace engine;

namespace {
Handle<Game1FingerController> live;
// The pan's movement threshold: 0.02 units, taken as centimetres of screen.
constexpr float kPanThresholdCm = 0.02f;
} // namespace

Game1FingerController* Game1FingerController::instance() { return live.get(); }

void Game1FingerController::awake() {
    if (live && live.get() != this) {
        node().destroy();
        return;
    }
    live = this;
}

void Game1FingerController::onDestroy() {
    if (live.get() == this) live.reset();
}

void Game1FingerController::start() {
    if (!controller) controller = node().getComponent<GameController>();
    // Multi-touch and the 60 fps target are the platform's defaults here.
    auto* tap = node().addComponent<TapGesture>();
    auto* pan = node().addComponent<PanGesture>();
    pan->minTouches = pan->maxTouches = 1;
    pan->movementThresholdCm = kPanThresholdCm;
    auto* pinch = node().addComponent<PinchGesture>();
    for (GestureRecognizer* g : {static_cast<GestureRecognizer*>(tap), static_cast<GestureRecognizer*>(pan),
                                 static_cast<GestureRecognizer*>(pinch)}) {
        // The map's touch area: the gestures see touches on the map, not on items or bars.
        if (GameController* session = controller.get()) g->view = session->mapView;
    }
    tap->onStateChanged.add(this, &Game1FingerController::onTap);
    pan->onStateChanged.add(this, &Game1FingerController::onPan);
    pinch->onStateChanged.add(this, &Game1FingerController::onPinch);
    tap_ = tap;
    pan_ = pan;
    pinch_ = pinch;
}

float Game1FingerController::topBarHeight() const { return SAUtil::IsIphoneXAbove() ? topBarNotch : topBar; }

Vec2 Game1FingerController::ClampPosition(Vec2 pos) const {
    const float W = float(Screen::width()), H = float(Screen::height());
    const float s = canvasScaler > 0 ? canvasScaler : 1;
    const float c = curZoomFactor * mapWidth / 2;
    const float R = std::min(c, W / 2 / s);
    const float L = std::max(-c, -W / 2 / s);
    const float U = std::min(c, H / 2 / s - topBarHeight());
    const float D = std::max(-c, -H / 2 / s + bottomBarHeight);
    if (pos.x + c < R) pos.x = R - c;
    else if (pos.x - c > L) pos.x = L + c;
    if (pos.y - c > D) pos.y = D + c;
    else if (pos.y + c < U) pos.y = U - c;
    return pos;
}

Rect Game1FingerController::playAreaWorld() const {
    const float W = float(Screen::width()), H = float(Screen::height());
    const float s = canvasScaler > 0 ? canvasScaler : 1;
    Vec2 lo{-W / 2 / s, -H / 2 / s + bottomBarHeight};
    Vec2 hi{W / 2 / s, H / 2 / s - topBarHeight()};
    // Canvas units to world through the map root's parent: what the camera shows, wherever it is.
    Node* pivot = targetPivot.get();
    Node* frame = pivot ? pivot->parent() : nullptr;
    if (frame) {
        Vec2 centre = frame->transformPoint(frame->rect().center());
        Vec2 a = frame->transformPoint(frame->rect().center() + lo) - centre;
        Vec2 b = frame->transformPoint(frame->rect().center() + hi) - centre;
        lo = centre + a;
        hi = centre + b;
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Game1FingerController::IsRtInsideScreen(const Node& rt) const {
    return RectContains(playAreaWorld(), ItemToWorldRect(rt));
}

Rect Game1FingerController::ItemToWorldRect(const Node& rt) {
    const Vec3 scale = rt.lossyScale();
    const Vec2 size = rt.size();
    return Rect::fromCenter(rt.position().xy(), {size.x * scale.x, size.y * scale.y});
}

bool Game1FingerController::RectContains(Rect rect, Rect inside) {
    return rect.contains(inside.min()) && rect.contains(inside.max());
}

void Game1FingerController::onTap(GestureRecognizer& g) {
    if (!isActiveAndEnabled() || !isTapEnabled || g.state() != GestureRecognizer::Recognized) return;
    if (GameController* session = controller.get()) session->OnTap(g);
}

void Game1FingerController::settleInBounds(Vec2 from) {
    Node* pivot = targetPivot.get();
    if (!pivot) return;
    Tweens::kill(*pivot);
    Tweens::anchorPos(*pivot, ClampPosition(from) + Vec2{0, restOffset}, settleSeconds);
}

void Game1FingerController::onPan(GestureRecognizer& g) {
    Node* pivot = targetPivot.get();
    if (!isActiveAndEnabled() || !isMoveEnabled || !pivot) return;
    auto& pan = static_cast<PanGesture&>(g);
    switch (g.state()) {
    case GestureRecognizer::State::Began:
        Tweens::kill(*pivot);
        curPosition = pivot->anchoredPosition();
        // The movement that passed the threshold counts too, so the map stays under the finger.
        [[fallthrough]];
    case GestureRecognizer::State::Changed:
        curPosition += pan.deltaPosition() / (canvasScaler > 0 ? canvasScaler : 1);
        pivot->setAnchoredPosition(curPosition);
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        settleInBounds(curPosition);
        break;
    default:
        break;
    }
}

void Game1FingerController::onPinch(GestureRecognizer& g) {
    Node* pivot = targetPivot.get();
    if (!isActiveAndEnabled() || !isZoomEnabled || !pivot) return;
    auto& pinch = static_cast<PinchGesture&>(g);
    switch (g.state()) {
    case GestureRecognizer::State::Changed: {
        const float target = curZoomFactor + zoomSpeed * (pinch.scaleFactor() - 1);
        targetZoomScale = target;
        const float dt = Time::deltaTime();
        curZoomFactor = math::smoothDamp(curZoomFactor, target, currentZoomVelocity, 3 * dt, dt);
        curZoomFactor = std::clamp(curZoomFactor, minScale, maxScale);
        pivot->setLocalScale({curZoomFactor, curZoomFactor, curZoomFactor});
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        settleInBounds(pivot->anchoredPosition());
        break;
    default:
        break;
    }
}
