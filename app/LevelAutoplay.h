#pragma once
#include "app/ScriptRunner.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <optional>

// Plays a level to the win by itself: two wrong taps on the map first (their marks show), then each
// time the previous item has been collected, a tap on the centre of the earliest uncollected item,
// panning the map first when the item is outside the play area; on the finish screen, continue (pressed
// twice: only the first counts). Finished when the session has gone
// home again; exitCode 0 after a win, 1 after a load failure or an item that would not collect.
class LevelAutoplay : public engine::Component {
public:
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

    // The script verb tap-item: taps the centre of the earliest uncollected hidden item.
    static ScriptRunner::Verb tapItemVerb();
    // "expect-scan N": waits for the scan sweep to end, then expects N live highlights.
    static ScriptRunner::Verb expectScanVerb();
    // "expect-spotlight": waits for the spotlight to close, then expects it on the earliest remaining item.
    static ScriptRunner::Verb expectSpotlightVerb();
    // A screen point on the map picture that no item covers and no bar hides; nothing when none.
    static std::optional<engine::Vec2> findEmptyMapPoint(int skip);

protected:
    void start() override;

private:
    engine::Routine play();
    engine::Routine tapAt(engine::Vec2 screen);
    void finish(int code);
    // The waited item has left the session's list (its flight ended), or the wait gave up.
    bool flightEnded() const;

    bool finished_ = false;
    int exitCode_ = 0;
    engine::Handle<engine::Node> waitedItem_;
    double tappedAt_ = 0;
};
