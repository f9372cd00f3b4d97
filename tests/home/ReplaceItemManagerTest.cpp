/*
 * Drives the replace manager over a small room, from choosing a record by name to completing a
 * task. A task for a piece selects its record and changes the look, while a task for a floor
 * stores an unlock and reshades the pieces. Completed tasks come back through the shared check
 * event, which the fixture collects. Tests that touch furniture start the layout first, then the
 * home, then the replace manager.
 */
#include "HouseFixture.h"
#include "core/SettingKeys.h"
#include "support/RecordingNative.h"

#include "characters/MesCallBack.h"
#include "core/UIManager.h"
#include "home/ReplaceItemManager.h"
#include "platform/input/PanController.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "scenes/ReplaceScene.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace housetest;

namespace {

// A sofa to choose a look for, a coffee table cleared automatically and an armchair on floor 3.
const std::string kRoom = layout(R"(
    "1loushafa0": {"a": {"x": 450, "y": 800, "canClick": true}},
    "1loushafa1": {"a": {"x": 450, "y": 700}},
    "1louchaji0": {"a": {"x": 250, "y": 450, "canClick": true}},
    "1louchaji1": {"a": {"x": 260, "y": 460}},
    "3louyaoyi0": {"a": {"x": 650, "y": 1300, "canClick": true}}
)");
// "1louchaji0" is in both lists: the replace record wins for it.
const std::string kRecords = R"({
    "ReplaceConfig": {"item": [{"name": "1loushafa0", "replaceItems": ["1loushafa1", "1loushafa2"]},
                               {"name": "1loushafa0", "replaceItems": ["1loushafa3"]},
                               {"name": "1louchaji0", "replaceItems": ["1louchaji2"]}]},
    "ClearConfig": {"item": [{"name": "1louchaji0", "replaceItems": ["1louchaji1"]},
                             {"name": "1louchaji", "replaceItems": ["1louchaji1", "1louchaji2"]}]}
})";

// Collects completed tasks and native calls around a manager whose records are the test's own.
class ReplaceItemManagerTest : public HouseTest {
protected:
    void SetUp() override {
        HouseTest::SetUp();
        native_ = &mira::test::RecordingNative::install();
        ReplaceScene::registerWith(engine());
        // The callback captures this fixture and the event is static, so the token must be removed
        // in TearDown or a later raise would reach a destroyed object.
        token_ = MesCallBack::checkEvent.add(
            [this](const std::shared_ptr<TaskEventArgs>& e) { finished.push_back(e); });
    }
    void TearDown() override {
        MesCallBack::checkEvent.remove(token_);
        mira::test::RecordingNative::uninstall();
        HouseTest::TearDown();
    }
    // The manager over the fixture's records instead of the packaged ones.
    ReplaceItemManager* startReplace(const std::string& records = kRecords) {
        // Sits under the persistent root, like the home manager, and not in the home scene.
        replace = Node::create("ReplaceItemManager", &engine().persistentScene().root())
                      ->addComponent<ReplaceItemManager>();
        // The packaged records have to finish loading first, or they could arrive after the test's
        // own; the bound of 600 rounds keeps a failed load from hanging the test.
        for (int i = 0; i < 600 && !replace->replaceLoadFinished; ++i)
            frames();
        // Both lists and the flag are reset, so what a test sees afterwards comes from its own
        // records alone. The parse result is not checked here because one test passes a broken
        // text on purpose.
        replace->replaceItemList.clear();
        replace->clearItemList.clear();
        replace->replaceLoadFinished = false;
        replace->ParsingContent(records);
        return replace;
    }
    // An empty room makes a task for a piece of furniture; a value such as "3lou" makes one for a
    // floor.
    std::shared_ptr<TaskEventArgs> task(const std::string& room = {}) {
        auto e = std::make_shared<TaskEventArgs>();
        e->taskID = "t1";
        e->taskRoomID = room;
        return e;
    }
    // Reads the sprite on screen, which can differ from the stored look while a change is hidden
    // by smoke. The piece must exist in the open house.
    std::string shownLook(const std::string& name) { return data(name)->spriteRenderer()->sprite->name(); }
    int tracked(const std::string& event) const {
        int n = 0;
        for (const auto& args : native_->argsOf("logThinkingDataEvent"))
            if (args[0] == event) ++n;
        return n;
    }

    mira::test::RecordingNative* native_ = nullptr;
    // Must stay valid from SetUp to TearDown, as it is the only handle for unsubscribing.
    engine::Event<std::shared_ptr<TaskEventArgs>>::Token token_ = 0;
    ReplaceItemManager* replace = nullptr;
    std::vector<std::shared_ptr<TaskEventArgs>> finished;
};

TEST_F(ReplaceItemManagerTest, SelectionSearchesTheReplaceRecordsFirstAndKeepsItWhenNothingMatches) {
    startReplace();
    ASSERT_TRUE(replace->replaceLoadFinished);
    const struct {
        const char* name;
        bool found;
        const char* selectedName;
        TasksType type;
        const char* firstLook;
    } cases[] = {
        {"1loushafa0", true, "1loushafa0", TasksType::MANUAL, "1loushafa1"}, // first match in file order
        {"1louchaji", true, "1louchaji", TasksType::AUTOMATIC, "1louchaji1"},
        {"1louchaji0", true, "1louchaji0", TasksType::MANUAL, "1louchaji2"}, // in both lists
        {"1louchaj", false, "1louchaji0", TasksType::MANUAL, "1louchaji2"},  // exact names only
        {"", false, "1louchaji0", TasksType::MANUAL, "1louchaji2"},
    };
    // The rows depend on their order: the last two find nothing and must still show "1louchaji0",
    // selected by the row before them. MANUAL marks a hit in the replace records and AUTOMATIC one
    // in the clear records.
    for (const auto& c : cases) {
        EXPECT_EQ(replace->SetSelectItem(c.name), c.found) << c.name;
        ASSERT_TRUE(replace->currentReplaceItem) << c.name;
        EXPECT_EQ(replace->currentReplaceItem->replaceItemData.name, c.selectedName) << c.name;
        EXPECT_EQ(replace->currentReplaceItem->tasksType, c.type) << c.name;
        EXPECT_EQ(replace->currentReplaceItem->replaceItemData.replaceItemName.front(), c.firstLook)
            << c.name;
    }
}

// Record "b" has no looks, so parsing ends there: "a" stays, "b" is not added, the clear section
// is not reached and the finished flag stays false.
TEST_F(ReplaceItemManagerTest, ARecordWithoutLooksStopsTheParseKeepingTheRecordsBeforeIt) {
    startReplace(R"({"ReplaceConfig": {"item": [{"name": "a", "replaceItems": ["a1"]}, {"name": "b"}]},
                     "ClearConfig": {"item": [{"name": "c", "replaceItems": ["c1"]}]}})");
    EXPECT_FALSE(replace->replaceLoadFinished);
    ASSERT_EQ(replace->replaceItemList.size(), 1u);
    EXPECT_EQ(replace->replaceItemList[0].name, "a");
    EXPECT_TRUE(replace->clearItemList.empty());
    EXPECT_FALSE(replace->SetSelectItem("b"));
}

TEST_F(ReplaceItemManagerTest, AClearTaskGlidesSmokesFinishesAtOnceAndShowsTheFirstLookASecondLater) {
    startManager(kRoom);
    openHome();
    startReplace();
    auto e = task();
    // The name is that of a clear record, so no panel opens for a choice; the piece it changes is
    // "1louchaji0" and the look is the first in the record, "1louchaji1".
    replace->TaskFinished("1louchaji", e);
    frames();
    const Vec3 itemPos = data("1louchaji0")->itemPos;
    const Vec3 target =
        BaseTools::Instance()->MainSceneCamera->node().getComponent<PanController>()->targetPosition;
    EXPECT_FLOAT_EQ(target.x, itemPos.x);
    EXPECT_FLOAT_EQ(target.y, itemPos.y);
    // Only x and y come from the piece; z stays at the camera's own depth so that the scene
    // remains in front of it.
    EXPECT_FLOAT_EQ(target.z, -10);
    EXPECT_EQ(shownLook("1louchaji0"), "defaultSprite");
    ASSERT_TRUE(replace->smokeAnimation);
    EXPECT_TRUE(replace->smokeAnimation->activeInHierarchy());
    EXPECT_FLOAT_EQ(replace->smokeAnimation->position().x, itemPos.x);
    // From here the task counts as done although the player still sees the blank, so storage has
    // to be complete already.
    ASSERT_EQ(finished.size(), 1u) << "handed back before the smoke clears";
    EXPECT_EQ(finished[0], e);
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1louchaji0")), "1louchaji1")
        << "the blank is only shown: the new look is stored with the hand-back";
    EXPECT_FALSE(Settings::current().hasPendingWrites()) << "and flushed with it";
    EXPECT_EQ(replace->targetObj.get(), object("1louchaji0"));

    // Past the smoke's time the screen catches up with storage, and the task must not be handed
    // back a second time.
    runFor(ReplaceItemManager::closeAnimSeconds + 0.05);
    EXPECT_EQ(shownLook("1louchaji0"), "1louchaji1");
    EXPECT_EQ(Settings::current().get(SettingKeys::furniture("1louchaji0"), ""), "1louchaji1");
    EXPECT_FALSE(replace->smokeAnimation->activeInHierarchy());
    EXPECT_TRUE(data("1louchaji0")->isUnlock);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(ReplaceItemManagerTest, AFloorTaskStoresTheUnlockAndReshadesButOnlyForTheTwoUpperFloors) {
    startManager(kRoom);
    openHome();
    startReplace();
    ASSERT_EQ(data("3louyaoyi0")->spriteRenderer()->color, SkinItemData::kLockedTint);

    // An unknown floor is dropped whole: no key, no completed task, and no task left waiting that
    // a later one could be mixed up with.
    replace->TaskFinished("", task("5lou"));
    EXPECT_TRUE(finished.empty());
    EXPECT_FALSE(replace->taskEventarg);
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::room3UnlockKey));

    auto e = task("3lou");
    replace->TaskFinished("", e);
    EXPECT_EQ(Settings::current().get(SettingKeys::room3UnlockKey), 1);
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::room2UnlockKey));
    // The piece is recoloured in the open house, without loading the home again.
    EXPECT_EQ(data("3louyaoyi0")->spriteRenderer()->color, Color::white());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], e);
}

TEST_F(ReplaceItemManagerTest, ALongPressOpensThePanelOnlyOnADecoratedPieceWithARecord) {
    // Stored before the house is built, so the sofa comes up already decorated while the table
    // keeps its default look.
    Settings::current().set(SettingKeys::furniture("1loushafa0"), "1loushafa1");
    startManager(kRoom);
    openHome();
    startReplace();
    Node* tips = BaseTools::Instance()->tipsObject.get();

    // The table has a record, so its default look is the only thing that keeps the panel shut.
    data("1louchaji0")->OnLongPress();
    EXPECT_EQ(tips->find("TipText")->getComponent<Text>()->text(), "UI_lock_tips") << "default look: locked";
    EXPECT_EQ(BaseTools::Instance()->topPanel, UIPanelType::None);

    data("3louyaoyi0")->OnLongPress(); // no record: nothing
    EXPECT_EQ(BaseTools::Instance()->topPanel, UIPanelType::None);

    data("1loushafa0")->OnLongPress();
    EXPECT_EQ(BaseTools::Instance()->topPanel, UIPanelType::ReplaceItem);
    EXPECT_EQ(tracked("decorate_start"), 1);
    ASSERT_TRUE(replace->currentReplaceItem);
    EXPECT_EQ(replace->currentReplaceItem->replaceItemData.name, "1loushafa0");
    EXPECT_EQ(UIManager::Instance().stackSize(), 1u);

    // Neither the event count nor the stack may grow, so the refusal comes before tracking and
    // before the push.
    data("1loushafa0")->OnLongPress(); // a second press while the panel is open is refused
    EXPECT_EQ(tracked("decorate_start"), 1);
    EXPECT_EQ(UIManager::Instance().stackSize(), 1u);
}

} // namespace
