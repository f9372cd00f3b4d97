/*
 * Checks how the action document is parsed into tables and how the random choosers draw from them.
 * A document goes in through ParsingContent, and the tests then read the tables, draw spots,
 * pieces, animations or dialogue keys, and look at the last pick. That last pick is state shared
 * by the spot and furniture choosers, so one draw limits the next. Room unlocks come from the
 * global settings, which the tests set before drawing.
 */
#include "CharacterFixture.h"

#include "core/SettingKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The number given to GetRandomInfoByType is not the "type" field of an entry: 0 draws stroll
// spots, 1 locked pieces and 2 unlocked pieces, while in the document 1 marks a spot and 2 a
// piece.
class ActionDataMgrTest : public charactertest::CharacterTest {
protected:
    static void rooms(bool room2, bool room3) {
        Settings::current().set(SettingKeys::room2UnlockKey, room2 ? 1 : 0);
        Settings::current().set(SettingKeys::room3UnlockKey, room3 ? 1 : 0);
    }
    // How often each name comes out of n draws of the chooser.
    std::map<std::string, int> draws(int type, int n) {
        std::map<std::string, int> seen;
        for (int i = 0; i < n; ++i) {
            auto info = data->GetRandomInfoByType(type);
            ++seen[info ? info->name : "<nothing>"];
        }
        return seen;
    }
};

// Two spots on floor 1, one on floor 2; pieces on floors 1, 2 and 3 (no house: every name counts as
// unlocked, so the unlocked pick sees them all).
const char* kDocument = R"({
  "Pos": [
    {"id": 0, "name": "door", "pos": "450,800", "room": 1, "type": 1},
    {"id": 1, "name": "kitchen", "pos": "550,800", "room": 1, "type": 1},
    {"id": 2, "name": "bedroom", "pos": "450,900", "room": 2, "type": 1}
  ],
  "Furniture": [
    {"id": 0, "name": "1sofa", "pos": "350,700", "room": 1, "type": 2, "completed_animName": "first"},
    {"id": 1, "name": "1sofa", "pos": "0,0", "room": 1, "type": 2, "completed_animName": "second"},
    {"id": 2, "name": "2bed", "pos": "450,1000", "room": 2, "type": 2},
    {"id": 3, "name": "3piano", "pos": "450,1100", "room": 3, "type": 2}
  ],
  "RandomDialog": {"randomAnim": "wave", "randomDialogID": "a|b||c"}
})";

TEST_F(ActionDataMgrTest, TablesKeepTheFirstEntryOfAKeyAndPositionsBecomeWorldPoints) {
    ASSERT_TRUE(data->ParsingContent(kDocument));
    EXPECT_TRUE(data->isInitCompleted);
    // Four furniture rows give three entries, because the table is keyed by name and "1sofa" comes
    // twice.
    ASSERT_EQ(data->furnitureDic.size(), 3u);
    EXPECT_EQ(data->furnitureNameList, (std::vector<std::string>{"1sofa", "2bed", "3piano"}));
    EXPECT_EQ(data->GetActionInfoByName("1sofa")->completedAnimName, "first");
    // Default-view pixels: (450, 800) is the world origin, 100 pixels a unit.
    EXPECT_EQ(data->GetActionInfoByName("1sofa")->pos, (Vec3{-1, -1, 0}));
    // Both a spot and a piece have id 1. The result is the kitchen spot, (550 - 450) / 100 = 1 and
    // (800 - 800) / 100 = 0; the second sofa row at "0,0" would have given (-4.5, -8).
    EXPECT_EQ(data->GetActionInfoByIdx(1)->pos, (Vec3{1, 0, 0}));
    EXPECT_EQ(data->GetActionInfoByName("nothing"), nullptr);
    EXPECT_EQ(data->GetActionInfoByIdx(7), nullptr);
    EXPECT_EQ(data->randomDialogList, (std::vector<std::string>{"a", "b", "", "c"}))
        << "empty pieces are kept";

    // Spaces around the numbers and a third part are ignored. Text with fewer than two parts gives
    // the zero vector silently, while a part that is no number gives the zero vector and an error
    // line.
    struct Case {
        const char* text;
        Vec3 world;
        bool errorLine;
    } cases[] = {
        {"550,900", {1, 1, 0}, false},
        {" 550 , 900 , 7", {1, 1, 0}, false},
        {"100", {}, false},
        {"", {}, false},
        {"550,high", {}, true},
        {"x,900", {}, true},
    };
    for (const Case& c : cases) {
        // The search for the error line covers everything logged so far, so an earlier case's line
        // would count for this one.
        lines.clear();
        EXPECT_EQ(ActionDataMgr::ConvertPos(c.text, "piece"), c.world) << c.text;
        EXPECT_EQ(logged("Pos ==> pos isError ==>piece"), c.errorLine) << c.text;
    }
}

// After a refused document the choosers can still be called: they give an empty result for both
// spots and furniture.
TEST_F(ActionDataMgrTest, ADocumentThatIsNotAnObjectLeavesEveryChoiceEmpty) {
    for (const char* text : {"[]", "not json", "42"}) {
        EXPECT_FALSE(data->ParsingContent(text)) << text;
        EXPECT_FALSE(data->isInitCompleted);
        EXPECT_FALSE(data->GetRandomInfoByType(0));
        EXPECT_FALSE(data->GetRandomInfoByType(2));
    }
}

TEST_F(ActionDataMgrTest, StrollPicksSkipClosedRoomsAndNeverRepeatTheLastSpot) {
    ASSERT_TRUE(data->ParsingContent(kDocument));
    // With room 2 closed only the door and the kitchen remain, so the no-repeat rule makes the 40
    // picks alternate between them.
    rooms(false, false);
    std::string previous;
    for (int i = 0; i < 40; ++i) {
        auto spot = data->GetRandomInfoByType(0);
        ASSERT_TRUE(spot);
        EXPECT_NE(spot->name, "bedroom") << "room 2 is closed";
        EXPECT_NE(spot->name, previous) << "the same spot twice in a row";
        previous = spot->name;
        EXPECT_EQ(data->lastInfo->name, spot->name);
    }
    rooms(true, false);
    EXPECT_GT(draws(0, 60)["bedroom"], 0) << "room 2 open";

    // One spot only: once it was the last pick, there is nothing else to stroll to.
    ASSERT_TRUE(data->ParsingContent(R"({"Pos": []})"));
    // The last pick belongs to each manager, so a new one starts without any and its only spot can
    // be drawn once.
    ActionDataMgr* single = Node::create("single")->addComponent<ActionDataMgr>();
    ASSERT_TRUE(single->ParsingContent(
        R"({"Pos": [{"id": 0, "name": "only", "pos": "1,1", "room": 1, "type": 1}]})"));
    EXPECT_EQ(single->GetRandomInfoByType(0)->name, "only");
    EXPECT_FALSE(single->GetRandomInfoByType(0));
    EXPECT_EQ(single->lastInfo->name, "only") << "nothing picked, the last pick stays";
}

TEST_F(ActionDataMgrTest, FurniturePicksHonourRoomsTheLastPickAndOneEntryLists) {
    ASSERT_TRUE(data->ParsingContent(kDocument));
    rooms(false, false);
    // Without a house every name counts as unlocked; only floor 1 is open.
    auto seen = draws(2, 10);
    // The first draw takes the sofa; the other nine find it barred as the last pick and the two
    // remaining pieces behind closed rooms. An empty draw does not clear the last pick, so waiting
    // does not free the sofa.
    EXPECT_EQ(seen["1sofa"], 1) << "the only open piece, and never twice in a row";
    EXPECT_EQ(seen["<nothing>"], 9) << "until another pick moves the last pick on";
    // Entry 0 is the door, a spot, so the sofa is no longer the last pick and can be drawn again.
    data->lastInfo = *data->GetActionInfoByIdx(0);
    EXPECT_EQ(data->GetRandomInfoByType(2)->name, "1sofa") << "a stroll in between";
    EXPECT_FALSE(data->GetRandomInfoByType(1)) << "no locked pieces";
    EXPECT_FALSE(data->GetRandomInfoByType(5));

    rooms(true, true);
    // With three pieces open, two are left whatever the last pick was, so no draw comes back
    // empty. An even spread would be 30 each; the limit of 15 leaves room for chance.
    seen = draws(2, 90);
    for (const char* name : {"1sofa", "2bed", "3piano"})
        EXPECT_GT(seen[name], 15) << name;
    EXPECT_EQ(seen["<nothing>"], 0);

    // One name on the list and the last pick was another piece: nothing, the last pick unchanged.
    ActionDataMgr* one = Node::create("one")->addComponent<ActionDataMgr>();
    ASSERT_TRUE(one->ParsingContent(
        R"({"Furniture": [{"id": 0, "name": "1lamp", "pos": "1,1", "room": 1, "type": 2}]})"));
    // The last pick is staged by hand to show that its type decides here, not its name: "1sofa"
    // blocks the lamp while it has type 2 and lets it through as type 1.
    one->lastInfo = ActionInfo{};
    one->lastInfo->name = "1sofa";
    one->lastInfo->type = 2;
    EXPECT_FALSE(one->GetRandomInfoByType(2));
    EXPECT_EQ(one->lastInfo->name, "1sofa");
    one->lastInfo->type = 1; // a stroll spot was last
    EXPECT_EQ(one->GetRandomInfoByType(2)->name, "1lamp");
}

TEST_F(ActionDataMgrTest, PoolPicksNeverRepeatWhileThePoolOffersAnother) {
    ASSERT_TRUE(data->ParsingContent(kDocument));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(data->GetRandomAnim(), "wave") << "a one-name pool always gives it";
    // The first draw only supplies something to compare with and is left out of the counts.
    std::string previous = data->GetRandomDialog();
    std::map<std::string, int> seen;
    for (int i = 0; i < 60; ++i) {
        const std::string pick = data->GetRandomDialog();
        // After the empty piece any piece may follow, itself too.
        if (!previous.empty()) {
            EXPECT_NE(pick, previous);
        }
        ++seen[pick];
        previous = pick;
    }
    // "a|b||c" splits into four pieces, the third of them empty, and 60 draws must show all four.
    EXPECT_EQ(seen.size(), 4u) << "the empty piece is a pick like the others";

    ActionDataMgr* empty = Node::create("empty")->addComponent<ActionDataMgr>();
    ASSERT_TRUE(empty->ParsingContent("{}"));
    // A document without a RandomDialog section leaves the pool empty, and drawing from it gives
    // an empty name rather than failing.
    EXPECT_EQ(empty->GetRandomAnim(), "");
}

TEST_F(ActionDataMgrTest, TheLastTutorialStepBecomesTheStoredDefaultCamera) {
    // The step with nextStep -1 stands second in the table and its id comes again in the last row,
    // so neither table position nor a later duplicate may decide which step is final.
    ASSERT_TRUE(data->ParsingContent(R"({"FirstEnterGame": [
        {"id": 0, "name": "a", "cameraToPos": "450,800", "cameraZoomValue": "8", "nextStep": 1},
        {"id": 5, "name": "c", "cameraToPos": "650,600", "cameraZoomValue": "6.5", "nextStep": -1},
        {"id": 1, "name": "b", "cameraToPos": "500,800", "cameraZoomValue": "wide", "nextStep": 5},
        {"id": 5, "name": "again", "cameraToPos": "0,0", "cameraZoomValue": "1"}
    ]})"));
    ASSERT_TRUE(data->finalStep);
    EXPECT_EQ(data->finalStep->name, "c");
    EXPECT_EQ(data->firstEnterGameDic.size(), 3u);
    // A zoom that is no number is stored as 0 and logged with the step's name, and the rest of the
    // document still loads.
    EXPECT_EQ(data->GetFirstEnterGameByIdx(1)->cameraZoomValue, 0);
    EXPECT_TRUE(logged("current cameraZoomValue is Error!!!!b"));
    const Settings& stored = Settings::current();
    // "650,600" becomes (650 - 450) / 100 = 2 and (600 - 800) / 100 = -2, the same conversion as
    // for spots.
    EXPECT_FLOAT_EQ(stored.get(SettingKeys::CameraDefaultPosX), 2);
    EXPECT_FLOAT_EQ(stored.get(SettingKeys::CameraDefaultPosY), -2);
    EXPECT_FLOAT_EQ(stored.get(SettingKeys::CameraDefaultSize), 6.5f);
    EXPECT_FALSE(stored.hasPendingWrites()) << "saved at once";
}

TEST_F(ActionDataMgrTest, TheTestQueuesHoldEveryEntryInTableOrder) {
    ASSERT_TRUE(data->ParsingContent(kDocument));
    // Called for its side effect of filling the queue; the repeated sofa row was dropped in
    // parsing, so three pieces are queued.
    data->GetActionInfoByType(2);
    ASSERT_EQ(data->furnitureQueue.size(), 3u);
    EXPECT_EQ(data->furnitureQueue.front().name, "1sofa");
    data->GetActionInfoByType(1);
    ASSERT_EQ(data->posQueue.size(), 3u);
    EXPECT_EQ(data->posQueue.back().name, "bedroom");
}

} // namespace
