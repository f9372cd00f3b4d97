#pragma once
#include "platform/core/Event.h"
#include "platform/skeleton/TrackEntry.h"

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Skeleton;
class SkeletonData;

// What plays on a skeleton: numbered tracks, each with a current entry and a queue. Tracks apply in
// ascending order, so a higher track overrides what a lower one keys. Advanced in game time by update().
class AnimationState {
public:
    static constexpr int maxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data = {});

    // Switches to other data: every track is cleared, listeners stay.
    void setData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& data() const { return data_; }

    // Plays name on track now, replacing the current entry and dropping the queue; no completion is raised
    // for the entry replaced. Null (one log line) for an unknown animation or track: the track is unchanged.
    std::shared_ptr<TrackEntry> setAnimation(int track, std::string_view name, bool loop);
    // Queues name on track: it starts delaySeconds after the entry before it ends the pass through its
    // animation that is playing when the new one reaches the head of the queue (a one-shot: its end); on an
    // empty track, delaySeconds from now. Time left over in that frame carries into it. Null (one log line)
    // like setAnimation.
    std::shared_ptr<TrackEntry> addAnimation(int track, std::string_view name, bool loop, float delaySeconds);
    void clearTrack(int track);
    void clearTracks();

    // The entry playing on track, or null.
    const TrackEntry* current(int track) const;

    // Advances every track by deltaSeconds * timeScale (game time) and raises onComplete: for a looping
    // entry each time it finishes a loop, for a one-shot once when it reaches its end.
    void update(float deltaSeconds);
    // Poses the skeleton with every track's current entry (entries still waiting for their delay skip).
    // It does not reset the pose first, nor update world transforms.
    void apply(Skeleton& skeleton) const;

    // 1 = normal speed, 0 = frozen.
    float timeScale = 1;
    // The entry that completed; a listener may set or add animations, on that track too.
    Event<const TrackEntry&> onComplete;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> makeEntry(int track, std::string_view name, bool loop, const char* operation);
    Track* track(int index, bool create);
    void advance(int index, float deltaSeconds);
    // Raises the completions of entry between two of its track times; false when a listener replaced it.
    bool raiseCompletions(int index, const std::shared_ptr<TrackEntry>& entry, float fromSeconds,
                          float toSeconds);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
};

} // namespace engine
