#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/HoleOverlay.h"

#include <array>

namespace engine {
class Camera;
class Canvas;
class Node;
} // namespace engine

// A dark layer with a circular hole over a UI rectangle. The hole starts wide enough to uncover the
// whole canvas and shrinks onto the rectangle; touches inside the circle reach what lies below.
// Until a target is set the layer is dark all over.
class TeachCircle : public engine::HoleOverlay {
public:
    TeachCircle();

    engine::Handle<engine::Canvas> uiCanvas;
    engine::Handle<engine::Node> targetRT;
    std::array<engine::Vec2, 4> corners{}; // the target's world corners (bottom-left, clockwise)
    engine::Vec2 center;                   // canvas-local point
    float radius = 0;                      // canvas units
    float currentRadius = 0;               // the shrink's start; only ever grows
    float shrinkDuration = 0.3f;           // seconds

    // The material's parameters: "_Center" (x, y, 0, 0) and "_Slider" (radius, canvas units).
    engine::Vec2 centerParam() const { return centerParam_; }
    float sliderParam() const { return sliderParam_; }

    // renderCamera null: the target's own canvas decides how world maps to screen.
    void SetTarget(engine::Node* target, float timer, engine::Camera* renderCamera = nullptr);
    void ClearTaget() { targetRT = {}; }
    // False (the touch passes) at distance radius or less from the centre.
    bool IsRaycastLocationValid(engine::Vec2 sp, engine::Camera* eventCamera = nullptr) const;
    bool hitTest(engine::Vec2 screenPoint) const override { return IsRaycastLocationValid(screenPoint); }
    bool isShrinking() const { return shrinking_; }

    // The local point of a screen point in the canvas's rectangle.
    static engine::Vec2 ScreenToCanvasPos(const engine::Canvas& targetCanvas, engine::Vec2 screenPos,
                                          engine::Camera* renderCamera = nullptr);

protected:
    void update() override;
    // Places the drawn hole from the parameters once this frame's shrink step is done.
    void lateUpdate() override;

private:
    engine::Vec2 centerParam_;
    float sliderParam_ = 0;
    bool shrinking_ = false;
    float shrinkSeconds_ = 0;
};
