#pragma once
#include "characters/TaskEventArgs.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine

// One new-task card: swings in from starRectPos over midRectPos to endRectPos, waits, swings back
// out and is destroyed. Anchored positions in canvas units, set by the card template.
class NewTasks : public engine::Component {
public:
    static constexpr float inSeconds = 0.3f, settleSeconds = 0.2f, uprightSeconds = 0.3f;
    static constexpr float holdSeconds = 1, outSeconds = 0.3f;
    static constexpr float inTiltDegrees = 25, settleTiltDegrees = -20;

    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Node> rt;
    engine::Handle<engine::Image> taskIcon;
    engine::Vec2 starRectPos, midRectPos, endRectPos;

    void Init(const TaskEventArgs& e);
    // Seconds from Init to the card's destruction.
    static constexpr float lifetimeSeconds() { return inSeconds + settleSeconds + holdSeconds + outSeconds; }
};
