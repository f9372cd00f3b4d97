/*
 * Runs the two skeleton components, one for the world and one for the UI, from files written to a
 * temporary resource root through to the draw commands they yield. Some tests call draw() directly
 * and see skeleton units; others go through SceneRenderer and see pixels on a 720 x 1280 screen.
 * Expected transforms map the unit square to a quad, so the last two numbers are the corner at (0,
 * 0) and not the centre. Tests that depend on time step whole frames of 1/60 s.
 */
#include "platform/skeleton/SkeletonRenderer.h"

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SceneRenderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"

#include "SkeletonFixtures.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace skeletontest;

namespace {

class SkeletonComponentTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::setSize(720, 1280);
        root_ = std::make_unique<ResourceRoot>();
        root_->writeText("Skeleton/t.json", kSkeletonJson);
        root_->writePng("Test/body.png", 4, 6);
        root_->writePng("Test/armpic.png", 2, 8);
        root_->writePng("Test/fx/heart.png", 3, 3);
        // "Test/star" is left out on purpose.
    }
    // The engine is torn down while the resource files still exist; the root goes last, the
    // reverse of SetUp.
    void TearDown() override {
        EngineTest::TearDown();
        root_.reset();
    }
    // What the component draws with the skeleton root at the origin of the screen.
    static DrawList drawn(SkeletonComponent& c, float alpha = 1) {
        DrawList list;
        c.draw(list, Affine2{}, alpha, std::nullopt, 0);
        return list;
    }
    std::unique_ptr<ResourceRoot> root_;
};

TEST_F(SkeletonComponentTest, DrawsOneQuadPerVisibleSlotInSlotOrder) {
    auto* graphic = Node::createUi("g")->addComponent<SkeletonGraphic>();
    ASSERT_TRUE(graphic->initialize("Skeleton/t"));
    graphic->color = Color(1, 1, 1, 0.5f);
    // Component alpha 0.5 times the passed alpha 0.5 gives the 0.25 seen on both quads; the arm's
    // slot multiplies in its own 128/255 as well.
    DrawList list = drawn(*graphic, 0.5f);
    ASSERT_EQ(list.size(), 2u) << "the empty fx slot draws nothing";
    const auto& body = list.commands()[0];
    const auto& arm = list.commands()[1];
    EXPECT_EQ(body.texture, SpriteCache::loadTexture("Test/body"));
    EXPECT_EQ(arm.texture, SpriteCache::loadTexture("Test/armpic"));
    EXPECT_EQ(body.texture->width(), 4);
    // Centred at (0, 5) on the root, 40 x 60.
    expectAffineNear(body.transform, {40, 0, 0, 60, -20, -25});
    // The arm bone turns 90° at (10, 0) and the attachment another 90° at (10, 0) along it: upside down,
    // centred at (10, 10).
    expectAffineNear(arm.transform, {-20, 0, 0, -8, 20, 14});
    EXPECT_EQ(arm.transform.apply({0.5f, 0.5f}), Vec2(10, 10));
    // Slot colour x component colour x alpha.
    EXPECT_FLOAT_EQ(arm.color.r, 1);
    EXPECT_FLOAT_EQ(arm.color.g, 0);
    EXPECT_NEAR(arm.color.a, 128.0f / 255.0f * 0.25f, 1e-5);
    EXPECT_NEAR(body.color.a, 0.25f, 1e-5);

    graphic->setSkin("red");
    list = drawn(*graphic);
    // The left matrix is the arm bone, turned 90 degrees at (10, 0). The right one is the red
    // skin's 22 x 9 picture centred on that bone, hence the corner at minus half its size.
    expectAffineNear(list.commands()[1].transform,
                     Affine2{0, 1, -1, 0, 10, 0} * Affine2{22, 0, 0, 9, -11, -4.5f});
}

TEST_F(SkeletonComponentTest, AMissingPictureDrawsNothingAndLogsOnce) {
    auto* graphic = Node::createUi("g")->addComponent<SkeletonGraphic>();
    ASSERT_TRUE(graphic->initialize("Skeleton/t"));
    graphic->state().setAnimation(0, "wave", true);
    graphic->advance(0.5f); // fx shows "star", which has no picture
    LogCapture log;
    // Drawn twice on purpose: the failed lookup must be remembered, or each draw would log again.
    // Body and arm still draw.
    EXPECT_EQ(drawn(*graphic).size(), 2u);
    EXPECT_EQ(drawn(*graphic).size(), 2u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Test/star"), std::string::npos) << log.lines[0];

    // No advance follows the switch, so the very next draw must already show the new entry.
    graphic->state().setAnimation(0, "heart", true);
    DrawList list = drawn(*graphic);
    ASSERT_EQ(list.size(), 3u) << "the attachment's own path";
    EXPECT_EQ(list.commands()[2].texture, SpriteCache::loadTexture("Test/fx/heart"));
    // On the hand: 20 along the turned arm, stretched 2x along the hand's x (screen y).
    expectAffineNear(list.commands()[2].transform,
                     Affine2{0, 2, -1, 0, 10, 20} * Affine2{12, 0, 0, 12, -6, -6});
}

TEST_F(SkeletonComponentTest, WorldSkeletonsSortWithSpritesAndMirrorWithTheNode) {
    auto* camera = Node::create("Camera")->addComponent<Camera>();
    // Half the view height in world units: 12.8 units over 1280 pixels.
    camera->orthographicSize = 6.4f; // 100 pixels per world unit
    Node* character = Node::create("character");
    character->setPosition({1, 2, 0});
    auto* skeleton = character->addComponent<SkeletonRenderer>();
    ASSERT_TRUE(skeleton->initialize("Skeleton/t"));
    skeleton->sortingOrder = 5;
    auto* front = Node::create("front")->addComponent<SpriteRenderer>();
    front->sprite = Sprite::whole(SpriteCache::loadTexture("Test/body"));
    front->sortingOrder = 6;
    auto* back = Node::create("back")->addComponent<SpriteRenderer>();
    back->sprite = front->sprite;
    back->sortingOrder = 4;

    SceneRenderer renderer;
    renderer.build(0);
    const auto& commands = renderer.drawList().commands();
    // Sorting orders 4, 5 and 6 put the skeleton's two quads between the sprites, so its body is
    // command 1 and its arm command 2.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[1].texture, SpriteCache::loadTexture("Test/body"));
    EXPECT_EQ(commands[2].texture, SpriteCache::loadTexture("Test/armpic"));
    // 0.01 world units per skeleton unit: the 40 x 60 body is 40 x 60 pixels, at world (1, 2).
    expectAffineNear(commands[1].transform, {40, 0, 0, 60, 360 + 100 - 20, 640 + 200 - 25});

    character->setLocalScale({-1, 1, 1});
    renderer.build(0);
    // The node stays at pixel 460. The quad's x axis flips, so its starting corner moves from 20
    // pixels left of the node to 20 right, and the body covers the same span.
    expectAffineNear(renderer.drawList().commands()[1].transform,
                     {-40, 0, 0, 60, 360 + 100 + 20, 640 + 200 - 25});
}

TEST_F(SkeletonComponentTest, UiSkeletonsDrawInCanvasUnits) {
    Node* canvasNode = Node::createUi("Canvas");
    canvasNode->addComponent<Canvas>(); // 720 pixels for 1440 units
    Node* node = Node::createUi("anim", canvasNode);
    node->setAnchoredPosition({100, 0});
    auto* graphic = node->addComponent<SkeletonGraphic>();
    // Only the path is set, with no call to initialize(); the frame below gives the component its
    // chance to load.
    graphic->dataPath = "Skeleton/t"; // loaded when it awakes
    frames(1);
    ASSERT_TRUE(graphic->isValid());
    SceneRenderer renderer;
    renderer.build(0);
    ASSERT_EQ(renderer.drawList().size(), 2u);
    // Half a pixel per unit: the offset of 100 becomes 50 pixels and the 40 x 60 body 20 x 30. Its
    // centre lies 5 units up, so the lower edge is at 2.5 - 15 = -12.5.
    expectAffineNear(renderer.drawList().commands()[0].transform, {20, 0, 0, 30, 360 + 50 - 10, 640 - 12.5f});

    // Takes effect at the next build without a frame in between, and grows the body about the
    // skeleton root, not about its own centre.
    graphic->scale = 2;
    renderer.build(0);
    expectAffineNear(renderer.drawList().commands()[0].transform, {40, 0, 0, 60, 360 + 50 - 20, 640 - 25});
}

// Sits on the same node as the skeleton and is bound by member function, the way a game component
// would listen. Keeping the loop flags in order shows both how many completions came and of which
// kind.
struct CompletionListener : Component {
    std::vector<bool> loops;
    void onComplete(const TrackEntry& e) { loops.push_back(e.loop); }
};

TEST_F(SkeletonComponentTest, AdvancesInGameTimeUntilFrozen) {
    Node* node = Node::create("character");
    auto* skeleton = node->addComponent<SkeletonRenderer>();
    auto* listener = node->addComponent<CompletionListener>();
    ASSERT_TRUE(skeleton->initialize("Skeleton/t"));
    skeleton->state().onComplete.add(listener, &CompletionListener::onComplete);
    skeleton->state().setAnimation(0, "idle", true);
    EXPECT_EQ(skeleton->currentAnimationName(), "idle");
    EXPECT_TRUE(skeleton->hasAnimation("pop"));
    EXPECT_FALSE(skeleton->hasAnimation("dance"));
    EXPECT_FLOAT_EQ(skeleton->animationDuration("wave"), 2);
    EXPECT_FLOAT_EQ(skeleton->animationDuration("dance"), 0);

    frames(30);
    EXPECT_NEAR(skeleton->state().current(0)->trackTimeSeconds, 0.5f, 1e-4);
    EXPECT_NEAR(skeleton->skeleton()->findBone("hand")->position.y, 5, 1e-3) << "posed by update";
    // 61 frames in total, one past the 1 s loop end, so a sum of sixtieths that rounds to just
    // under 1 can't miss the completion.
    frames(31);
    EXPECT_EQ(listener->loops, std::vector<bool>{true});

    skeleton->freeze = true;
    frames(60);
    EXPECT_NEAR(skeleton->state().current(0)->trackTimeSeconds, 61.0f / 60.0f, 1e-4);
    skeleton->freeze = false;
    skeleton->setTimeScale(2);
    // 15 frames are 0.25 s, doubled to 0.5 s. The track ends near 1.52 s, before idle's second
    // loop end, so no further completion is recorded.
    frames(15);
    EXPECT_NEAR(skeleton->state().current(0)->trackTimeSeconds, 61.0f / 60.0f + 0.5f, 1e-4);

    skeleton->state().setAnimation(0, "pop", false);
    // The time scale of 2 still holds, so pop ends after about 15 frames; the remaining ones would
    // expose a one-shot that completed again.
    frames(31);
    EXPECT_EQ(listener->loops, (std::vector<bool>{true, false}));
}

TEST_F(SkeletonComponentTest, MissingDataGivesAHarmlessComponent) {
    auto* skeleton = Node::create("x")->addComponent<SkeletonRenderer>();
    LogCapture log;
    EXPECT_FALSE(skeleton->initialize("Skeleton/none"));
    EXPECT_FALSE(skeleton->isValid());
    // state() must be usable even though loading failed; with no data, the animation name is
    // refused and logged.
    EXPECT_FALSE(skeleton->state().setAnimation(0, "idle", true));
    EXPECT_EQ(skeleton->currentAnimationName(), "");
    // Updating and drawing without data must stay silent, since the log count below leaves no room
    // for a line per frame.
    frames(2);
    EXPECT_EQ(drawn(*skeleton).size(), 0u);
    EXPECT_EQ(log.lines.size(), 2u) << "the missing data, the refused animation";
}

} // namespace
