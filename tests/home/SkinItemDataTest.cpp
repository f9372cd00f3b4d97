/*
 * Opens a home built from a small JSON room and checks how furniture pieces choose their look,
 * answer taps, long presses and camera pans, and get their depth order. The tests that need a
 * stored look write it to Settings before startManager and openHome, because opening the home is
 * what applies it to the slot. Touches are then fed through Input while frames are stepped, and
 * the results are read back from the SkinItemData, its node and the BaseTools instance. The last
 * test needs no home: it builds its own engine and calls InitData directly on one instance per
 * record name.
 */
#include "HouseFixture.h"

#include "characters/PositionRenderSorter.h"
#include "core/SettingKeys.h"
#include "level/UpgradeUI.h"
#include "platform/core/Log.h"
#include "platform/input/PanController.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace housetest;

namespace {

// The sofa with one more look, a wall that cannot be clicked and a coffee table; on the 720 x 1280
// screen the sofa is at (360, 640), its look at (360, 540), the wall at (360, 990).
const std::string kRoom = layout(R"(
    "1loushafa0": {"a": {"x": 450, "y": 800, "canClick": true}},
    "1loushafa1": {"a": {"x": 450, "y": 700}},
    "1loubizhi0": {"a": {"x": 450, "y": 1150, "canClick": false}},
    "1louchaji0": {"a": {"x": 450, "y": 450, "canClick": true}}
)");

class SkinItemDataTest : public HouseTest {
protected:
    // Highest local y of the object over the coming frames.
    float highestY(const std::string& name, int count) {
        // Starting from the present height means a piece that never moves returns its rest height,
        // so a test for "no bounce" can compare with that value exactly.
        float top = object(name)->localPosition().y;
        for (int i = 0; i < count; ++i) {
            frames();
            top = std::max(top, object(name)->localPosition().y);
        }
        return top;
    }
    // The press gets a frame of its own, but none is run after the release. The caller's highestY
    // steps the first frame after it, so the bounce is sampled from its start.
    void tap(Vec2 at) {
        Input::pointerDown(0, at);
        frames();
        Input::pointerUp(0, at);
    }
    Node* tips() { return BaseTools::Instance()->tipsObject.get(); }
};

TEST_F(SkinItemDataTest, AFreshInstallShowsDefaultLooksThatDoNotBounce) {
    startManager(kRoom);
    openHome();
    SkinItemData* sofa = data("1loushafa0");
    EXPECT_EQ(sofa->currentItemName, "1loushafa0");
    EXPECT_FALSE(sofa->isUnlock);
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1loushafa0")), "1loushafa0")
        << "the look shown is stored";
    tap(screenPointOf("1loushafa0"));
    // Layout y 800 lies at the screen centre, which is world y 0, so 0 here means the sofa never
    // left its rest height.
    EXPECT_FLOAT_EQ(highestY("1loushafa0", 20), 0);
}

TEST_F(SkinItemDataTest, AStoredLookIsShownAtItsRecordAndBouncesWhenClicked) {
    Settings::current().set(SettingKeys::furniture("1loushafa0"), "1loushafa1");
    Settings::current().set(SettingKeys::furniture("1louchaji0"), "1louchaji1"); // a picture without a record
    startManager(kRoom);
    std::vector<std::string> lines;
    // The sink is attached only while the home opens, so the lines searched below come from
    // applying the stored looks.
    int sink = Log::addSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    openHome();
    Log::removeSink(sink);

    SkinItemData* sofa = data("1loushafa0");
    EXPECT_EQ(object("1loushafa0")->getComponent<SpriteRenderer>()->sprite->name(), "1loushafa1");
    EXPECT_EQ(sofa->skinItem.skinName, "1loushafa1");
    // The record of 1loushafa1 has no canClick entry, so true can only have come from 1loushafa0.
    EXPECT_TRUE(sofa->skinItem.canClick) << "clickability comes from the slot";
    EXPECT_EQ(sofa->itemLayerID, 10);
    EXPECT_TRUE(sofa->isUnlock);
    // 100 layout units make one world unit, counted from y 800: the look's 700 gives (700 - 800) /
    // 100 = -1. The table's 450 gives -3.5 in the same way.
    EXPECT_EQ(object("1loushafa0")->localPosition(), Vec3(0, -1, 0));
    EXPECT_FLOAT_EQ(sofa->initPos, -1);

    SkinItemData* table = data("1louchaji0");
    EXPECT_EQ(object("1louchaji0")->getComponent<SpriteRenderer>()->sprite->name(), "1louchaji1");
    EXPECT_EQ(table->skinItem.skinName, "1louchaji0") << "no record: the slot's own placement";
    EXPECT_EQ(object("1louchaji0")->localPosition(), Vec3(0, -3.5f, 0));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Get Furniture By Name error !") != std::string::npos;
    }));

    tap(screenPointOf("1loushafa0"));
    // Rest height -1 plus the rise of 0.2 gives -0.8. The height is sampled once a frame and can
    // miss the exact peak, hence the tolerance.
    EXPECT_NEAR(highestY("1loushafa0", 15), -0.8f, 0.01f) << "the jelly rises 0.2";
    runFor(0.5);
    EXPECT_FLOAT_EQ(object("1loushafa0")->localPosition().y, -1) << "and settles at its rest height";
}

TEST_F(SkinItemDataTest, ATouchThatPansTheCameraDoesNotBounce) {
    Settings::current().set(SettingKeys::furniture("1loushafa0"), "1loushafa1");
    startManager(kRoom);
    openHome();
    Camera* cam = BaseTools::Instance()->MainSceneCamera.get();
    const Vec2 from = screenPointOf("1loushafa0");
    const Vec2 to = from + Vec2{80, 0};
    Input::pointerDown(0, from);
    frames();
    // Four moves of 20 pixels end at from + 80, which is exactly the point used for the release.
    for (int i = 1; i <= 4; ++i) {
        Input::pointerMove(0, from + Vec2{20.0f * float(i), 0});
        frames();
    }
    runFor(1.0); // the camera glides after the world follows the finger
    // Dragging to the right sends the camera's target to the left, so a clearly negative x proves
    // that the touch was taken as a pan.
    EXPECT_LT(cam->node().getComponent<PanController>()->targetPosition.x, -0.5f);
    // Without this check the test could pass merely because the finger had left the sofa. The hit
    // shows that only the pan keeps the piece from bouncing.
    Collider* under = cam->node().getComponent<PhysicsRaycaster>()->raycast(to);
    ASSERT_TRUE(under && &under->node() == object("1loushafa0")) << "the release is a click on the sofa";
    Input::pointerUp(0, to);
    EXPECT_FLOAT_EQ(highestY("1loushafa0", 20), -1);
}

TEST_F(SkinItemDataTest, AHeldPressFiresAgainEveryPressTimeUnlessOnceByPress) {
    Settings::current().set(SettingKeys::furniture("1loushafa0"), "1loushafa1");
    startManager(kRoom);
    openHome();
    // Both modes run on the same home and the same sofa, so isPress is cleared and the handler is
    // replaced in each round.
    for (bool once : {false, true}) {
        SkinItemData* sofa = data("1loushafa0");
        sofa->onceByPress = once;
        sofa->isPress = false;
        int fired = 0;
        auto token = sofa->onPress.add([&] { ++fired; });
        const Vec2 finger = screenPointOf("1loushafa0");
        Input::pointerDown(0, finger);
        frames(9);
        EXPECT_TRUE(BaseTools::Instance()->showUpgradeState) << "held past 0.1 s on an unlocked piece";
        frames();
        // The home's ring shows just above the finger.
        ASSERT_NE(UpgradeUI::Instance(), nullptr);
        Node* ring = UpgradeUI::Instance()->upgradeAnim.get();
        ASSERT_TRUE(ring && ring->activeInHierarchy());
        const Canvas* canvas = Canvas::of(*ring);
        ASSERT_NE(canvas, nullptr);
        const Vec2 shown = canvas->worldToScreen(ring->transformPoint(ring->rect().center()));
        EXPECT_NEAR(shown.x, finger.x, 1.0f);
        // The ring's centre lies half its height above the finger. The size is in canvas units, so
        // scaleFactor turns it into screen pixels before the comparison.
        EXPECT_NEAR(shown.y, finger.y + ring->size().y / 2 * canvas->scaleFactor(), 1.0f);
        runFor(1.3);
        EXPECT_EQ(fired, once ? 1 : 2) << "1.45 s held, once " << once;
        Input::pointerUp(0, screenPointOf("1loushafa0"));
        frames();
        EXPECT_FALSE(BaseTools::Instance()->showUpgradeState);
        // The handler refers to the local counter of this round, so it has to go before the
        // counter does.
        sofa->onPress.remove(token);
    }
}

TEST_F(SkinItemDataTest, APieceThatCannotBeClickedAnswersALongPressWithTheTipButNotWhilePanning) {
    startManager(kRoom);
    openHome();
    const Vec2 wall = screenPointOf("1loubizhi0");
    Input::pointerDown(0, wall);
    Input::pointerMove(0, wall + Vec2{0, 60});
    // This is longer than the 0.7 s that brings up the tip further down, so the pan, not too short
    // a hold, explains why the tip stays hidden.
    runFor(0.8);
    Input::pointerUp(0, wall + Vec2{0, 60});
    frames();
    EXPECT_FALSE(tips()->activeSelf()) << "a long press while the camera pans does nothing";

    // The camera needs time to come to rest after the pan. The wall's screen point is then taken
    // afresh, since the old one belongs to the earlier view.
    runFor(1.0);
    const Vec2 still = screenPointOf("1loubizhi0");
    Input::pointerDown(0, still);
    runFor(0.3);
    // On an unlocked piece the hint is already up after 0.1 s, so its absence at 0.3 s is not a
    // matter of timing.
    EXPECT_FALSE(BaseTools::Instance()->showUpgradeState) << "no hint on a piece that cannot be clicked";
    runFor(0.4);
    EXPECT_TRUE(tips()->activeSelf());
    EXPECT_EQ(tips()->find("TipText")->getComponent<Text>()->text(), "UI_noclick_tips");
    Input::pointerUp(0, still);
    EXPECT_FLOAT_EQ(highestY("1loubizhi0", 20), object("1loubizhi0")->localPosition().y);
}

// Depth sorters by record name: the floor zone first (adjustments add up), then the trees' own places.
TEST(SkinItemDataDepthTest, SortersMaterialsAndLayersFollowTheName) {
    Engine engine;
    Settings::setCurrent(nullptr);
    HomeScene::registerWith(engine);
    using M = SpriteRenderer::Material;
    // The bases are listed in the order the sorters are attached. Floor names start from 3000,
    // 2000 or 1000: 1loudiban1 gives 3000 - 200 = 2800. Adjustments differ by floor, as 1louti
    // drops to 2950 while 2louti stays at 2000. In this table ground is true exactly for names
    // containing louti or loudiban, and two of the tree names keep the default material.
    struct Case {
        const char* name;
        std::vector<int> bases;
        M material;
        bool ground;
    } cases[] = {
        {"1loushafa0", {3000}, M::Default, false},
        {"1louti", {2950}, M::Default, true},
        {"1louchuanghu0", {2950}, M::Default, false},
        {"1louditan0", {2900}, M::Default, false},
        {"1loudiban1", {2800}, M::Default, true},
        {"1lwailoujiegou", {2750}, M::Default, false},
        {"1l_louti_bizh_zhiwu_loujiegou", {2400}, M::Default, true},
        {"2lpo", {3000}, M::Default, false},
        {"2louyigui0", {2000}, M::Default, false},
        {"2louxiedian0", {1800}, M::Default, false},
        {"2loujiegou", {1700}, M::Default, false},
        {"2louditan_loudiban_loujiegou", {1500}, M::Default, true},
        {"2louti", {2000}, M::Default, true},
        {"3louyaoyi0", {1000}, M::Default, false},
        {"3loubizhi0", {900}, M::Default, false},
        {"3loujiegou", {800}, M::Default, false},
        {"3louqianzhiwu1", {1100}, M::Default, false},
        {"3l_loudiban_zhiwu", {800}, M::Default, true},
        {"dong_3tree1", {3180}, M::WindSway, false},
        {"dong_4tree3", {3176}, M::WindSway, false},
        {"dong_1tree3", {1690}, M::WindSway, false},
        {"dong_2tree6", {780}, M::WindSway, false},
        {"dong_2tree1", {1000}, M::Default, false},
        {"dong_4tree4", {99}, M::Default, false},
        {"beijing", {}, M::Default, false},
    };
    // Children are added in table order, which lets the second loop match child(i) with cases[i].
    Node* parent = Node::create("house");
    for (const Case& c : cases) {
        Node* n = engine.instantiate("Home/Furniture", parent);
        n->setName(c.name);
        SkinsItem record;
        record.skinName = c.name;
        // This order remains only where no sorter is attached: beijing ends at 8, while 1louti
        // ends at 2950.
        record.orderLayer = 8;
        n->getComponent<SkinItemData>()->InitData(record);
        std::vector<int> bases;
        for (auto* sorter : n->getComponents<PositionRenderSorter>())
            bases.push_back(sorter->sortingOrderBase);
        EXPECT_EQ(bases, c.bases) << c.name;
        EXPECT_EQ(n->getComponent<SpriteRenderer>()->material, c.material) << c.name;
        EXPECT_EQ(n->layer() == LayerMask::nameToLayer("ground"), c.ground) << c.name;
    }
    // The sorters write sortingOrder while the engine steps, so the orders are compared in a
    // second loop after this frame.
    engine.step(1.0 / 60);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // At world y 0 the order is the base of the sorter attached last.
        int expected = c.bases.empty() ? 8 : c.bases.back();
        EXPECT_EQ(parent->child(i)->getComponent<SpriteRenderer>()->sortingOrder, expected) << c.name;
    }
}

} // namespace
