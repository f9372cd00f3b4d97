/*
 * Checks how the home scene turns the layout's records into objects, in what batches and order,
 * how it tints locked floors and what it answers to the rooms below. Most tests start a manager
 * with a small written layout, open the house and look its objects up by name; the last uses the
 * packaged layout. The manager owns the records and the house owns the objects, so the manager has
 * to be started before the house is opened.
 */
#include "HouseFixture.h"

#include "core/SettingKeys.h"
#include "platform/core/Log.h"
#include "platform/input/PinchZoomController.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"

#include <optional>
#include <string>
#include <vector>

using namespace engine;
using namespace housetest;

namespace {

using CreateHomeSceneTest = HouseTest;

// What matters is that canClick is present, not its value: 1loubizhi0 has it as false and still
// gets an object, while 1louguahua1 lacks it and gets none. 2louguahua0 stands first so that
// creation order differs from the order of names.
const std::string kFourSlots = layout(R"(
    "2louguahua0": {"a": {"x": 300, "y": 1000, "canClick": true}},
    "1louguahua0": {"a": {"x": 600, "y": 1000, "canClick": true}},
    "1louguahua1": {"a": {"x": 700, "y": 1000}},
    "1loubizhi0": {"a": {"x": 450, "y": 300, "canClick": false}}
)");

TEST_F(CreateHomeSceneTest, OneObjectPerRecordWithCanClickFoundByPartOfItsNameInCreationOrder) {
    startManager(kFourSlots);
    openHome();
    ASSERT_EQ(house->homeObjectDic.size(), 3u);
    EXPECT_EQ(object("1louguahua1"), nullptr) << "a record without canClick is only registered";
    for (const char* name : {"2louguahua0", "1louguahua0", "1loubizhi0"}) {
        Node* n = object(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->parent(), &house->node());
        EXPECT_EQ(n->localPosition(), manager->GetFurnitureByName(name)->localPostion) << name;
        EXPECT_EQ(n->getComponent<SpriteRenderer>()->sprite->name(), name) << "the default look";
        EXPECT_FALSE(data(name)->isUnlock);
    }
    EXPECT_EQ(data("1louguahua0")->itemLayerID, 10);

    EXPECT_EQ(house->GetTargetObject("louguahua"), object("2louguahua0"))
        << "first created, not first by name";
    std::vector<std::string> lines;
    int sink = Log::addSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(house->GetTargetObject("shafa"), nullptr);
    // Removed straight after the call under test, so lines holds that one message and the sink
    // does not outlive the vector it writes to.
    Log::removeSink(sink);
    EXPECT_EQ(lines, std::vector<std::string>{"get scene object failed!"});
    EXPECT_EQ(house->GetTargetObject(), nullptr) << "nothing is selected for replacement";
}

TEST_F(CreateHomeSceneTest, TheHouseIsBuiltFourPiecesEverySixtiethOfASecondInTheOrderOfTheLayout) {
    // Builds the records 1louguahua0 to 1louguahua10. Eleven is no multiple of four, so the last
    // batch is a short one of three.
    std::string slots;
    for (int i = 0; i < 11; ++i)
        slots += std::string(i ? "," : "") + "\"1louguahua" + std::to_string(i) +
                 "\": {\"a\": {\"x\": " + std::to_string(100 + 50 * i) +
                 ", \"y\": 1000, \"canClick\": true}}";
    startManager(layout(slots));
    engine().loadAdditive(HomeScene::name);
    // Steps one frame at a time and stops when the first batch appears. The limit of 10 frames
    // keeps a house that never builds from hanging the test.
    for (int i = 0;
         i < 10 && !(CreateHomeScene::Instance() && !CreateHomeScene::Instance()->homeObjectDic.empty()); ++i)
        frames();
    house = CreateHomeScene::Instance();
    ASSERT_TRUE(house);
    // Each pass is one frame and one batch. With 4 built, index 3 must exist and index 4 must not;
    // loadFinished turns true only with the eleventh object.
    for (std::size_t built : {4u, 8u, 11u}) {
        EXPECT_EQ(house->homeObjectDic.size(), built);
        EXPECT_EQ(house->loadFinished, built == 11u);
        EXPECT_NE(object("1louguahua" + std::to_string(built - 1)), nullptr) << "the records in their order";
        EXPECT_EQ(object("1louguahua" + std::to_string(built)), nullptr);
        frames();
    }
}

TEST_F(CreateHomeSceneTest, ACameraTallerThan12Point8RaisesTheZoomFloorTo4) {
    startManager(kFourSlots);
    struct Case {
        int width, height; // camera size = height / 200
        // The limit itself does not count: 2560 / 200 = 12.8 keeps the usual floor of -4, while
        // 2600 / 200 = 13 raises both values to 4.
        float idealZoom, minimumZoom;
    } cases[] = {{1440, 2560, 0, -4}, {1440, 2600, 4, 4}};
    for (const Case& c : cases) {
        // The size is set before the house opens, and the house is unloaded after the check, so
        // each case starts from a fresh opening.
        Screen::setSize(c.width, c.height);
        openHome();
        auto* zoom = BaseTools::Instance()->MainSceneCamera->node().getComponent<PinchZoomController>();
        EXPECT_EQ(zoom->idealZoom, c.idealZoom) << c.height;
        EXPECT_EQ(zoom->minimumZoom, c.minimumZoom) << c.height;
        engine().unloadScene(HomeScene::name);
        frames();
    }
}

TEST_F(CreateHomeSceneTest, LockedFloorsAreTintedUntilTheyUnlockAndTheHouseIsReshaded) {
    startManager(layout(R"(
        "1loushafa0": {"a": {"canClick": true}},
        "2louyigui0": {"a": {"canClick": true}},
        "3louyaoyi0": {"a": {"canClick": true}},
        "3louhouzhiwu1": {"a": {"canClick": false}}
    )"));
    openHome();
    // Looks the object up by its name at each call, so it reads the colour of the moment. The
    // digit at the start of a name is its floor.
    auto color = [&](const char* name) { return object(name)->getComponent<SpriteRenderer>()->color; };
    const Color dark = SkinItemData::kLockedTint;
    EXPECT_EQ(color("1loushafa0"), Color::white());
    EXPECT_EQ(color("2louyigui0"), dark);
    EXPECT_EQ(color("3louyaoyi0"), dark);
    EXPECT_EQ(color("3louhouzhiwu1"), Color::white()) << "the plant behind the top floor stands outside it";

    Settings::current().set(SettingKeys::room2UnlockKey, 1);
    // Storing the key is followed by a re-shade, which brings the second floor to white. The third
    // has a key of its own and stays dark.
    house->RefreshSkinItem();
    EXPECT_EQ(color("2louyigui0"), Color::white());
    EXPECT_EQ(color("3louyaoyi0"), dark);

    Settings::current().set(SettingKeys::room3UnlockKey, 1);
    Input::keyDown("R"); // the scene tools' re-shade shortcut
    // The key press is handled in a frame, so the colour can be read only after it.
    frames();
    Input::keyUp("R");
    EXPECT_EQ(color("3louyaoyi0"), Color::white());
}

TEST_F(CreateHomeSceneTest, TheRoomsBelowAskTheHouseOfTheMomentAndAGoneHouseAnswersAsNone) {
    // What the characters ask through the scene tools' relay, before, with and after the house.
    auto built = [] { return BaseTools::houseBuilt && BaseTools::houseBuilt(); };
    auto shows = [](const char* name) {
        return !BaseTools::houseShowsLook || BaseTools::houseShowsLook(name);
    };
    startManager(kFourSlots);
    // Without a house nothing counts as locked. Once it is open, a name with a locked object
    // answers false, and a record without an object still answers true.
    EXPECT_TRUE(BaseTools::FurnitureUnlockState("1louguahua0")) << "no house yet";
    EXPECT_FALSE(built());
    openHome();
    EXPECT_TRUE(built());
    EXPECT_FALSE(BaseTools::FurnitureUnlockState("1louguahua0")) << "its object stands in the house";
    EXPECT_TRUE(BaseTools::FurnitureUnlockState("1louguahua1")) << "a record without an object";
    EXPECT_TRUE(shows("1louguahua0")) << "the default look is worn";
    EXPECT_FALSE(shows("1louguahua1")) << "a record the house made no object for";
    ASSERT_TRUE(BaseTools::houseRecord);
    const std::optional<const SkinsItem*> record = BaseTools::houseRecord("1louguahua1");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, manager->GetFurnitureByName("1louguahua1"));
    // Three answers have to be told apart: a record, a null pointer for a name the layout does not
    // know, and an empty optional when there is no manager to ask.
    EXPECT_EQ(BaseTools::houseRecord("nothing"), std::optional<const SkinsItem*>(nullptr));

    // Only the house goes here. The questions about objects return to their answers from before
    // the house, and the records are lost later, with the manager.
    house->node().destroy();
    frames();
    EXPECT_FALSE(built());
    EXPECT_TRUE(BaseTools::FurnitureUnlockState("1louguahua0"));
    EXPECT_TRUE(shows("1louguahua1"));
    manager->node().destroy();
    frames();
    EXPECT_EQ(BaseTools::houseRecord("1louguahua1"), std::nullopt) << "no layout's owner: no answer";
}

TEST_F(CreateHomeSceneTest, ThePackagedHouseGivesEveryClickableSlotItsLookAndATouchOutline) {
    startManager();
    ASSERT_TRUE(manager->homeLoadFinished)
        << "the packaged layout Config/locaPostion is missing; build the content";
    openHome();
    size_t slots = 0;
    for (const SkinsItem& record : manager->skinsItemList) {
        // One default record stands for each slot, so counting these gives the number of objects
        // the house should have made.
        if (!record.isDefault) continue;
        ++slots;
        Node* n = object(record.skinName);
        ASSERT_NE(n, nullptr) << record.skinName;
        const auto* render = n->getComponent<SpriteRenderer>();
        ASSERT_TRUE(render->sprite) << record.skinName;
        EXPECT_EQ(render->sprite->name(), record.skinName) << "a fresh install shows the default look";
        // Without vertices the slot would be visible but could not be hit by a touch.
        EXPECT_GT(n->getComponent<PolygonCollider>()->vertexCount(), 0u) << record.skinName;
    }
    // Keeps the test from passing on an empty or cut-down layout, where the loop would check
    // little or nothing.
    EXPECT_GT(slots, 50u);
    // Equal counts also rule out objects beyond the default records, which the loop alone would
    // not notice.
    EXPECT_EQ(house->homeObjectDic.size(), slots);
}

} // namespace
