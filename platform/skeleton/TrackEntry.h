#pragma once
#include <string>

namespace engine {

class Animation;

// One animation playing, or queued, on a track of an AnimationState.
struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    const Animation* animation = nullptr; // owned by the skeleton data, which outlives the entry's use
    bool loop = false;
    // Seconds it has played (scaled game time); negative while a queued entry waits out its delay.
    float trackTimeSeconds = 0;
    // Queued entries: seconds between the end of the pass of the entry before it that is playing when this
    // one reaches the head of the queue (its end for a one-shot) and this one's start; on an empty track,
    // from now.
    float delaySeconds = 0;
    // Queued entries at the head of the queue: the track time of the entry before it at which this one
    // starts.
    float startAtSeconds = 0;
    float durationSeconds = 0; // of the animation
    bool ended = false;        // a one-shot that has reached its end and now holds its last pose
};

} // namespace engine
