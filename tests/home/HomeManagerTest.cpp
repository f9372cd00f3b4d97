/*
 * Checks how layout text becomes the furniture registry and how the star count is kept. The layout
 * cases go through the fixture, which starts a manager on the packaged layout and then parses the
 * test's own text over it. The star case stores its count before that start, since the value is
 * read there.
 */
#include "HouseFixture.h"

#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"

using namespace engine;
using namespace housetest;

namespace {

using HomeManagerTest = HouseTest;

TEST_F(HomeManagerTest, RegistryFollowsTheDocumentAndTheStartViewWhateverTheWindow) {
    Screen::setSize(1080, 2340);
    startManager(layout(R"(
        "front": {"a": {"x": 450, "y": 800, "width": 300, "height": 150, "canClick": true, "movePostion": "450,700,0"}},
        "middle": {"a": {"x": "550.5", "y": 600}, "b": {"x": 250, "y": 1000, "canClick": false}},
        "back": {"a": {}}
    )"));
    // World position is (pixel - start view centre) / 100, so x "550.5" gives (550.5 - 450) / 100
    // = 1.005 and y 600 gives -2; absent coordinates count as pixel 0, hence (-4.5, -8). Order
    // falls by one per slot from 10, shared by a slot's attachments. isDefault follows the
    // presence of canClick, not its value.
    struct Row {
        const char* name;
        int order;
        bool isDefault, canClick;
        float posX;
        Vec3 world;
        const char* movePostion;
    } rows[] = {
        {"front", 10, true, true, 450, {0, 0, 0}, "450,700,0"},
        {"middle", 9, false, false, 550.5f, {1.005f, -2, 0}, "-1,-1,-1"},
        {"middle", 9, true, false, 250, {-2, 2, 0}, "-1,-1,-1"},
        {"back", 8, false, false, 0, {-4.5f, -8, 0}, "-1,-1,-1"},
    };
    ASSERT_EQ(manager->skinsItemList.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SkinsItem& item = manager->skinsItemList[i];
        const Row& row = rows[i];
        EXPECT_EQ(item.skinName, row.name) << i;
        EXPECT_EQ(item.orderLayer, row.order) << i;
        EXPECT_EQ(item.isDefault, row.isDefault) << i;
        EXPECT_EQ(item.canClick, row.canClick) << i;
        EXPECT_FLOAT_EQ(item.pos_x, row.posX) << i;
        EXPECT_NEAR(item.localPostion.x, row.world.x, 1e-5f) << i;
        EXPECT_NEAR(item.localPostion.y, row.world.y, 1e-5f) << i;
        EXPECT_EQ(item.localPostion.z, 0) << i;
        EXPECT_EQ(item.movePostion, row.movePostion) << i;
    }
    EXPECT_EQ(manager->skinsItemList[0].width, 300);
    EXPECT_EQ(manager->imagePath, "Home/");
    EXPECT_TRUE(manager->homeLoadFinished);
    EXPECT_EQ(manager->GetFurnitureByName("middle"), &manager->skinsItemList[2]) << "the last match wins";
    EXPECT_EQ(manager->GetFurnitureByName("mid"), nullptr);
}

TEST_F(HomeManagerTest, ALayoutWithoutSkinsLeavesTheRegistryAsItWas) {
    startManager(layout(R"("only": {"a": {"canClick": true}})"));
    // A skin set without "default" is refused, just as text that is no JSON is.
    EXPECT_FALSE(manager->ParsingContent(R"({"skins": {"other": {}}})"));
    EXPECT_FALSE(manager->ParsingContent("not a layout"));
    ASSERT_EQ(manager->skinsItemList.size(), 1u);
    EXPECT_EQ(manager->skinsItemList[0].skinName, "only");
}

TEST_F(HomeManagerTest, TheAKeyAddsTenStoredStars) {
    GameDataMgr::resetForTests();
    Settings::current().set(SettingKeys::allStar, 5);
    startManager();
    EXPECT_EQ(GameDataMgr::Instance().allStar, 5) << "read once at start";
    Input::keyDown("A");
    frames();
    Input::keyUp("A");
    frames();
    EXPECT_EQ(GameDataMgr::Instance().allStar, 15);
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 15);
    // Drops the instance holding 15 stars so that later tests do not start from it.
    GameDataMgr::resetForTests();
}

} // namespace
