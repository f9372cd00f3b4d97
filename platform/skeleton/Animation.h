#pragma once
#include "platform/core/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Skeleton;

// A named animation of one skeleton: key lists per bone (rotate, translate, scale) and per slot (attachment,
// colour). Bone values are offsets from the setup pose: rotate adds degrees, translate adds skeleton units,
// scale multiplies. Numeric keys are linear between keyframes and hold their end values outside them;
// attachment keys step.
class Animation {
public:
    struct RotateKey {
        float timeSeconds = 0;
        float angleDegrees = 0;
    };
    struct VectorKey {
        float timeSeconds = 0;
        Vec2 value;
    };
    struct BoneTimeline {
        int bone = 0; // index into the skeleton's bones
        std::vector<RotateKey> rotate;
        std::vector<VectorKey> translate;
        std::vector<VectorKey> scale;
    };
    struct AttachmentKey {
        float timeSeconds = 0;
        std::optional<std::string> name; // none hides the slot
    };
    struct ColorKey {
        float timeSeconds = 0;
        Color color;
    };
    struct SlotTimeline {
        int slot = 0; // index into the skeleton's slots
        std::vector<AttachmentKey> attachment;
        std::vector<ColorKey> color;
    };

    // Keys are sorted by time here, so callers may pass them in any order.
    Animation(std::string name, float durationSeconds, std::vector<BoneTimeline> bones,
              std::vector<SlotTimeline> slots);

    const std::string& name() const { return name_; }
    float durationSeconds() const { return durationSeconds_; }
    const std::vector<BoneTimeline>& boneTimelines() const { return bones_; }
    const std::vector<SlotTimeline>& slotTimelines() const { return slots_; }

    // The time inside the animation that a track time shows: wrapped at the duration when looping,
    // clamped to it otherwise (a one-shot holds its last pose).
    float localTime(float trackTimeSeconds, bool loop) const;
    // Poses what this animation keys, from the skeleton's setup values; other bones and slots keep theirs.
    // Call Skeleton::updateWorldTransforms afterwards.
    void apply(Skeleton& skeleton, float trackTimeSeconds, bool loop) const;

private:
    std::string name_;
    float durationSeconds_ = 0;
    std::vector<BoneTimeline> bones_;
    std::vector<SlotTimeline> slots_;
};

} // namespace engine
