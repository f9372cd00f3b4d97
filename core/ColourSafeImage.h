#pragma once
#include "core/ComfortFollower.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

// A highlight picture with a second look for colour-blind-safe highlights: another sprite (a palette
// told apart under the common colour-vision deficiencies, and a shape of its own) and tint. The node's
// Image shows the one the switch asks for, from when it is enabled and at once when the switch changes.
class ColourSafeImage : public ComfortFollower {
public:
    std::string plainSprite, safeSprite; // resource paths
    engine::Color plainColor = engine::Color::white(), safeColor = engine::Color::white();
    // Shown with the safe look only (a marker that adds a shape to it).
    std::vector<engine::Handle<engine::Node>> safeOnly;

    bool showingSafe() const { return showingSafe_; }
    // Shows the look the switch asks for now; call it after setting the looks on an enabled node.
    void refresh();

protected:
    void follow() override;

private:
    bool showingSafe_ = false;
    // Whether a look has been applied since the looks were last set.
    bool applied_ = false;
};
