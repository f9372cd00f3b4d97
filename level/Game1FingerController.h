#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class GestureRecognizer;
class Node;
class PanGesture;
class PinchGesture;
class TapGesture;
} // namespace engine
class GameController;

// Moves and scales the map root under the player's fingers: one finger pans, two pinch, a short tap
// goes to the session as a possible wrong tap. Released pans and pinches glide back into bounds.
// Positions are canvas units relative to the centre of the map root's parent.
class Game1FingerController : public engine::Component {
public:
    // Vertical rest offset of the map root (canvas units).
    static constexpr float restOffset = 250.0f;
    // Height of the item bar and of the top bar (with and without a notch), canvas units.
    static constexpr float bottomBarHeight = 400.0f;
    static constexpr float topBarNotch = 330.0f, topBar = 270.0f;
    static constexpr float settleSeconds = 0.2f;

    static Game1FingerController* instance();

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
    bool isTapEnabled = true, isMoveEnabled = true, isZoomEnabled = true;

    // The position brought into bounds (the map is treated as square).
    engine::Vec2 ClampPosition(engine::Vec2 pos) const;
    // The item lies wholly in the play area between the top bar and the item bar.
    bool IsRtInsideScreen(const engine::Node& rt) const;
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
    void onDestroy() override;

private:
    float topBarHeight() const;
    void onTap(engine::GestureRecognizer& g);
    void onPan(engine::GestureRecognizer& g);
    void onPinch(engine::GestureRecognizer& g);
    void settleInBounds(engine::Vec2 from);

    engine::Handle<engine::TapGesture> tap_;
    engine::Handle<engine::PanGesture> pan_;
    engine::Handle<engine::PinchGesture> pinch_;
};
