#pragma once
#include "monetisation/RewardType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Node;
class SkeletonGraphic;
class Text;
struct TrackEntry;
} // namespace engine
class VideoBtn;

// The reward panel: pops up after a granted reward, plays the scan or hint animation once, then has
// the granting button redraw and goes away.
class GiftPanel : public engine::Component {
public:
    static constexpr float showSeconds = 0.35f;
    static constexpr float countSeconds = 0.3f, countDelaySeconds = 0.3f;

    engine::Handle<engine::Node> moveParent;
    engine::Handle<engine::SkeletonGraphic> hintAnim, ScanAnim;
    RewardType giftType = RewardType::Scan;
    engine::Handle<engine::Node> targetVideoObj;
    engine::Handle<engine::Text> AddNum;

    // A copy of the shared template under parent at scale 1 and position 0; null (logged) without one.
    static GiftPanel* create(engine::Node* parent);

    void Show(RewardType giftType, VideoBtn* video, int add);
    void Hide();

protected:
    void awake() override;

private:
    void playGiftAnim();
    void onAnimComplete(const engine::TrackEntry& entry);

    bool hidden_ = false;
};
