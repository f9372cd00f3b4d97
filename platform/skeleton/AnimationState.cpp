/*
 * Keeps the playback clock of each track and decides when one entry gives way to the next.
 * setAnimation and addAnimation build entries through makeEntry; update then moves each track
 * forward through advance, which raises completions and pulls entries from the queue. apply only
 * reads the resulting times and poses the skeleton. Listeners run in the middle of update and may
 * change the tracks, so the code there looks tracks up again by index after each event and holds
 * entries by shared pointer.
 */
#include "platform/skeleton/AnimationState.h"

#include "platform/core/Log.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Track time of entry at which the pass through its animation now playing ends.
float passEnd(const TrackEntry& entry) {
    float d = entry.durationSeconds;
    float t = std::max(0.0f, entry.trackTimeSeconds);
    // A one-shot already past its end gives the current time, so a follower starts from now and
    // not in the past.
    if (!entry.loop || d <= 0) return std::max(d, t);
    // Rounds up to a whole number of loops: duration 2 at time 3 gives 4. The minimum of one loop
    // covers time 0, where ceil gives 0.
    return d * std::max(1.0f, std::ceil(t / d));
}
} // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

void AnimationState::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // Entries hold plain pointers to animations found in the previous data, so they must not
    // outlive the switch on a track.
    tracks_.clear();
}

AnimationState::Track* AnimationState::track(int index, bool create) {
    if (index < 0 || index >= maxTracks) return nullptr;
    if (size_t(index) >= tracks_.size()) {
        if (!create) return nullptr;
        // Growing the vector can move the tracks, so a Track pointer or reference taken earlier
        // must not be used after this.
        tracks_.resize(size_t(index) + 1);
    }
    return &tracks_[size_t(index)];
}

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int trackIndex, std::string_view name, bool loop,
                                                      const char* operation) {
    // Built up front because both warnings below name the data, which may be null.
    std::string who = data_ ? data_->name() : std::string("(no skeleton data)");
    if (trackIndex < 0 || trackIndex >= maxTracks) {
        Log::warning("SKELETON", who + ": " + operation + " on track " + std::to_string(trackIndex) +
                                     "; tracks are 0.." + std::to_string(maxTracks - 1));
        return nullptr;
    }
    const Animation* animation = data_ ? data_->findAnimation(name) : nullptr;
    if (!animation) {
        Log::warning("SKELETON", who + ": " + operation + " of unknown animation \"" + std::string(name) +
                                     "\"; use a name from its data");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex = trackIndex;
    entry->animationName = std::string(name);
    // A plain pointer: data_ is what keeps the animation alive while the entry is on a track.
    entry->animation = animation;
    entry->loop = loop;
    entry->durationSeconds = animation->durationSeconds();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::setAnimation(int trackIndex, std::string_view name, bool loop) {
    auto entry = makeEntry(trackIndex, name, loop, "setAnimation");
    // Returning before the track is touched is what leaves it unchanged on a bad name or index.
    if (!entry) return nullptr;
    Track* t = track(trackIndex, true);
    t->current = entry;
    t->queue.clear();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::addAnimation(int trackIndex, std::string_view name, bool loop,
                                                         float delaySeconds) {
    auto entry = makeEntry(trackIndex, name, loop, "addAnimation");
    if (!entry) return nullptr;
    entry->delaySeconds = std::max(0.0f, delaySeconds);
    Track* t = track(trackIndex, true);
    if (!t->current) {
        // The delay is stored as negative track time: a delay of 0.5 starts at -0.5, and apply
        // skips the entry until it reaches 0.
        entry->trackTimeSeconds = -entry->delaySeconds;
        t->current = entry;
    } else {
        // Only the head of the queue has a start time, measured on the current entry's clock.
        // Entries further back get theirs in advance, once the one before them is playing.
        if (t->queue.empty()) entry->startAtSeconds = passEnd(*t->current) + entry->delaySeconds;
        t->queue.push_back(entry);
    }
    return entry;
}

void AnimationState::clearTrack(int trackIndex) {
    // Looked up without creating, so clearing an unused track does not grow the list.
    if (Track* t = track(trackIndex, false)) *t = Track{};
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

const TrackEntry* AnimationState::current(int trackIndex) const {
    if (trackIndex < 0 || size_t(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[size_t(trackIndex)].current.get();
}

void AnimationState::update(float deltaSeconds) {
    assert(std::isfinite(deltaSeconds) && deltaSeconds >= 0);
    float delta = deltaSeconds * timeScale;
    // A negative timeScale stops the tracks rather than playing them backwards.
    if (!std::isfinite(delta) || delta < 0) return;
    // By index: a listener may add tracks while this runs.
    for (size_t i = 0; i < tracks_.size(); ++i)
        advance(int(i), delta);
}

void AnimationState::advance(int index, float deltaSeconds) {
    float remaining = deltaSeconds;
    // Each pass plays one entry up to its end or its successor's start; the time left goes on to the next.
    for (int pass = 0; pass < 8; ++pass) {
        // A shared copy keeps the entry alive even if a listener replaces it during the events
        // below.
        std::shared_ptr<TrackEntry> entry = tracks_[size_t(index)].current;
        if (!entry) return;
        float from = entry->trackTimeSeconds;
        float to = from + remaining;
        float switchAt = std::numeric_limits<float>::infinity();
        const auto& queue = tracks_[size_t(index)].queue;
        // Not earlier than from, so an overdue start switches at once and the clock does not run
        // backwards.
        if (!queue.empty()) switchAt = std::max(from, queue.front()->startAtSeconds);
        float end = std::min(to, switchAt);
        // The time is set before the events, so a listener sees the entry where it stopped. From
        // 1.9 with 0.3 left and a switch at 2.0, it stops at 2.0 and about 0.2 carries over.
        entry->trackTimeSeconds = end;
        if (!raiseCompletions(index, entry, from, end)) return;
        // Looked up afresh, since a listener may have added tracks and moved the vector, or queued
        // an entry on this one.
        Track& t = tracks_[size_t(index)];
        if (t.queue.empty() || end < switchAt) return;
        std::shared_ptr<TrackEntry> next = t.queue.front();
        t.queue.pop_front();
        next->trackTimeSeconds = 0;
        t.current = next;
        if (!t.queue.empty())
            t.queue.front()->startAtSeconds = passEnd(*next) + t.queue.front()->delaySeconds;
        remaining = to - end;
    }
}

bool AnimationState::raiseCompletions(int index, const std::shared_ptr<TrackEntry>& entry, float fromSeconds,
                                      float toSeconds) {
    auto stillCurrent = [&] {
        // The size is checked first because a listener may have cleared all tracks.
        return tracks_.size() > size_t(index) && tracks_[size_t(index)].current == entry;
    };
    float d = entry->durationSeconds;
    if (entry->loop && d > 0) {
        // Completions are the loop boundaries crossed. With a duration of 2, going from 1.5 to 4.5
        // gives floors 0 and 2, so two are raised. Time spent waiting below 0 counts as loop 0.
        long long before = fromSeconds <= 0 ? 0 : (long long)std::floor(fromSeconds / d);
        long long after = toSeconds <= 0 ? 0 : (long long)std::floor(toSeconds / d);
        // A huge step after a long freeze should not flood listeners.
        for (long long n = std::min(after - before, 100LL); n > 0; --n) {
            onComplete.raise(*entry);
            if (!stillCurrent()) return false;
        }
        return true;
    }
    if (!entry->ended && toSeconds >= d && toSeconds >= 0) {
        // Set before raising, so the entry is already marked when listeners run; later updates
        // past the end then stay silent.
        entry->ended = true;
        onComplete.raise(*entry);
        return stillCurrent();
    }
    return true;
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (const Track& t : tracks_) {
        const TrackEntry* e = t.current.get();
        // A negative time means the entry is still waiting out its delay.
        if (!e || !e->animation || e->trackTimeSeconds < 0) continue;
        e->animation->apply(skeleton, e->trackTimeSeconds, e->loop);
    }
}

} // namespace engine
