#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/HoleOverlay.h"

#include <functional>
#include <memory>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The guide's dimming highlight: darkens the screen except the highlight rectangle, which shrinks
// onto the target and then calls the guide back once. Touches inside the rectangle reach the target.
class TutorFocus : public engine::HoleOverlay {
public:
    static constexpr float shrinkSeconds = 0.3f;
    static constexpr float startScale = 2.0f;  // the rectangle's scale when it appears
    static constexpr float ringScale = 1.25f;  // the ring's pulse
    static constexpr float ringSeconds = 0.6f; // one way of the pulse

    engine::Handle<engine::Node> tutorShowArea; // the highlight rectangle (with an Image)
    engine::Handle<engine::Node> ring;          // the pulsing ring around it

    // screenPoint in pixels; size in canvas units; sp null keeps the rectangle's picture.
    void Show(engine::Vec2 screenPoint, engine::Vec2 size, std::shared_ptr<engine::Sprite> sp,
              std::function<void()> complete, bool needCircleAnim);
    void Hide();
    bool hitTest(engine::Vec2 screenPoint) const override;

protected:
    void lateUpdate() override;

private:
    void followArea();
};
