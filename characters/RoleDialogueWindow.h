#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
class Text;
} // namespace engine

// The speech bubble: pops up 100 pixels above the character it follows, types its line two
// characters a frame, follows the character on screen and closes 5 s after it was shown.
class RoleDialogueWindow : public engine::Component {
public:
    static constexpr float kShowSeconds = 5;

    engine::Handle<engine::Text> contentLbl;
    std::string content;
    engine::Handle<engine::Node> ContentBg; // anchored at the canvas's lower left corner
    engine::Handle<engine::Node> contentRect;
    engine::Handle<engine::Node> player;
    float widthParam = 1; // screen width / 1440
    int wolrdShowCount = 2;

    void setUp(const std::string& _content, engine::Node* _player);
    void Show();
    void Hide();

protected:
    void awake() override;
    void lateUpdate() override;

private:
    // The panel's anchored position for the player's screen point, when the player is on screen.
    bool placeFor(bool onlyInsideBounds);
    engine::Routine typewriter();
    std::uint64_t typing_ = 0;
    std::uint64_t hideCall_ = 0;
};
