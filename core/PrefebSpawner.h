#pragma once
#include "core/YaSingleMono.h"

#include <string>

namespace engine {
class Node;
}

// The shared holder of template paths that several screens instantiate. Survives scene changes; the
// first one created is the instance.
class PrefebSpawner : public YaSingleMono<PrefebSpawner, SingletonPolicy::FirstKeeps> {
public:
    std::string dialogueWindow = "UI/DialogueWindow";         // story window
    std::string RoleDialogueWindow = "UI/RoleDialogueWindow"; // character bubble
    std::string trailParticle = "Effects/TrailParticle";      // the star trail of a finished task
    std::string AdNotReady = "UI/AdNotReady";                 // the no-ad-ready notice
    static constexpr const char* giftPanelPath = "UI/GiftPanel";
    std::string GiftPanel = giftPanelPath; // the reward panel of the hint buttons

    // A copy of the template at path under parent (the engine's default parent when null); null
    // (logged by the engine) when no template has that path.
    static engine::Node* spawn(const std::string& path, engine::Node* parent = nullptr);

protected:
    void awake() override;
};
