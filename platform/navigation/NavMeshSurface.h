#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavMesh.h"

#include <memory>
#include <vector>

namespace engine {

// Places a navigation mesh in the world: mesh point p is at world point (node world x, y) + p.
// The node's rotation and scale are not applied. Agents walk the most recently enabled surface
// unless given one.
class NavMeshSurface : public Component {
public:
    std::shared_ptr<const NavMesh> mesh;

    // World point of mesh point (0, 0).
    Vec2 origin() const;
    Vec2 toMesh(Vec2 world) const { return world - origin(); }
    Vec2 toWorld(Vec2 meshPoint) const { return meshPoint + origin(); }

    // Every enabled surface on an active node, in the order they were enabled.
    static const std::vector<NavMeshSurface*>& all();
    // The last of all(), or null.
    static NavMeshSurface* current();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
