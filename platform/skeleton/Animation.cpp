/*
 * Turns keyframe lists into bone and slot values for one moment of an animation. The constructor
 * sorts each list by time, and the lookups rely on that order because they search by bisection.
 * apply maps the track time to a local time, samples each non-empty list there and writes the
 * result, combined with the setup pose for bones, into the skeleton. The animation itself is not
 * changed by playing, so the caller supplies the time on each call.
 */
#include "platform/skeleton/Animation.h"

#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <class Key>
void sortByTime(std::vector<Key>& keys) {
    // Stable, so keys with equal times keep the order they were passed in; the last of them is the
    // one keyAtOrBefore finds.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.timeSeconds < b.timeSeconds; });
}

// Index of the last key at or before t, or -1 when t is before the first key.
template <class Key>
int keyAtOrBefore(const std::vector<Key>& keys, float t) {
    // upper_bound gives the first key later than t, so one less is the last key not later. With
    // keys at 0, 1 and 1, t = 1 gives index 2, which makes a pair of equal times an instant jump.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key& k) { return time < k.timeSeconds; });
    return int(it - keys.begin()) - 1;
}

// Position of t between the key at i and the next one, 0..1.
template <class Key>
float fraction(const std::vector<Key>& keys, int i, float t) {
    float span = keys[size_t(i) + 1].timeSeconds - keys[size_t(i)].timeSeconds;
    // Keys at 1 and 3 with t = 1.5 give 0.25. A zero span gives 1, the later key, instead of
    // dividing by zero.
    return span > 0 ? math::clamp01((t - keys[size_t(i)].timeSeconds) / span) : 1.0f;
}

// Linear between keys, the end values outside them; get reads a key's value.
template <class Key, class Get>
auto sample(const std::vector<Key>& keys, float t, Get get) {
    // keys must not be empty, as front() is read below; apply checks this before each call.
    int i = keyAtOrBefore(keys, t);
    if (i < 0) return get(keys.front());
    if (size_t(i) + 1 >= keys.size()) return get(keys.back());
    return math::lerp(get(keys[size_t(i)]), get(keys[size_t(i) + 1]), fraction(keys, i, t));
}

} // namespace

Animation::Animation(std::string name, float durationSeconds, std::vector<BoneTimeline> bones,
                     std::vector<SlotTimeline> slots)
    : name_(std::move(name)), durationSeconds_(std::max(0.0f, durationSeconds)), bones_(std::move(bones)),
      slots_(std::move(slots)) {
    for (auto& b : bones_) {
        sortByTime(b.rotate);
        sortByTime(b.translate);
        sortByTime(b.scale);
    }
    for (auto& s : slots_) {
        sortByTime(s.attachment);
        sortByTime(s.color);
    }
}

float Animation::localTime(float trackTimeSeconds, bool loop) const {
    float t = std::max(0.0f, trackTimeSeconds);
    // Tested before fmod, whose result for a zero divisor is NaN.
    if (durationSeconds_ <= 0) return 0;
    // With a duration of 2, track time 5.5 shows 1.5 when looping and 2 otherwise. Exactly 2 wraps
    // to 0, so a loop shows its first pose there, not its last.
    if (loop) return std::fmod(t, durationSeconds_);
    return std::min(t, durationSeconds_);
}

void Animation::apply(Skeleton& skeleton, float trackTimeSeconds, bool loop) const {
    float t = localTime(trackTimeSeconds, loop);
    const SkeletonData& data = skeleton.data();
    auto& bones = skeleton.bones();
    for (const BoneTimeline& timeline : bones_) {
        // A timeline for a bone this skeleton lacks is skipped. The same index then serves the
        // setup bones, since Skeleton sizes its bones from its data.
        if (timeline.bone < 0 || size_t(timeline.bone) >= bones.size()) continue;
        const SkeletonData::Bone& setup = data.bones()[size_t(timeline.bone)];
        Skeleton::Bone& bone = bones[size_t(timeline.bone)];
        // Built from the setup value, not the current one, so applying twice does not add up:
        // setup 30 with a sampled 15 gives 45 each time. It also lets a later track replace an
        // earlier one.
        if (!timeline.rotate.empty())
            bone.rotationDegrees = setup.rotationDegrees + sample(timeline.rotate, t, [](const RotateKey& k) {
                                       return k.angleDegrees;
                                   });
        if (!timeline.translate.empty())
            bone.position =
                setup.position + sample(timeline.translate, t, [](const VectorKey& k) { return k.value; });
        if (!timeline.scale.empty())
            bone.scale = setup.scale * sample(timeline.scale, t, [](const VectorKey& k) { return k.value; });
    }
    auto& slots = skeleton.slots();
    for (const SlotTimeline& timeline : slots_) {
        if (timeline.slot < 0 || size_t(timeline.slot) >= slots.size()) continue;
        Skeleton::Slot& slot = slots[size_t(timeline.slot)];
        if (!timeline.attachment.empty()) {
            int i = keyAtOrBefore(timeline.attachment, t);
            // Before its first key a slot keeps its setup attachment.
            if (i >= 0) slot.attachment = timeline.attachment[size_t(i)].name.value_or(std::string());
        }
        // Unlike the bone values, a keyed colour replaces the setup colour outright.
        if (!timeline.color.empty())
            slot.color = sample(timeline.color, t, [](const ColorKey& k) { return k.color; });
    }
}

} // namespace engine
