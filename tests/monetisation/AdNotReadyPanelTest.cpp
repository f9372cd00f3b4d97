/*
 * Follows the "ad not ready" notice from BaseTools::showAdNotReady to its removal. The call needs
 * a PrefebSpawner to create the window and takes the camera from BaseTools, so the tests build
 * these objects first, or leave them out to see the failure path.
 */
#include "AdsFixture.h"

#include "characters/BaseTools.h"
#include "core/PrefebSpawner.h"
#include "monetisation/AdNotReadyPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/AdScenes.h"

using namespace adstest;

namespace {

class AdNotReadyPanelTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        AdScenes::registerWith(engine());
    }
    engine::Node* notice() { return engine().findNode("AdNotReady"); }
};

TEST_F(AdNotReadyPanelTest, TheNoticePopsInThroughTheHomeCameraAndItsOkButtonRemovesIt) {
    engine::Node::create("PrefebSpawner")->addComponent<PrefebSpawner>();
    engine::Node* camNode = engine::Node::create("Main Camera");
    auto* cam = camNode->addComponent<engine::Camera>();
    // The camera has to be assigned before the notice is requested, since the panel's canvas is
    // expected to render through it.
    engine::Node::create("BaseTools")->addComponent<BaseTools>()->MainSceneCamera = cam;
    frames();

    BaseTools::showAdNotReady();
    engine::Node* window = notice();
    ASSERT_NE(window, nullptr);
    auto* panel = window->getComponent<AdNotReadyPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->canvas->mode, engine::Canvas::Mode::Camera);
    EXPECT_EQ(panel->canvas->camera, cam);
    EXPECT_FLOAT_EQ(panel->moveParent->localScale().x, 0.0f);
    // The extra 0.05 seconds carry the clock past the end of the animation, so the scale is
    // compared at its final value.
    runFor(AdNotReadyPanel::showSeconds + 0.05);
    EXPECT_FLOAT_EQ(panel->moveParent->localScale().x, 1.0f);

    panel->okButton->onClick.raise();
    frames();
    EXPECT_NE(notice(), nullptr) << "it scales out first";
    // The node is removed only once the scale-out has run its time, not on the click itself.
    runFor(AdNotReadyPanel::hideSeconds + 0.05);
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(AdNotReadyPanelTest, WithoutTheTemplateHolderNothingIsShown) {
    BaseTools::showAdNotReady();
    EXPECT_EQ(notice(), nullptr);
    EXPECT_TRUE(logged("no PrefebSpawner"));
}

} // namespace
