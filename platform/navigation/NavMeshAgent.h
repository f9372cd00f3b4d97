#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace engine {

class NavMesh;
class NavMeshSurface;

// Walks its node over a navigation mesh in the x-y plane. Every physics step it plans (when the
// destination changed or the node left its path), points desiredVelocity at the next corner of the
// straight path and moves the node's local position by velocity, sliding along walls so it stays on
// the mesh. Positions are in the node's parent space; z is kept. Agents do not avoid each other.
class NavMeshAgent : public Component {
public:
    // Top speed along the path, units per second.
    float speed = 3.5f;
    // Units per second squared toward desiredVelocity; 0 leaves velocity to whoever sets it.
    float acceleration = 0.0f;
    // Degrees per second; kept for callers, the agent never turns its node.
    float angularSpeed = 120.0f;
    bool updateRotation = true;
    bool updateUpAxis = true;
    // The agent counts as arrived this close to the end of its path (units).
    float stoppingDistance = 0.0f;
    // A stopped agent keeps its path but does not move.
    bool isStopped = false;
    // Units per second, applied every physics step (z ignored).
    Vec3 velocity;

    // The surface to walk; without one, NavMeshSurface::current().
    void setSurface(NavMeshSurface* surface);
    NavMeshSurface* surface() const;

    // Asks for a path to destination (parent space); it is planned at the next physics step.
    // False when there is no mesh to walk.
    bool setDestination(Vec3 destination);
    // Where the agent is heading: the walkable point closest to the requested destination once
    // planned, the request itself before.
    Vec3 destination() const;
    // Forgets the path; the agent stays where it is.
    void resetPath();

    // Speed toward the next corner, zero once within stoppingDistance of the end or without a path.
    Vec3 desiredVelocity() const { return desiredVelocity_; }
    // Along the remaining straight path (units); 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    // False when the destination is out of reach and the path ends at the closest reachable point.
    bool isPathComplete() const { return hasPath_ && pathComplete_; }
    // Paths are planned within the step, so none is ever pending.
    bool pathPending() const { return false; }
    // The corners still ahead, the end last (parent space).
    const std::vector<Vec2>& corners() const { return corners_; }

protected:
    void onEnable() override;
    void fixedUpdate() override;

private:
    // Conversions between the node's parent space and the surface's mesh space.
    Vec2 toMesh(const NavMeshSurface& s, Vec2 local) const;
    Vec2 toLocal(const NavMeshSurface& s, Vec2 meshPoint) const;
    // The usable surface, or null while there is no mesh to walk.
    const NavMeshSurface* walkableSurface() const;
    // Puts the node onto the mesh when it was moved from outside; returns its position.
    Vec2 settle(const NavMeshSurface& s);
    void plan(const NavMeshSurface& s, Vec2 from);
    void updateDesiredVelocity(Vec2 position);
    void advanceCorners(Vec2 position);

    Handle<NavMeshSurface> surface_;
    Vec3 requested_;
    bool hasRequest_ = false;
    bool needsPlan_ = false;
    bool hasPath_ = false;
    bool pathComplete_ = false;
    // Where this agent last put its node; any other position means it was moved from outside.
    Vec2 lastPosition_;
    bool placed_ = false;
    Vec2 segmentStart_;
    std::vector<Vec2> corners_;
    Vec3 desiredVelocity_;
};

} // namespace engine
