#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/ui/Drawable.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What the world and UI skeleton components share: the data, the posed skeleton, the animation state
// advanced every frame in game time, and the drawing of each visible slot as one quad, in slot order.
// Without data (none set, or it failed to load) it is a valid component that draws nothing.
class SkeletonComponent : public Component, public Drawable {
public:
    // Resource path of the data; loaded when the component awakes or starts unless initialize ran first.
    std::string dataPath;
    // Multiplied into every slot's colour.
    Color color = Color::white();
    // Node units per skeleton unit.
    float scale = 1;
    // Stops the animation where it is (update no longer advances it).
    bool freeze = false;

    // Loads the data at path (cached per path) and rebuilds: setup pose, current skin, tracks cleared;
    // completion listeners stay. False (logged) when the data cannot be loaded; then it draws nothing.
    bool initialize(std::string_view path);
    bool initialize(std::shared_ptr<const SkeletonData> data);
    bool isValid() const { return skeleton_ != nullptr; }

    AnimationState& state() { return state_; }
    const AnimationState& state() const { return state_; }
    // Null until initialized.
    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }

    // Kept across initialize; applied at once when there is a skeleton.
    void setSkin(std::string_view name);
    const std::string& skinName() const { return skinName_; }

    bool hasAnimation(std::string_view name) const;
    // Seconds; 0 for an unknown animation.
    float animationDuration(std::string_view name) const;
    // Name of what plays on track 0; empty when nothing does.
    std::string currentAnimationName() const;
    // state().timeScale: 1 normal, 0 frozen.
    void setTimeScale(float timeScale) { state_.timeScale = timeScale; }
    float timeScale() const { return state_.timeScale; }

    // Advances the animation by seconds of game time and poses the skeleton (update() does this with
    // Time::deltaTime(); tests call it directly).
    void advance(float seconds);
    // Setup pose, then the tracks, then world transforms.
    void pose();

    void draw(DrawList& list, const Affine2& nodeToScreen, float alpha, const std::optional<Rect>& clip,
              double timeSeconds) override;

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void loadDataPath();

    std::unique_ptr<Skeleton> skeleton_;
    AnimationState state_;
    std::string skinName_ = "default";
};

} // namespace engine
