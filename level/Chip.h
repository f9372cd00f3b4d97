#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerHandler.h"

#include <string>

class BottomChip;
class GameController;

// A hidden item on the map. Its first tap collects it: it pops (grows, sparkles), flies into its item-bar
// slot at a size that stays easy to follow, lands there with a sound and reports to the session 1.1 s after
// the tap; later taps are ignored.
class Chip : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float popSeconds = 0.35f, settleSeconds = 0.15f, flySeconds = 0.6f;
    // The pop grows the item by popScale, and at least to popMinSide canvas units across, so a small item
    // shows what was found; it settles back to settleShare of that before it flies.
    static constexpr float popScale = 1.35f, popMinSide = 240.0f, settleShare = 0.85f;
    static constexpr const char* landSound = "item_land";

    bool Collected = false;
    engine::Handle<GameController> controller;
    engine::Handle<BottomChip> bottomChip;
    engine::Handle<engine::Node> rect;
    std::string collectParticle; // template path of the burst where the item was tapped

    void Init(GameController* controller, bool collect, BottomChip* botChip);
    void OnClick();
    // The item's centre is on the screen, seen through the level canvas's camera (the home camera).
    bool CheckVisible() const;
    // The item's centre in screen pixels.
    engine::Vec2 screenCentre() const;

    void onPointerClick(const engine::PointerEvent&) override { OnClick(); }

    // The uniform scale at which the item, lying on the level canvas at its own size, is as large as its
    // slot's picture; 1 without a slot.
    float slotScale() const;

private:
    void settle(float popped);
    void flyToSlot();
    void arrive();
};
