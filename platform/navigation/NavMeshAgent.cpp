/*
 * Each fixedUpdate puts the agent on the mesh, plans if a plan is due, brings the velocity towards
 * the wanted one and slides the node along the surface. Positions and corners are kept in the
 * parent's local space, and toMesh and toLocal convert them around calls to NavMesh. needsPlan_
 * carries a due plan to the next fixedUpdate, and lastPosition_ shows settle when something else
 * has moved the node. settle can itself ask for a plan, so it runs before needsPlan_ is tested.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>

namespace engine {

namespace {

// Positions closer than this are the same point (units).
constexpr float kSamePoint = 1e-4f;
// A corner this close counts as reached (units).
constexpr float kCornerReach = 1e-3f;
// Farther than this from the current path segment means the agent left its path (units).
constexpr float kOffPath = 0.1f;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = dot(ab, ab);
    // t is how far along the segment the nearest point lies, clamped to its ends: from (0,0) to
    // (4,0), p = (6,0) gives 24 / 16 = 1.5, so 1 and a distance of 2. A segment of no length
    // measures to a.
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

} // namespace

void NavMeshAgent::setSurface(NavMeshSurface* surface) {
    surface_ = surface;
    // Makes settle check the position against the new mesh even if the node has not moved.
    placed_ = false;
    if (hasRequest_) needsPlan_ = true;
}

NavMeshSurface* NavMeshAgent::surface() const {
    if (NavMeshSurface* s = surface_.get()) return s;
    return NavMeshSurface::current();
}

const NavMeshSurface* NavMeshAgent::walkableSurface() const {
    const NavMeshSurface* s = surface();
    return s && s->mesh && !s->mesh->empty() ? s : nullptr;
}

Vec2 NavMeshAgent::toMesh(const NavMeshSurface& s, Vec2 local) const {
    const Vec2 world = node().parent() ? node().parent()->transformPoint(local) : local;
    return s.toMesh(world);
}

Vec2 NavMeshAgent::toLocal(const NavMeshSurface& s, Vec2 meshPoint) const {
    const Vec2 world = s.toWorld(meshPoint);
    return node().parent() ? node().parent()->inverseTransformPoint(world) : world;
}

bool NavMeshAgent::setDestination(Vec3 destination) {
    // Setting the same target again and again does not by itself cause a new plan.
    const bool changed = !hasRequest_ || (destination.xy() - requested_.xy()).length() > kSamePoint;
    requested_ = destination;
    hasRequest_ = true;
    const NavMeshSurface* s = walkableSurface();
    if (!s) return false;
    if (changed || needsPlan_) {
        // settle may raise needsPlan_, and plan, running after it, clears it again. A switched-off
        // agent is not moved, so its plan waits for fixedUpdate.
        if (isActiveAndEnabled())
            plan(*s, settle(*s));
        else
            needsPlan_ = true;
    }
    return true;
}

// With a path this is where the path ends, which may be short of the requested point; z comes from
// the request, as the mesh is flat.
Vec3 NavMeshAgent::destination() const {
    if (hasPath_ && !corners_.empty()) return {corners_.back(), requested_.z};
    return requested_;
}

void NavMeshAgent::resetPath() {
    hasRequest_ = false;
    hasPath_ = false;
    pathComplete_ = false;
    needsPlan_ = false;
    corners_.clear();
    desiredVelocity_ = {};
}

// Measured from the node through the corners left: at (0,0) with corners (3,0) and (3,4) it is 3 +
// 4 = 7. Without a path it is 0.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || corners_.empty()) return 0;
    Vec2 from = node().localPosition().xy();
    float total = 0;
    for (Vec2 c : corners_) {
        total += (c - from).length();
        from = c;
    }
    return total;
}

void NavMeshAgent::onEnable() {
    // It may have been moved while switched off.
    placed_ = false;
    if (hasRequest_) needsPlan_ = true;
}

Vec2 NavMeshAgent::settle(const NavMeshSurface& s) {
    Vec3 local = node().localPosition();
    Vec2 pos = local.xy();
    // The node stands where the agent left it, so the mesh search is saved.
    if (placed_ && (pos - lastPosition_).length() <= kSamePoint) return pos;
    const Vec2 onMesh = toMesh(s, pos);
    // A smaller shift is ignored, so rounding does not keep nudging the node.
    if (auto closest = s.mesh->closestPoint(onMesh); closest && (*closest - onMesh).length() > kSamePoint) {
        pos = toLocal(s, *closest);
        node().setLocalPosition({pos.x, pos.y, local.z});
    }
    placed_ = true;
    lastPosition_ = pos;
    if (hasRequest_) needsPlan_ = true;
    return pos;
}

void NavMeshAgent::plan(const NavMeshSurface& s, Vec2 from) {
    // Cleared even if no path is found, so a failed plan is not repeated in each step.
    needsPlan_ = false;
    corners_.clear();
    segmentStart_ = from;
    const NavMesh::Path path = s.mesh->findPath(toMesh(s, from), toMesh(s, requested_.xy()));
    hasPath_ = path.points.size() >= 2;
    pathComplete_ = path.complete;
    // Point 0 is the start, which segmentStart_ already holds.
    for (size_t i = 1; i < path.points.size(); ++i)
        corners_.push_back(toLocal(s, path.points[i]));
    updateDesiredVelocity(from);
}

void NavMeshAgent::updateDesiredVelocity(Vec2 position) {
    desiredVelocity_ = {};
    if (!hasPath_ || corners_.empty() || isStopped) return;
    // kCornerReach is the least distance used, so a stoppingDistance of 0 still comes to a stop.
    if (remainingDistance() <= std::max(stoppingDistance, kCornerReach)) return;
    Vec2 dir = (corners_.front() - position).normalized();
    desiredVelocity_ = {dir * speed, 0.0f};
}

void NavMeshAgent::advanceCorners(Vec2 position) {
    // The last corner is kept, as destination and remainingDistance read the path's end from it.
    while (corners_.size() > 1) {
        // From segment start (0,0) to corner (2,0), position (1.5,0) gives a dot of -1 and keeps
        // the corner; (2.1,0) gives 0.2 and drops it.
        const Vec2 corner = corners_.front();
        // Reached, or carried past it along the segment.
        if ((position - corner).length() > kCornerReach && dot(position - corner, corner - segmentStart_) < 0)
            break;
        segmentStart_ = corner;
        corners_.erase(corners_.begin());
    }
    if (!corners_.empty() && distanceToSegment(position, segmentStart_, corners_.front()) > kOffPath)
        needsPlan_ = true;
}

void NavMeshAgent::fixedUpdate() {
    const NavMeshSurface* s = walkableSurface();
    if (!s) {
        desiredVelocity_ = {};
        return;
    }
    Vec2 pos = settle(*s);
    if (needsPlan_ && hasRequest_) plan(*s, pos);
    updateDesiredVelocity(pos);

    const float dt = Time::fixedDeltaTime();
    // Velocity changes by at most maxChange: with acceleration 10 and dt 0.02, a start from 0
    // towards 3 gains 0.2 per step. With acceleration at 0 or below, velocity is left as it was
    // set.
    if (acceleration > 0) {
        const Vec2 goal = isStopped ? Vec2{} : desiredVelocity_.xy();
        const Vec2 change = goal - velocity.xy();
        const float maxChange = acceleration * dt;
        const Vec2 v = change.length() <= maxChange ? goal : velocity.xy() + change.normalized() * maxChange;
        velocity = {v, velocity.z};
    }

    const Vec2 step = velocity.xy() * dt;
    if (!isStopped && step.length() > 0) {
        Vec2 target = pos + step;
        if (hasPath_ && corners_.size() == 1) {
            // Land on the end rather than overshoot it.
            const Vec2 toEnd = corners_.front() - pos;
            // The dot test keeps an agent that is moving away from the end from being pulled back
            // to it.
            if (toEnd.length() <= step.length() && dot(step, toEnd) > 0) target = corners_.front();
        }
        const Vec2 reached = toLocal(*s, s->mesh->moveAlongSurface(toMesh(*s, pos), toMesh(*s, target)));
        node().setLocalPosition({reached.x, reached.y, node().localPosition().z});
        pos = reached;
        // Records the agent's own move, which settle would otherwise take for an outside one and
        // answer with a new plan.
        lastPosition_ = pos;
    }
    advanceCorners(pos);
    // Points the wanted velocity at the corner that is now first, so it fits the new position
    // between steps.
    updateDesiredVelocity(pos);
}

} // namespace engine
