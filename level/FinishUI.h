#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Node;
class SkeletonGraphic;
class Text;
struct TrackEntry;
} // namespace engine

// The finish screen of a won level: a character and a star pop in, a gift offers hints for a video,
// and continue flies a star into the counter and returns home.
class FinishUI : public engine::Component {
public:
    static constexpr float showSeconds = 0.35f;
    static constexpr float starDelaySeconds = 0.46f;   // after the body is in
    static constexpr float counterDelaySeconds = 1.0f; // after the star shows
    static constexpr float giftDelaySeconds = 0.6f;    // after the body is in
    static constexpr float flightSeconds = 0.8f;
    static constexpr int flightPoints = 1000;
    static constexpr float flightScale = 0.2f;
    static constexpr float curtainDelaySeconds = 0.5f; // after the star lands
    static constexpr float homeDelaySeconds = 1.5f;    // after the star lands

    engine::Handle<engine::Node> moveParent;
    engine::Handle<engine::Text> starCount; // its parent is the star counter
    engine::Handle<engine::Node> starImage;
    bool colsed = false; // continue was pressed
    engine::Handle<engine::SkeletonGraphic> roleAnim, starAnim;
    engine::Handle<engine::Button> continueBtn;
    engine::Handle<engine::Node> finishiStar;
    engine::Handle<engine::Node> GiftBtn, GiftDesc;
    // Shown instead of the star after a replay, which pays none.
    engine::Handle<engine::Node> replayText;
    // Set before Init: the level was a replay.
    bool replay = false;

    void Init();
    // Bound to continueBtn; only the first press counts.
    void OnContinue();
    // The flying star has reached the counter.
    bool starArrived() const { return arrived_; }

protected:
    void awake() override;

private:
    void onBodyIn();
    void onRoleComplete(const engine::TrackEntry& entry);
    void onStarComplete(const engine::TrackEntry& entry);
    void onStarArrived();
    void showStarBalance(int balance);

    bool listening_ = false, arrived_ = false;
};
