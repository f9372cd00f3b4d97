/*
 * Turns tap, pan and pinch gestures into movement and scale of the map root, and answers whether
 * an item is in clear view. start creates the recognizers and ties them to the session's map view.
 * The gesture handlers share curZoomFactor, curPosition and the root's running tweens; drags may
 * leave the bounds, and on release settleInBounds glides the root back through ClampPosition. All
 * bounds derive from playArea, the space between the bars, and from sideMargin, the room taken by
 * overlay buttons.
 */
#include "level/Game1FingerController.h"

#include "core/SAUtil.h"
#include "level/GameController.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/PanGesture.h"
#include "platform/input/PinchGesture.h"
#include "platform/input/TapGesture.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

using namespace engine;

namespace {
// The pan's movement threshold: 0.02 units, taken as centimetres of screen.
constexpr float kPanThresholdCm = 0.02f;
} // namespace

void Game1FingerController::awake() {
    YaSingleMono::awake();
    // The first instance stays; a later one removes its whole node.
    if (!isInstance()) node().destroy();
}

void Game1FingerController::start() {
    if (!controller) controller = node().getComponent<GameController>();
    // Multi-touch and the 60 fps target are the platform's defaults here.
    auto* tap = node().addComponent<TapGesture>();
    auto* pan = node().addComponent<PanGesture>();
    // One finger exactly, so a two-finger pinch does not also drag the map.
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

float Game1FingerController::topBarHeight() {
    return SAUtil::IsIphoneXAbove() ? topBarNotch : topBar;
}

Rect Game1FingerController::playArea() const {
    const float W = float(Screen::width()), H = float(Screen::height());
    const float s = canvasScaler > 0 ? canvasScaler : 1;
    // Example at 720 x 1600 pixels and 0.5 pixels per unit, without a notch: the canvas is 1440 x
    // 3200, bottom is -1600 + 400 = -1200 and top is 1600 - 270 = 1330. The area is 2530 high and
    // its centre lies at y = 65, above the screen's centre because the lower bar is taller.
    const float bottom = -H / 2 / s + bottomBarHeight, top = H / 2 / s - topBarHeight();
    return {-W / 2 / s, bottom, W / s, std::max(top - bottom, 0.0f)};
}

Rect Game1FingerController::inFrame(const Node& n) const {
    Node* pivot = targetPivot.get();
    Node* frame = pivot ? pivot->parent() : nullptr;
    const Rect local = n.rect();
    // Goes through world space, as the node may hang under another parent. The corners are sorted
    // afterwards, since a negative scale would swap them.
    const Vec2 a = n.transformPoint(local.min()), b = n.transformPoint(local.max());
    if (!frame) return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    const Vec2 centre = frame->rect().center();
    const Vec2 lo = frame->inverseTransformPoint(a) - centre, hi = frame->inverseTransformPoint(b) - centre;
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
}

float Game1FingerController::sideMargin() const {
    const Rect area = playArea();
    float reach = 0;
    for (const auto& overlay : overlays) {
        const Node* n = overlay.get();
        if (!n || !n->activeInHierarchy()) continue;
        const Rect r = inFrame(*n);
        // Only what stands over the play area counts.
        if (r.yMax() <= area.yMin() || r.yMin() >= area.yMax()) continue;
        // The smaller distance tells which side the button belongs to. In an area from -720 to
        // 720, a button from 560 to 700 gives 1420 from the left and 160 from the right, so it
        // reaches in 160 and the margin becomes 180.
        const float fromLeft = r.xMax() - area.xMin(), fromRight = area.xMax() - r.xMin();
        reach = std::max(reach, std::min(fromLeft, fromRight));
    }
    return reach > 0 ? reach + overlayGap : 0.0f;
}

float Game1FingerController::RestZoom() const {
    const Rect area = playArea();
    const float w = mapWidth > 0 ? mapWidth : 1;
    const float h = mapHeight > 0 ? mapHeight : w;
    // The larger ratio makes the map cover both directions. A 2001-unit square map in a 1440 x
    // 2530 area needs 0.72 for the width but 1.264 for the height, so it rests at 1.264.
    return std::max(area.width / w, area.height / h);
}

Vec2 Game1FingerController::RestPosition() const {
    return {0, playArea().center().y};
}

Vec2 Game1FingerController::ClampPosition(Vec2 pos) const {
    const Rect area = playArea();
    const float margin = sideMargin();
    const float halfW = curZoomFactor * mapWidth / 2;
    const float halfH = curZoomFactor * (mapHeight > 0 ? mapHeight : mapWidth) / 2;
    // Each edge of the map stays on or beyond its side of the play area (the sides less the margin).
    auto clampAxis = [](float v, float lo, float hi) {
        // When the map is too small to cover the area the limits cross; it is then centred, and
        // std::clamp is not called with low above high, which is undefined.
        return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
    };
    // For that map at rest, half its side is 1265. A margin of 180 lets x run from 720 - 180 -
    // 1265 = -725 to 725, while y is held at 1330 - 1265 = 65.
    pos.x = clampAxis(pos.x, area.xMax() - margin - halfW, area.xMin() + margin + halfW);
    pos.y = clampAxis(pos.y, area.yMax() - halfH, area.yMin() + halfH);
    return pos;
}

Rect Game1FingerController::playAreaWorld() const {
    const Rect area = playArea();
    Vec2 lo = area.min(), hi = area.max();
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
    const Rect item = ItemToWorldRect(rt);
    // The item must lie wholly in the play area before the buttons are looked at; one overlapping
    // button is then enough to refuse it.
    if (!RectContains(playAreaWorld(), item)) return false;
    for (const auto& overlay : overlays) {
        const Node* n = overlay.get();
        if (!n || !n->activeInHierarchy()) continue;
        const Vec2 a = n->transformPoint(n->rect().min()), b = n->transformPoint(n->rect().max());
        // Two rectangles are apart if a gap separates them on either axis; merely touching edges
        // do not count as covered.
        const bool apart = std::max(a.x, b.x) <= item.xMin() || std::min(a.x, b.x) >= item.xMax() ||
                           std::max(a.y, b.y) <= item.yMin() || std::min(a.y, b.y) >= item.yMax();
        if (!apart) return false;
    }
    return true;
}

Rect Game1FingerController::ItemToWorldRect(const Node& rt) {
    const Vec3 scale = rt.lossyScale();
    const Vec2 size = rt.size();
    return Rect::fromCenter(rt.position().xy(), {size.x * scale.x, size.y * scale.y});
}

bool Game1FingerController::RectContains(Rect rect, Rect inside) {
    return rect.contains(inside.min()) && rect.contains(inside.max());
}

Vec2 Game1FingerController::screenToFrame(Vec2 screen) const {
    const float s = canvasScaler > 0 ? canvasScaler : 1;
    // Moves the origin from the screen's corner to its centre, then turns pixels into canvas
    // units, the form ZoomAbout expects.
    return (screen - Vec2{float(Screen::width()), float(Screen::height())} / 2) / s;
}

void Game1FingerController::onTap(GestureRecognizer& g) {
    if (!isActiveAndEnabled() || !isTapEnabled || g.state() != GestureRecognizer::Recognized) return;
    // The second tap of a double tap zooms instead of counting as another wrong tap.
    const double now = Time::time();
    const Vec2 at = g.screenPosition();
    // Both time and distance must match. The distance limit is in centimetres, so it is the same
    // finger movement on screens of different density.
    const bool second =
        lastTapTime_ >= 0 && now - lastTapTime_ <= doubleTapSeconds &&
        (at - lastTapScreen_).length() <= doubleTapMaxDistanceCm * Input::pixelsPerCentimetre();
    if (second && isZoomEnabled) {
        // Forgets the pair, so a quick third tap starts a new one instead of zooming again.
        lastTapTime_ = -1;
        // The 1% slack keeps small rounding differences from passing for a zoomed-in map.
        const bool zoomedIn = curZoomFactor > minScale * 1.01f;
        if (zoomedIn)
            ZoomAbout(screenToFrame(at), minScale, doubleTapZoomSeconds);
        else
            ZoomAbout(screenToFrame(at), std::min(maxScale, minScale * doubleTapZoomRatio),
                      doubleTapZoomSeconds);
        return;
    }
    // The first tap is passed on at once rather than held back to see whether a second follows.
    lastTapTime_ = now;
    lastTapScreen_ = at;
    if (GameController* session = controller.get()) session->OnTap(g);
}

void Game1FingerController::ZoomAbout(Vec2 point, float zoom, float duration) {
    Node* pivot = targetPivot.get();
    if (!pivot) return;
    zoom = std::clamp(zoom, minScale, std::max(minScale, maxScale));
    const float from = curZoomFactor > 0 ? curZoomFactor : 1;
    // The map point under point stays under it.
    const Vec2 to = point - (point - pivot->anchoredPosition()) * (zoom / from);
    // Must be set before ClampPosition below, which reads it: the bounds have to be those of the
    // final zoom, not of the one being left.
    curZoomFactor = targetZoomScale = zoom;
    currentZoomVelocity = 0;
    // Stops a glide or zoom still running, which would otherwise pull against the new tweens.
    Tweens::kill(*pivot);
    Tweens::scale(*pivot, {zoom, zoom, zoom}, duration);
    Tweens::anchorPos(*pivot, ClampPosition(to), duration);
}

void Game1FingerController::settleInBounds(Vec2 from) {
    Node* pivot = targetPivot.get();
    if (!pivot) return;
    Tweens::kill(*pivot);
    Tweens::anchorPos(*pivot, ClampPosition(from), settleSeconds);
}

void Game1FingerController::onPan(GestureRecognizer& g) {
    Node* pivot = targetPivot.get();
    if (!isActiveAndEnabled() || !isMoveEnabled || !pivot) return;
    auto& pan = static_cast<PanGesture&>(g);
    switch (g.state()) {
    case GestureRecognizer::State::Began:
        // The finger takes over from a running glide, and the drag starts from where the map is
        // now.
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
        // Changed applies no bounds, so the map can be dragged past its edge; here it glides back.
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
        // Smooths over about three frames whatever their length; currentZoomVelocity carries the
        // speed from one call to the next.
        curZoomFactor = math::smoothDamp(curZoomFactor, target, currentZoomVelocity, 3 * dt, dt);
        // Limits the zoom after smoothing, so the map never shows a scale outside the allowed
        // range even if the target lies beyond it.
        curZoomFactor = std::clamp(curZoomFactor, minScale, maxScale);
        pivot->setLocalScale({curZoomFactor, curZoomFactor, curZoomFactor});
        break;
    }
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        // Pinching changes only the scale, so a map made smaller may no longer cover the play
        // area; the position is corrected when the fingers lift.
        settleInBounds(pivot->anchoredPosition());
        break;
    default:
        break;
    }
}
