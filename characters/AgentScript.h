#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>

namespace engine {
class NavMeshAgent;
}

// Drives the character's navigation agent at a fixed walking speed, stops on arrival and reports it
// once, and mirrors the character to face the way it walks. Targets are in the character's parent
// space (the world). A target the walkable area does not reach ends the walk at its nearest point.
class AgentScript : public engine::Component {
public:
    engine::Vec3 target;
    bool allowMoving = false;
    float dis = 0.5f;             // arrival distance
    float speed = 0.3f;           // the agent's own speed setting
    float velocitySpeed = 0.3f;   // units per second actually walked
    float angleValue = 0.2f;      // slope factor of the facing rule
    std::function<void()> action; // called once on arrival
    engine::Vec3 currentPos;      // local position at the previous frame
    engine::Handle<engine::NavMeshAgent> meshAgent;
    int32_t direction = 1; // 1 normal, -1 mirrored

    void Init();
    // Stores the three values only.
    void SetTarget(engine::Vec3 vector3, bool _allowMoving, std::function<void()> _action);
    void StopMoving();
    void SetNavmeshState(bool isOn);

protected:
    void onEnable() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    void arrive(engine::NavMeshAgent& agent, engine::Vec3 here);
    bool configured_ = false;
};
