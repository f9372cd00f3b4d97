#pragma once
#include "platform/core/Math.h"
#include "platform/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One posable instance of skeleton data: the current local pose and world transform of every bone, and
// the attachment and colour of every slot. World transforms are in skeleton units relative to the
// skeleton's root; a bone's is parent world * T(position) * R(rotation) * S(scale).
class Skeleton {
public:
    struct Bone {
        Vec2 position;
        float rotationDegrees = 0;
        Vec2 scale{1, 1};
        Affine2 world; // valid after updateWorldTransforms
    };
    struct Slot {
        std::string attachment; // empty: shows nothing
        Color color;
    };

    // data must not be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Null when there is no bone or slot of that name.
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes every bone's world transform from the local poses (parents come first in the data).
    void updateWorldTransforms();

    // Attachments are looked up in this skin first, then in "default". False (one log line) for an unknown
    // skin, which leaves the current one.
    bool setSkin(std::string_view name);
    const std::string& skinName() const { return skinName_; }
    // What slot index shows now: null when the slot is empty or its attachment is in no skin.
    const SkeletonData::Attachment* attachment(int slot) const;
    // The box around what the current pose shows, skeleton units (world transforms must be up to date):
    // of every slot, or of the slot named; empty when nothing shows. Fully transparent slots count too.
    Rect bounds(std::string_view slot = {}) const;
    // Shows another attachment in a slot until the next setup pose; empty hides. False for an unknown slot.
    bool setAttachment(std::string_view slot, std::string_view attachment);

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::string skinName_ = "default";
    const SkeletonData::Skin* skin_ = nullptr;
    const SkeletonData::Skin* defaultSkin_ = nullptr;
};

} // namespace engine
