#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioSource;
class Node;
} // namespace engine

// The scan bar: sweeps down the screen and, as it passes up to four chosen hidden items, pops each
// one and puts a glowing highlight under it that stays until the item is collected. Chosen items are
// kept across scans, so a later scan chooses items not chosen before.
class ScanItem : public engine::Component {
public:
    using Items = std::vector<std::pair<std::string, engine::Handle<engine::Node>>>;

    static constexpr float sweepRate = 0.35f;     // of the sweep per second
    static constexpr float travelBelow = 1280.0f; // the target lies this much (plus the bar's height) lower
    static constexpr float reachMin = 20.0f, reachMax = 300.0f; // item above the bar, map units
    static constexpr float glowDelaySeconds = 0.6f;
    // The idle glow breathes: its ring fades to glowAlpha and grows by glowPulse, and back, every
    // glowSeconds.
    static constexpr float glowAlpha = 0.55f, glowSeconds = 0.65f, glowPulse = 1.12f;
    static constexpr float highlightSide = 1.7f;        // of the item's larger side
    static constexpr float highlightMinScreen = 200.0f; // at least this many canvas units on screen
    static constexpr float innerShare = 0.67f;
    static constexpr float popSeconds = 1.2f, growSeconds = 0.05f, exitSeconds = 0.1f, exitScale = 1.5f;

    engine::Vec3 originPos, targetPos;
    bool move = false;
    float speed = 0;
    Items checkDic;
    Items randomFindedChip;
    Items reachedItems;
    std::vector<std::pair<std::string, engine::Handle<engine::Node>>> highLights;
    engine::Handle<engine::Node> highLightParent;
    std::string hilightTemplate;
    std::vector<engine::Handle<engine::AudioSource>> getSounds;
    int soundIndex = 0;
    int findCount = 4;
    bool foudAll = false;
    engine::Handle<engine::Node> rect;
    engine::Vec3 lastPos;

    void StartMove(const Items& checkDic, engine::Node* highLightParent);
    void FoudItem(const std::string& name);

protected:
    void awake() override;
    void fixedUpdate() override;

private:
    void chooseItems();
    void detect();
    void highlight(const std::string& name, engine::Node& item);
    void startGlow();
};
