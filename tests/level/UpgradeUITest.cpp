/*
 * Drives the upgrade ring through the state it watches: showUpgradeState on BaseTools decides
 * whether the ring shows, and the pointer decides where. Each change is followed by frames,
 * because the ring reacts as frames run.
 */
#include "support/EngineTest.h"

#include "characters/BaseTools.h"
#include "level/UpgradeUI.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/skeleton/SkeletonGraphic.h"

using namespace engine;

namespace {

class UpgradeUITest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::setSize(720, 1280);
        Input::install(engine());
        tools_ = Node::create("BaseTools")->addComponent<BaseTools>();
        Node* holder = Node::createUi("UpgradeUI");
        ring_ = Node::createUi("upgradeAnim", holder, {160, 120});
        ring_->addComponent<SkeletonGraphic>()->initialize("Skeleton/upgrade");
        // The ring is handed over before the first frames run, after which the tests expect to
        // find it hidden.
        holder->addComponent<UpgradeUI>()->upgradeAnim = ring_;
        frames();
    }
    std::string clip() { return ring_->getComponent<SkeletonGraphic>()->currentAnimationName(); }

    BaseTools* tools_ = nullptr;
    Node* ring_ = nullptr;
};

TEST_F(UpgradeUITest, ShownExactlyWhileThePressHoldsAndFollowsThePointer) {
    EXPECT_FALSE(ring_->activeSelf());
    Input::pointerDown(0, {500, 900});
    tools_->showUpgradeState = true;
    frames();
    EXPECT_TRUE(ring_->activeSelf());
    // The screen's centre (360, 640) is the origin and the ring sits 60 above the pointer, so
    // (500, 900) becomes (140, 320).
    EXPECT_EQ(ring_->localPosition(), Vec3(500 - 360, 900 - 640 + 60, 0));
    EXPECT_EQ(clip(), UpgradeUI::clipName);
    Input::pointerMove(0, {300, 400});
    runFor(1.0); // longer than the clip: it stays while the press lasts
    EXPECT_TRUE(ring_->activeSelf());
    EXPECT_EQ(ring_->localPosition(), Vec3(300 - 360, 400 - 640 + 60, 0));
    tools_->showUpgradeState = false;
    Input::pointerUp(0, {300, 400});
    frames();
    EXPECT_FALSE(ring_->activeSelf());
}

} // namespace
