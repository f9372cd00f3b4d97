#pragma once
#include "platform/ui/PointerEvent.h"

namespace engine {

// Mixin for a component that takes pointer presses: a UI graphic's node (or an ancestor) or a world
// collider's node (or an ancestor). Input calls the first handler it finds going up from the hit node.
// Down and up go to the handler that was pressed; exit when the pointer first leaves it while down;
// click on an up over that same handler. A cancelled pointer gets up without click.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

} // namespace engine
