#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
} // namespace engine
class GameController;

// The level's magnifying glass. With the magnifier switch on, a finger held still on the map for
// holdSeconds is taken from the map (Input::claimPointer: lifting it then taps, pans and collects
// nothing) and a round loupe shows what lies under it zoom times larger than the screen shows it, drawn
// above the finger so that the finger does not cover it. The loupe follows the finger until it lifts.
class Magnifier : public engine::Component {
public:
    static constexpr float holdSeconds = 0.5f;
    static constexpr float zoom = 2.0f;            // times the map's current zoom
    static constexpr float diameter = 460.0f;      // canvas units
    static constexpr float gapAboveFinger = 80.0f; // canvas units between the finger and the rim

    engine::Handle<engine::Node> loupe;   // the node with the Loupe, hidden while no finger holds
    engine::Handle<engine::Node> mapView; // a hold must start on it (or on an item on it)
    engine::Handle<GameController> controller;

    // The id of the finger the loupe follows, or none.
    bool showing() const { return held_ != none; }
    int heldPointer() const { return held_; }
    // Where the loupe's centre goes for a finger at fingerCanvas, in a frame halfSize big around its
    // centre (canvas units): above the finger, beside it where the top edge leaves no room, inside the frame.
    static engine::Vec2 placeFor(engine::Vec2 fingerCanvas, engine::Vec2 halfSize);

protected:
    void update() override;
    void onDisable() override;

private:
    static constexpr int none = -1000;
    void startHold();
    void follow();
    void hide();

    int held_ = none;
};
