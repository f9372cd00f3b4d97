#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

namespace engine {
class Node;
class Text;
} // namespace engine

// The guide's text panel: placed offset canvas units before the target along the arrow's direction,
// kept inside the screen horizontally, and popped open.
class TutorDIalogue : public engine::Component {
public:
    static constexpr float minX = -142.0f, maxX = 155.0f; // anchored x range of the panel
    static constexpr float popSeconds = 0.2f;

    // The panel's anchored position for a target (anchored), a distance and a direction value.
    static engine::Vec2 panelPosition(engine::Vec2 targetPos, float offset, int arrowDirection);

    engine::Handle<engine::Text> content;
    engine::Handle<engine::Node> SelfRect;

    void Show(const std::string& _content, engine::Vec2 targetPos, float offset, int arrowDirection);

protected:
    void awake() override;
};
