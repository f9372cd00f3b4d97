#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/PointerHandler.h"

#include <string>

class BottomChip;
class GameController;

// A hidden item on the map. Its first tap collects it: it pops, flies into its item-bar slot and
// reports to the session 1.1 s after the tap; later taps are ignored.
class Chip : public engine::Component, public engine::PointerHandler {
public:
    static constexpr float popSeconds = 0.35f, settleSeconds = 0.15f, flySeconds = 0.6f, shrinkSeconds = 0.5f;
    static constexpr float popScale = 1.2f, settleScale = 1.05f, arriveScale = 0.25f;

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

private:
    void settle();
    void flyToSlot();
    void arrive();
};
