/*
 * Ties data, animation state and skeleton together for a component that is updated and drawn each
 * frame. initialize gives the same data to the state and to a new skeleton, so the indices in the
 * animations match the bones being posed. update moves the clock and poses, and draw poses again
 * before turning the slots into quads. The skeleton pointer doubles as the validity flag, and code
 * that needs a pose checks it first.
 */
#include "platform/skeleton/SkeletonComponent.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"
#include "platform/skeleton/SkeletonData.h"

#include <cmath>

namespace engine {

bool SkeletonComponent::initialize(std::string_view path) {
    if (path.data() != dataPath.data()) dataPath = std::string(path); // path may view dataPath itself
    return initialize(SkeletonData::load(path));
}

bool SkeletonComponent::initialize(std::shared_ptr<const SkeletonData> data) {
    // Passed as a copy, since data is still tested and then moved into the skeleton below. This
    // also clears the tracks when data is null.
    state_.setData(data);
    if (!data) {
        skeleton_.reset();
        return false;
    }
    skeleton_ = std::make_unique<Skeleton>(std::move(data));
    // A new skeleton already starts with the default skin. If the data lacks the wanted skin, the
    // skeleton logs it and stays on the default, while skinName_ keeps the name for the next
    // initialize.
    if (skinName_ != "default") skeleton_->setSkin(skinName_);
    return true;
}

void SkeletonComponent::setSkin(std::string_view name) {
    skinName_ = std::string(name);
    if (skeleton_) skeleton_->setSkin(name);
}

bool SkeletonComponent::hasAnimation(std::string_view name) const {
    return state_.data() && state_.data()->findAnimation(name);
}

float SkeletonComponent::animationDuration(std::string_view name) const {
    const Animation* a = state_.data() ? state_.data()->findAnimation(name) : nullptr;
    return a ? a->durationSeconds() : 0.0f;
}

std::string SkeletonComponent::currentAnimationName() const {
    const TrackEntry* e = state_.current(0);
    return e ? e->animationName : std::string();
}

void SkeletonComponent::advance(float seconds) {
    // A frozen component is still posed, so skin and track changes show.
    if (!freeze) state_.update(seconds);
    pose();
}

void SkeletonComponent::pose() {
    if (!skeleton_) return;
    // Animations write only what they key, so without this reset a value from a replaced animation
    // would linger. It also discards local changes made directly to bones and slots since the last
    // pose.
    skeleton_->setToSetupPose();
    state_.apply(*skeleton_);
    skeleton_->updateWorldTransforms();
}

void SkeletonComponent::awake() {
    loadDataPath();
}
void SkeletonComponent::start() {
    loadDataPath();
}

void SkeletonComponent::loadDataPath() {
    // A component made by code gets its path after it awoke, so start looks again.
    if (!skeleton_ && !dataPath.empty()) initialize(dataPath);
}

void SkeletonComponent::update() {
    advance(Time::deltaTime());
}

void SkeletonComponent::draw(DrawList& list, const Affine2& nodeToScreen, float alpha,
                             const std::optional<Rect>& clip, double) {
    if (!skeleton_) return;
    // Posed here too, so animations set after this component's update show in the same frame.
    pose();
    const SkeletonData& data = skeleton_->data();
    const Affine2 root = nodeToScreen * Affine2{scale, 0, 0, scale, 0, 0};
    // The unit square centred on the origin, as attachments are placed by their centre.
    const Affine2 centred{1, 0, 0, 1, -0.5f, -0.5f};
    const auto& slots = skeleton_->slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        const SkeletonData::Attachment* attachment = skeleton_->attachment(int(i));
        if (!attachment) continue;
        Color c = slots[i].color * color;
        c.a *= alpha;
        if (c.a <= 0) continue;
        const Affine2& bone = skeleton_->bones()[size_t(data.slots()[i].bone)].world;
        // A bone scaled to nothing on an axis flattens its quad to no area, so it is skipped.
        if (std::fabs(bone.determinant()) < 1e-12f) continue;
        auto texture = data.texture(*attachment);
        if (!texture) continue;
        // Read from right to left: centre the unit square, size, turn and place it on the bone,
        // then go through skeleton space to the screen. For a size of 40 by 20, corner (0, 0)
        // becomes (-0.5, -0.5) and then (-20, -10) before rotation.
        Affine2 m = root * bone *
                    Affine2::trs(attachment->position, attachment->rotationDegrees, attachment->size) *
                    centred;
        auto& cmd = list.addQuad(std::move(texture), m, c);
        if (clip) cmd.withClip(*clip);
    }
}

} // namespace engine
