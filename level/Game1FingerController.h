#pragma once
#include "core/YaSingleMono.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace engine {
class GestureRecognizer;
class Node;
class PanGesture;
class PinchGesture;
class TapGesture;
} // namespace engine
class GameController;

// Moves and scales the map root under the player's fingers: one finger pans, two pinch, a short tap
// goes to the session as a possible wrong tap, a double tap zooms in on its point (and out again).
// Released pans and pinches glide back into bounds.
// Positions are canvas units relative to the centre of the map root's parent.
class Game1FingerController : public YaSingleMono<Game1FingerController, SingletonPolicy::FirstKeeps> {
public:
    // Height of the item bar and of the top bar (with and without a notch), canvas units.
    static constexpr float bottomBarHeight = 400.0f;
    static constexpr float topBarNotch = 330.0f, topBar = 270.0f;
    // The top bar's height on this screen: taller on a notched one.
    static float topBarHeight();
    static constexpr float settleSeconds = 0.2f;
    // The largest zoom is at least this many times the resting one.
    static constexpr float maxZoomRatio = 3.0f;
    // At the largest zoom the smallest item shows at least this wide: 44 px on a 720-px-wide screen.
    static constexpr float minItemShown = 88.0f;
    // A double tap zooms to this many times the resting zoom (within the largest).
    static constexpr float doubleTapZoomRatio = 2.0f;
    static constexpr float doubleTapSeconds = 0.35f, doubleTapZoomSeconds = 0.25f;
    static constexpr float doubleTapMaxDistanceCm = 0.8f;
    // Room kept between a button over the map and an item brought out from under it, canvas units.
    static constexpr float overlayGap = 20.0f;

    engine::Handle<GameController> controller;
    engine::Handle<engine::Node> targetPivot;
    engine::Vec2 curPosition;
    float canvasScaler = 1;  // screen pixels per canvas unit
    float curZoomFactor = 1; // the map root's uniform scale
    float minScale = 1, maxScale = 1;
    float targetZoomScale = 0;
    float zoomSpeed = 1;
    float currentZoomVelocity = 0;
    float mapWidth = 2001; // canvas units
    float mapHeight = 0;   // canvas units; 0: as wide as high
    bool isTapEnabled = true, isMoveEnabled = true, isZoomEnabled = true;
    // The level's buttons over the map. An item under one is not in view, and the pan bounds leave
    // room at the sides to bring every item out from under them.
    std::vector<engine::Handle<engine::Node>> overlays;

    // The position brought into bounds: at the current zoom the map covers the play area, and may
    // leave a strip at either side as wide as the buttons over the map reach in.
    engine::Vec2 ClampPosition(engine::Vec2 pos) const;
    // The item lies wholly in the play area between the top bar and the item bar, under no button.
    bool IsRtInsideScreen(const engine::Node& rt) const;
    // The smallest zoom at which the map covers the play area: the resting zoom.
    float RestZoom() const;
    // Where the map root rests: its centre on the centre of the play area.
    engine::Vec2 RestPosition() const;
    // The play area between the bars, canvas units relative to the centre of the map root's parent.
    engine::Rect playArea() const;
    // How far in from the nearer side the buttons over the map reach, plus overlayGap; 0 without any.
    float sideMargin() const;
    // Zooms to zoom about the canvas point (relative to the map root's parent's centre), in bounds.
    void ZoomAbout(engine::Vec2 point, float zoom, float duration);
    // Centre = the item's world position, size = its size times its world scale.
    static engine::Rect ItemToWorldRect(const engine::Node& rt);
    // Both corners of inside lie in rect (lower edges inclusive, upper edges exclusive).
    static bool RectContains(engine::Rect rect, engine::Rect inside);
    // The play area in world units, through the canvas of the map root's parent.
    engine::Rect playAreaWorld() const;

    engine::TapGesture* tapGesture() const { return tap_.get(); }
    engine::PanGesture* panGesture() const { return pan_.get(); }
    engine::PinchGesture* pinchGesture() const { return pinch_.get(); }

protected:
    void awake() override;
    void start() override;

private:
    // n's rectangle in canvas units relative to the centre of the map root's parent.
    engine::Rect inFrame(const engine::Node& n) const;
    engine::Vec2 screenToFrame(engine::Vec2 screen) const;
    void onTap(engine::GestureRecognizer& g);
    void onPan(engine::GestureRecognizer& g);
    void onPinch(engine::GestureRecognizer& g);
    void settleInBounds(engine::Vec2 from);

    engine::Handle<engine::TapGesture> tap_;
    engine::Handle<engine::PanGesture> pan_;
    engine::Handle<engine::PinchGesture> pinch_;
    double lastTapTime_ = -1;
    engine::Vec2 lastTapScreen_;
};
