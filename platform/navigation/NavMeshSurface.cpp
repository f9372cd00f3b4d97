/*
 * Keeps one shared list of enabled surfaces, appended on enable and erased on disable, so its back
 * is the latest one still enabled; mesh coordinates are offset by the node's position, read on
 * every call.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/core/Node.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<NavMeshSurface*>& registry() {
    static std::vector<NavMeshSurface*> surfaces;
    return surfaces;
}
} // namespace

Vec2 NavMeshSurface::origin() const {
    return node().position().xy();
}

const std::vector<NavMeshSurface*>& NavMeshSurface::all() {
    return registry();
}

NavMeshSurface* NavMeshSurface::current() {
    return registry().empty() ? nullptr : registry().back();
}

void NavMeshSurface::onEnable() {
    registry().push_back(this);
}

void NavMeshSurface::onDisable() {
    std::erase(registry(), this);
}

} // namespace engine
