#pragma once
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"

namespace engine {
class Node;
} // namespace engine

// The press-and-hold ring of the home scene: follows the pointer while a press on an unlocked
// furniture object lasts.
class UpgradeUI : public YaSingleMono<UpgradeUI> {
public:
    static constexpr const char* clipName = "Upgrade_Anim";

    engine::Handle<engine::Node> upgradeAnim; // carries a SkeletonGraphic with the clip

protected:
    void update() override;

private:
    double stopAt_ = 0; // game seconds after which the clip stops
};
