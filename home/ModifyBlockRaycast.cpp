/*
 * Makes the overlay a mask with a hole: a touch outside the highlighted area counts as a hit and
 * is caught, while one inside counts as a miss.
 */
#include "home/ModifyBlockRaycast.h"

#include "characters/BaseTools.h"
#include "platform/core/Node.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

using namespace engine;

bool ModifyBlockRaycast::hitTest(Vec2 screenPoint) const {
    Node* area = highLightArea.get();
    // Without an area there is no hole, so the whole overlay catches touches.
    if (!area) return true;
    // The area as seen through the home camera; without one, through its own canvas.
    BaseTools* tools = BaseTools::Instance();
    Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
    Vec2 world = cam ? cam->screenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy() : screenPoint;
    if (!cam)
        if (Canvas* canvas = Canvas::of(*area)) world = canvas->screenToWorld(screenPoint);
    bool inside = area->rect().contains(area->inverseTransformPoint(world));
    return !inside;
}
