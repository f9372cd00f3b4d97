#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The spotlight: darkens the screen except a hole over a target, which closes in from five times its
// size and then calls back once, with optional rings pulsing out from it. The hole's first child is
// the darkening (a SearchLight); the hole's own picture only shapes the hole.
class Focus : public engine::Component {
public:
    static constexpr float startScale = 5.0f;
    static constexpr float closeRate = 10.0f;   // per second, of the remaining scale
    static constexpr float closedScale = 1.02f; // at or below: done
    static constexpr engine::Color darkening{0, 0, 0, 0.5f};
    static constexpr float ringStartScale = 0.9f, ringEndScale = 1.3f;
    static constexpr float ringSeconds = 1.2f;
    static constexpr float ringStaggerSeconds = 0.6f; // ring k starts 0.6 k s later

    engine::Handle<engine::Node> tutorShowArea; // the hole
    std::vector<engine::Handle<engine::Node>> circles;
    bool focusLocal = false; // closing in
    float scaleParam = 1;
    std::function<void()> completeAction;

    // pos: a world position seen through the home camera. size in the overlay's canvas units;
    // targetSp null keeps the hole's picture.
    void Show(engine::Vec3 pos, engine::Vec2 size, std::shared_ptr<engine::Sprite> targetSp,
              std::function<void()> complete, bool needCircleAnim);
    // The same for a point already on the screen (pixels, bottom-left origin).
    void ShowAtScreenPoint(engine::Vec2 screenPoint, engine::Vec2 size,
                           std::shared_ptr<engine::Sprite> targetSp, std::function<void()> complete,
                           bool needCircleAnim);
    void Hide();

protected:
    void awake() override;
    void update() override;
    void lateUpdate() override;

private:
    void startRings(engine::Vec2 anchored, engine::Vec2 size);
    void hideRings();
    // The darkening's hole follows the hole node's rect and picture.
    void followArea();
};
