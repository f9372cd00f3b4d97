#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

#include <memory>
#include <optional>

namespace engine {
class Image;
class Sprite;
} // namespace engine
class GameController;

// One slot of the item bar: the picture of an item still to find, a done overlay that fills when the
// item arrives, and the scroll that brings the slot into view when its item is tapped.
class BottomChip : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float fillSeconds = 0.5f;
    static constexpr float scrollSeconds = 0.2f;
    static constexpr float landScale = 1.15f, landSeconds = 0.25f; // the bounce when its item lands

    engine::Handle<engine::Image> showImg;
    engine::Handle<engine::Image> completeImg; // fill 0..1
    engine::Handle<GameController> controller;

    void Init(GameController* controller, std::shared_ptr<engine::Sprite> sprite);
    // Bounces and fills the done overlay (0.5 s), then hides the slot so the bar closes the gap.
    void collected();
    // Tweens the bar's anchored x so that this slot is in view (0.2 s), when the rule asks for it.
    void ScrollToTarget();
    // The level-1 tutorial's tap: stops taking taps and asks the session for the item-tap tutorial.
    void Click();
    // The slot takes taps again (only the level-1 tutorial asks for it).
    void EnableClick();

    // The bar's target anchored x for a slot at anchored x slotX in a bar at anchored x barX of width
    // barWidth (canvas units); nothing when the bar stays where it is.
    static std::optional<float> scrollTarget(float slotX, float barX, float barWidth);

    void onPointerClick(const engine::PointerEvent&) override { Click(); }

private:
    engine::Image* frame() const;
};
