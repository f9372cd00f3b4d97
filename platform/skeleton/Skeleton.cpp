/*
 * Holds a changeable pose beside shared, read-only skeleton data. Bones and slots sit in vectors
 * parallel to those of the data, so one index addresses both the setup values and the current
 * ones. Local values are set first, by the setup pose or by animations, and updateWorldTransforms
 * then derives the world transforms that bounds reads. Slots store only an attachment name, which
 * is resolved through the skins each time it is asked for.
 */
#include "platform/skeleton/Skeleton.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cassert>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "a skeleton needs data");
    // Where asserts are compiled out, null data is replaced by a skeleton without bones, so the
    // rest of the class can use data_ without checking it.
    if (!data_) data_ = SkeletonData::parse(R"({"bones":[]})", "empty");
    bones_.resize(data_->bones().size());
    slots_.resize(data_->slots().size());
    // Both skin pointers refer into the data, which data_ keeps alive for as long as this skeleton
    // exists.
    defaultSkin_ = data_->findSkin("default");
    skin_ = defaultSkin_;
    setToSetupPose();
    updateWorldTransforms();
}

Skeleton::Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    // The index found in the data is valid here because both vectors were sized from it. The
    // pointer returned lasts until bones_ is resized.
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

Skeleton::Slot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[size_t(i)];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// World transforms are left as they were; updateWorldTransforms has to follow before they match.
void Skeleton::setBonesToSetupPose() {
    const auto& setup = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].position = setup[i].position;
        bones_[i].rotationDegrees = setup[i].rotationDegrees;
        bones_[i].scale = setup[i].scale;
    }
}

void Skeleton::setSlotsToSetupPose() {
    const auto& setup = data_->slots();
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment = setup[i].attachment;
        slots_[i].color = setup[i].color;
    }
}

void Skeleton::updateWorldTransforms() {
    const auto& setup = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Affine2 local = Affine2::trs(b.position, b.rotationDegrees, b.scale);
        int parent = setup[i].parent;
        // The data guarantees parents come first; a bad index is treated as a root.
        b.world = parent >= 0 && size_t(parent) < i ? bones_[size_t(parent)].world * local : local;
    }
}

bool Skeleton::setSkin(std::string_view name) {
    const SkeletonData::Skin* skin = data_->findSkin(name);
    if (!skin) {
        Log::warning("SKELETON", data_->name() + ": no skin \"" + std::string(name) +
                                     "\"; use one of the skins of its data");
        return false;
    }
    // Slots keep their attachment names, so the same names show the new skin's attachments from
    // the next lookup on.
    skin_ = skin;
    skinName_ = std::string(name);
    return true;
}

const SkeletonData::Attachment* Skeleton::attachment(int slot) const {
    if (slot < 0 || size_t(slot) >= slots_.size()) return nullptr;
    const std::string& name = slots_[size_t(slot)].attachment;
    if (name.empty()) return nullptr;
    if (skin_)
        if (auto* a = skin_->find(slot, name)) return a;
    // Skipped when the default skin is the current one, as that was searched just above.
    if (defaultSkin_ && defaultSkin_ != skin_) return defaultSkin_->find(slot, name);
    return nullptr;
}

Rect Skeleton::bounds(std::string_view slot) const {
    bool any = false;
    Vec2 lo, hi;
    const auto& slotData = data_->slots();
    for (size_t i = 0; i < slotData.size(); ++i) {
        // An empty name selects every slot.
        if (!slot.empty() && slotData[i].name != slot) continue;
        const SkeletonData::Attachment* a = attachment(int(i));
        if (!a) continue;
        const Affine2 place =
            bones_[size_t(slotData[i].bone)].world * Affine2::trs(a->position, a->rotationDegrees, {1, 1});
        for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            // Corners are half the size away from the centre: a 4 by 2 attachment has its first at
            // (-2, -1) before placement. All four are transformed, because under rotation any of
            // them can be the extreme one.
            const Vec2 p = place.apply({corner.x * a->size.x / 2, corner.y * a->size.y / 2});
            // The first corner sets both limits; starting from the zero vectors would stretch the
            // box to the origin.
            lo = any ? Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : p;
            hi = any ? Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : p;
            any = true;
        }
    }
    return any ? Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y} : Rect{};
}

bool Skeleton::setAttachment(std::string_view slot, std::string_view attachment) {
    Slot* s = findSlot(slot);
    if (!s) return false;
    // The name is not checked against the skins: an unknown one still returns true, and the slot
    // then shows nothing.
    s->attachment = std::string(attachment);
    return true;
}

} // namespace engine
