/*
 * Finds the UI graphic under a screen point by following the draw order backwards. raycast gathers
 * the outermost enabled canvases of the scenes, arranges them as they are drawn and searches from
 * the last one, stopping at the first canvas that yields a hit. hitNode searches inside one canvas
 * and carries the interactable flag down from parent to child.
 */
#include "platform/input/UiRaycaster.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// A canvas nested below a listed one is not listed itself: hitNode reaches its graphics through
// the outer canvas.
void collectCanvases(Node& node, std::vector<Canvas*>& out) {
    if (!node.activeInHierarchy()) return;
    for (auto& c : node.components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && c->enabled() && !c->isPendingDestroy()) {
            out.push_back(canvas);
            return; // a canvas owns its subtree
        }
    for (auto& child : node.children())
        collectCanvases(*child, out);
}

// Walks the subtree in draw order; the last graphic that takes the point is the top-most.
void hitNode(Node& node, const Canvas& canvas, Vec2 screen, Vec2 world, bool interactable,
             UiRaycaster::Hit& hit) {
    if (!node.activeInHierarchy()) return;
    // Groups and masks are applied before the graphics, so they also govern graphics on their own
    // node, whatever the component order. Returning here drops the whole subtree.
    for (auto& c : node.components()) {
        if (!c->enabled() || c->isPendingDestroy()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            if (!group->blocksRaycasts) return;
            // Once false, the flag stays false further down: an inner group cannot switch
            // interaction back on.
            interactable = interactable && group->interactable;
        } else if (dynamic_cast<RectMask*>(c.get())) {
            if (!node.rect().contains(node.inverseTransformPoint(world))) return;
        }
    }
    for (auto& c : node.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !c->enabled() || c->isPendingDestroy() || !g->raycastTarget()) continue;
        if (!node.rect().contains(node.inverseTransformPoint(world)) || !g->hitTest(screen)) continue;
        hit.graphic = g;
        hit.interactable = interactable;
        hit.canvas = const_cast<Canvas*>(&canvas);
    }
    for (auto& child : node.children())
        hitNode(*child, canvas, screen, world, interactable, hit);
}
} // namespace

UiRaycaster::Hit UiRaycaster::raycast(Vec2 screen) {
    Hit hit;
    if (!Engine::exists()) return hit;
    std::vector<Canvas*> canvases;
    for (Scene* scene : Engine::current().scenes())
        collectCanvases(scene->root(), canvases);
    // The sort is stable, so canvases with equal sortingOrder keep their scene and hierarchy
    // order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // The renderer's order: each camera's canvases, then those of switched-off cameras, then overlays.
    std::vector<Canvas*> drawOrder;
    const auto cameras = Camera::all();
    for (Camera* camera : cameras)
        for (Canvas* c : canvases)
            if (c->mode == Canvas::Mode::Camera && c->camera == camera) drawOrder.push_back(c);
    for (Canvas* c : canvases)
        if (c->cameraSwitchedOff(cameras)) drawOrder.push_back(c);
    for (Canvas* c : canvases)
        if (c->mode == Canvas::Mode::Overlay || !c->camera) drawOrder.push_back(c);
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        Canvas& canvas = **it;
        // Only canvases down to the one that is hit are laid out and searched.
        canvas.layout();
        hitNode(canvas.node(), canvas, screen, canvas.screenToWorld(screen), true, hit);
        if (hit) return hit;
    }
    return hit;
}

} // namespace engine
