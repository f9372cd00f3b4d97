/*
 * Checks the short text tips and which TipTool the static accessor returns. The fixture registers
 * a small tip template with a text child, and the tests follow the copies made from it through
 * fading in, fading out and destruction.
 */
#include "support/EngineTest.h"

#include "core/TipTool.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

class TipToolTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::install(engine());
        engine().registerTemplate("Test/Tip", [](Node* parent) {
            Node* tip = Node::createUi("Tip", parent);
            Node::createUi("TipText", tip)->addComponent<Text>();
            // The template hands its node over inactive, so an active tip in the tests proves that
            // ShowTips switched it on.
            tip->setActive(false);
            return tip;
        });
        tool = Node::createUi("TipTool")->addComponent<TipTool>();
        tool->tipTemplate = "Test/Tip";
    }
    TipTool* tool = nullptr;
};

TEST_F(TipToolTest, ATipFadesInAndOutThenGoes) {
    Node* parent = Node::createUi("parent");
    tool->ShowTips("你好", Color::rgba8(255, 200, 0, 255), 0.5f, parent);
    ASSERT_EQ(parent->childCount(), 1u);
    Node* tip = parent->child(0);
    EXPECT_TRUE(tip->activeSelf());
    auto* label = tip->child(0)->getComponent<Text>();
    EXPECT_EQ(label->text(), "你好");
    EXPECT_EQ(label->color().a, 0) << "starts from the end colour with alpha 0";
    runFor(0.5);
    EXPECT_NEAR(label->color().a, 1, 1e-5);
    // The raw pointer would dangle once the tip is gone; the handle can still be asked whether its
    // node lives.
    Handle<Node> handle(tip);
    runFor(0.55);
    EXPECT_FALSE(handle) << "destroyed after fading out";
}

TEST_F(TipToolTest, EmptyTextMakesNothingAndKShowsTheDevelopmentTip) {
    tool->ShowTips("", Color::white(), 0.5f, nullptr);
    EXPECT_EQ(tool->node().childCount(), 0u);
    Input::keyDown("K");
    frames(1);
    ASSERT_EQ(tool->node().childCount(), 1u);
    EXPECT_EQ(tool->node().child(0)->child(0)->getComponent<Text>()->text(), "偶就喀什的");
}

TEST_F(TipToolTest, TheLastCreatedToolIsTheInstance) {
    EXPECT_EQ(TipTool::Instance(), tool);
    auto* second = Node::createUi("second")->addComponent<TipTool>();
    EXPECT_EQ(TipTool::Instance(), second);
    // The place becomes empty when its holder goes: the first tool is still alive but does not get
    // it back.
    second->node().destroy();
    frames(1);
    EXPECT_EQ(TipTool::Instance(), nullptr);
}

} // namespace
