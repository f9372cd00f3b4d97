#pragma once
#include "platform/core/Math.h"

namespace engine {

class Canvas;
class Graphic;

// Finds the top-most UI graphic under a screen point over every canvas, in the order the renderer
// draws them: canvases of each camera (cameras by depth, canvases by sortingOrder), then overlay
// canvases by sortingOrder; inside a canvas later siblings and children are on top. A graphic counts
// when it is a raycast target on an active node, its rect holds the point, Graphic::hitTest agrees and
// every RectMask above it holds the point. A CanvasGroup with blocksRaycasts false makes the graphics
// below it transparent to rays; one with interactable false leaves the hit but marks it not
// interactable.
class UiRaycaster {
public:
    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        bool interactable = true;
        explicit operator bool() const { return graphic != nullptr; }
    };

    static Hit raycast(Vec2 screen);
};

} // namespace engine
