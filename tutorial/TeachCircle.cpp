/*
 * Shrinks a circular hole in a dark layer onto a target and decides which touches the layer
 * blocks. Setting a target converts its corners from world through screen to canvas-local units,
 * which yields the centre, the final radius and the starting radius. Updates then move the drawn
 * radius between the two, and the late step turns it into a world-space ellipse. Touches are
 * tested in the same canvas-local units.
 */
#include "tutorial/TeachCircle.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

using namespace engine;

namespace {

// Corners 0 and 2 are opposite each other; SetTarget relies on this order for the diagonal and the
// midpoint.
std::array<Vec2, 4> worldCorners(const Node& n) {
    const Rect r = n.rect();
    return {n.transformPoint({r.xMin(), r.yMin()}), n.transformPoint({r.xMin(), r.yMax()}),
            n.transformPoint({r.xMax(), r.yMax()}), n.transformPoint({r.xMax(), r.yMin()})};
}

// The named camera wins, then the owner's canvas, then the main camera; with none of them the
// world point is used as the screen point.
Vec2 worldToScreen(const Node& owner, Vec2 world, Camera* renderCamera) {
    if (renderCamera) return renderCamera->worldToScreenPoint({world.x, world.y, 0}).xy();
    if (const Canvas* canvas = Canvas::of(owner)) return canvas->worldToScreen(world);
    if (const Camera* main = Camera::main()) return main->worldToScreenPoint({world.x, world.y, 0}).xy();
    return world;
}

} // namespace

TeachCircle::TeachCircle() {
    setColor(Color(0, 0, 0, 0.6f));
    holeShape = Shape::Ellipse;
}

Vec2 TeachCircle::ScreenToCanvasPos(const Canvas& targetCanvas, Vec2 screenPos, Camera* renderCamera) {
    // An overlay canvas lies in screen space whatever camera is named.
    const Vec2 world = (renderCamera && targetCanvas.mode == Canvas::Mode::Camera)
                           ? renderCamera->screenToWorldPoint({screenPos.x, screenPos.y, 0}).xy()
                           : targetCanvas.screenToWorld(screenPos);
    return targetCanvas.node().inverseTransformPoint(world);
}

// Without a target or a canvas nothing changes, so a running shrink goes on.
void TeachCircle::SetTarget(Node* target, float timer, Camera* renderCamera) {
    Canvas* canvas = uiCanvas.get();
    if (!target || !canvas) return;
    targetRT = target;
    shrinkDuration = timer;
    corners = worldCorners(*target);
    const Vec2 a = ScreenToCanvasPos(*canvas, worldToScreen(*target, corners[0], renderCamera), renderCamera);
    const Vec2 b = ScreenToCanvasPos(*canvas, worldToScreen(*target, corners[2], renderCamera), renderCamera);
    // Half the diagonal, so the circle passes through the rectangle's corners: 60 by 80 gives a
    // radius of 50.
    radius = (b - a).length() * 0.5f;
    const Vec2 mid = (corners[0] + corners[2]) * 0.5f;
    center = ScreenToCanvasPos(*canvas, worldToScreen(*target, mid, renderCamera), renderCamera);
    centerParam_ = center;
    // The farthest canvas corner sets the start: from the middle of an 800 by 600 canvas that is
    // 500.
    for (const Vec2 corner : worldCorners(canvas->node())) {
        const Vec2 local = ScreenToCanvasPos(*canvas, canvas->worldToScreen(corner), renderCamera);
        currentRadius = std::max(currentRadius, (local - center).length());
    }
    sliderParam_ = currentRadius;
    shrinking_ = true;
    shrinkSeconds_ = 0;
}

void TeachCircle::update() {
    if (!shrinking_) return;
    shrinkSeconds_ += Time::deltaTime();
    // A duration of 0 or less fails this test on the first update, so the hole jumps to its final
    // radius and the division is never reached. Otherwise the shrink is linear: from 500 to 50 in
    // 0.3 s, it stands at 275 after 0.15 s.
    if (shrinkSeconds_ < shrinkDuration) {
        sliderParam_ =
            currentRadius - std::min(shrinkSeconds_ / shrinkDuration, 1.0f) * (currentRadius - radius);
        return;
    }
    sliderParam_ = radius;
    shrinking_ = false;
}

void TeachCircle::lateUpdate() {
    const Canvas* canvas = uiCanvas.get();
    if (!canvas || sliderParam_ <= 0) {
        clearHole();
        return;
    }
    const Affine2 toWorld = canvas->node().worldMatrix();
    const float diameter = 2 * sliderParam_;
    // The lengths of the matrix's two axes are the canvas's scales: at scale 2, a radius of 50
    // becomes a width of 200. Unequal scales give an ellipse.
    const Vec2 size{Vec2{toWorld.a, toWorld.b}.length() * diameter,
                    Vec2{toWorld.c, toWorld.d}.length() * diameter};
    setEllipseHole(toWorld.apply(centerParam_), size);
}

// Tests against the final radius, not the drawn one, so during the shrink a touch in the still
// uncovered outer part is already blocked. Without a canvas every touch is blocked.
bool TeachCircle::IsRaycastLocationValid(Vec2 sp, Camera* eventCamera) const {
    const Canvas* canvas = uiCanvas.get();
    if (!canvas) return true;
    return (ScreenToCanvasPos(*canvas, sp, eventCamera) - center).length() > radius;
}
