#pragma once
#include "platform/core/Connection.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Node;

// Behaviour attached to a node. Lifecycle, in order: awake (once, when the node is first active),
// onEnable, start (once, before the first update), then every frame fixedUpdate (per 0.02 s step),
// update and lateUpdate; onDisable when disabled or its node goes inactive; onDestroy at the end of
// the frame in which it or its node was destroyed. A component added to an active node wakes at
// once, so builders that set fields read by awake or onEnable add it to an inactive node, set the
// fields, then activate the node.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and is never
    // resumed after the component is destroyed or its node goes inactive. Returns 0 when the node
    // is inactive (the routine does not start).
    uint64_t startRoutine(Routine routine);
    void stopRoutine(uint64_t id);
    void stopAllRoutines();
    // Calls fn after seconds of game time, unless this component is gone by then.
    uint64_t invoke(float seconds, std::function<void()> fn);

    // Destroys this component at the end of the frame.
    void destroy();

    // Holds an event connection as long as this component lives: the handler leaves its event right
    // after onDestroy, so it never runs for a destroyed component and needs no remove to pair with.
    void keepConnection(Connection connection) { connections_.push_back(std::move(connection)); }

    // A byte the scene renderer keeps on each component: which kind of drawing it found the component to
    // be, so that it asks once (a component's type never changes). Zero until then.
    std::uint8_t& drawKind() const { return drawKind_; }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class Engine;
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;   // onEnable ran and onDisable has not yet
    int updateSlot_ = -1; // place in the engine's update list
    mutable std::uint8_t drawKind_ = 0;
    std::vector<Connection> connections_;
};

} // namespace engine
