/*
 * Walks a character by steering its navigation agent in the fixed step and mirroring the node in
 * the late update. SetTarget only stores the goal; the next fixedUpdate hands it to the agent,
 * sets the velocity and calls arrive once the goal is near or the path has run out. allowMoving is
 * the switch they share: while it is false, fixedUpdate holds the agent where it stands and
 * lateUpdate leaves the facing alone.
 */
#include "characters/AgentScript.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/navigation/NavMeshAgent.h"

#include <cmath>
#include <sstream>

using namespace engine;

namespace {

// The agent's path has run out this close to its end (units).
constexpr float kPathEnd = 1e-3f;

std::string point(Vec3 p) {
    std::ostringstream s;
    s.precision(3);
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

} // namespace

void AgentScript::Init() {
    meshAgent = node().getComponent<NavMeshAgent>();
    currentPos = node().localPosition();
}

void AgentScript::onEnable() {
    // The flag is set only once an agent is found, so without one the next enabling tries again.
    if (configured_) return;
    NavMeshAgent* agent = meshAgent.get() ? meshAgent.get() : node().getComponent<NavMeshAgent>();
    if (!agent) return;
    configured_ = true;
    agent->updateRotation = false;
    agent->updateUpAxis = false;
    agent->speed = speed;
    agent->acceleration = 0;
}

void AgentScript::SetTarget(Vec3 vector3, bool _allowMoving, std::function<void()> _action) {
    target = vector3;
    allowMoving = _allowMoving;
    action = std::move(_action);
}

void AgentScript::StopMoving() {
    allowMoving = false;
    target = node().position();
    action = nullptr;
    // At once, not a physics step later.
    if (NavMeshAgent* agent = meshAgent.get()) agent->velocity = {};
}

void AgentScript::SetNavmeshState(bool isOn) {
    NavMeshAgent* agent = meshAgent.get();
    if (!agent) return;
    // isStopped is touched only while the agent is still enabled; after switching it on,
    // fixedUpdate sets the flag from allowMoving.
    if (agent->enabled()) agent->isStopped = !isOn;
    agent->setEnabled(isOn);
}

void AgentScript::fixedUpdate() {
    NavMeshAgent* agent = meshAgent.get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    const Vec3 here = node().localPosition();
    if (!allowMoving) {
        agent->isStopped = true;
        // Kept up to date while standing, so the next walk's first facing is measured from here
        // and not from an old place.
        currentPos = here;
        agent->setDestination(here);
        agent->velocity = {};
        return;
    }
    agent->isStopped = false;
    const Vec3 desired = agent->desiredVelocity();
    // Only the direction of the desired velocity counts: (3, 4) at velocitySpeed 0.3 becomes
    // (0.18, 0.24).
    agent->velocity = desired.length() > 0 ? desired.normalized() * velocitySpeed : Vec3{};
    if ((here.xy() - target.xy()).length() < dis) {
        arrive(*agent, here);
        return;
    }
    const bool planned = agent->setDestination(target);
    if (!planned || !agent->hasPath() || agent->remainingDistance() <= kPathEnd) {
        // Nothing more to walk, yet not there: the target lies off the walkable area.
        Log::warning("AgentScript", node().name() + ": the target " + point(target) +
                                        " is off the walkable area; the walk ends at " + point(here));
        arrive(*agent, here);
    }
}

void AgentScript::arrive(NavMeshAgent& agent, Vec3 here) {
    agent.setDestination(here);
    agent.isStopped = true;
    agent.velocity = {};
    allowMoving = false;
    // The callback is taken out of the field before it runs, so one that calls SetTarget keeps the
    // new action it stores.
    if (auto callback = std::move(action)) {
        action = nullptr;
        callback();
    }
    direction = 1;
    Vec3 scale = node().localScale();
    scale.x = std::fabs(scale.x);
    node().setLocalScale(scale);
}

void AgentScript::lateUpdate() {
    if (!allowMoving) return;
    const Vec3 here = node().localPosition();
    const Vec2 moved = (here - currentPos).xy();
    if (moved.length() > 0) {
        const Vec2 n = moved.normalized();
        // Steep walks down to the right mirror the character: with angleValue 0.2, (0.6, -0.8)
        // gives 1 as 0.6 > 0.16, but (0.1, -0.995) gives -1. A move exactly along an axis matches
        // no case and keeps the last direction.
        if (n.x > 0 && n.y > 0)
            direction = 1;
        else if (n.x > 0 && n.y < 0)
            direction = n.x > std::fabs(n.y) * angleValue ? 1 : -1;
        else if (n.x < 0 && n.y < 0)
            direction = -1;
        else if (n.x < 0 && n.y > 0)
            direction = std::fabs(n.x) > n.y * angleValue ? -1 : 1;
    }
    Vec3 scale = node().localScale();
    scale.x = std::fabs(scale.x) * float(direction);
    node().setLocalScale(scale);
    currentPos = here;
}
