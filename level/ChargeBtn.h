#pragma once
#include "level/VideoBtn.h"

namespace engine {
class Text;
}
class GameController;

// A hint button with a stock of charges kept in player progress and shown on its label; an empty
// stock makes a press offer a video, whose completion grants one charge.
class ChargeBtn : public VideoBtn {
public:
    static constexpr int unlimited = 9999; // the stock with ads switched off
    static constexpr float popFrom = 0.65f, popSeconds = 0.35f;

    engine::Handle<GameController> controller;
    engine::Handle<engine::Text> count;
    int num = 0; // the charges as shown

    // An empty stock offers a video; otherwise the hint runs and, when it did, one charge is spent.
    void Click();
    // The badge when empty, else the count; then the button pops.
    void refreshUI() override;
    void RewardVideoCompleted(RewardType rewardType) override;

protected:
    void start() override;
    virtual RewardType ownType() const = 0;
    // Runs the hint; false when there was nothing to do (no charge spent).
    virtual bool useHint() = 0;
    virtual int storedCharges() const = 0;
    virtual void storeCharges(int charges) const = 0;
};
