// Replays of won levels: another layout of the items, no star, the level number left alone.
#include "LevelFixture.h"

#include "core/SettingKeys.h"
#include "level/Chip.h"
#include "level/FinishUI.h"
#include "level/Game1UIController.h"
#include "level/LevelReplayMgr.h"
#include "level/LoadLevelJson.h"
#include "platform/settings/Settings.h"
#include "platform/skeleton/SkeletonGraphic.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

using namespace engine;
using leveltest::LevelTest;

namespace {

// The fixture's level of count items in a row at y 1400, and replay layouts of the same items in rows
// higher up the map.
std::string levelWithLayouts(int count, const std::vector<float>& layoutRows) {
    // Parsed as ordered_json because a plain json object sorts its keys, which would change the
    // order of the items in the file.
    auto doc = nlohmann::ordered_json::parse(leveltest::levelFile(leveltest::spreadItems(count)));
    // Skin names count from 1, as layout 0 is the file's own default skin. Rows {2600, 3200} give
    // layout1 at y 2600 and layout2 at y 3200, with every x unchanged.
    for (std::size_t k = 0; k < layoutRows.size(); ++k) {
        auto& skin = doc["skins"]["layout" + std::to_string(k + 1)];
        // All items go into one group, "moved", although the default skin splits them into "a" and
        // "b", so a layout can be matched to its items only by item name.
        for (const auto& item : leveltest::spreadItems(count))
            skin["moved"][item.name] = {
                {"x", item.x}, {"y", layoutRows[k]}, {"width", item.size}, {"height", item.size}};
    }
    return doc.dump();
}

// Starts from a player with a won level and a star count above zero, so that a replay which
// wrongly changed either number would show.
class LevelReplayMgrTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Level 1 was won: the player is at level 2 with three stars, the guides done.
        Settings::current().set(SettingKeys::HuntPlayLevel, 2);
        Settings::current().set(SettingKeys::allStar, 3);
        Settings::current().set(SettingKeys::HuntPlayTutor1, 1);
        Settings::current().set(SettingKeys::HuntPlayTutor2, 1);
        Settings::current().set(SettingKeys::FindBtnTutor, 1);
    }
    // The request holds for one session: loading sets replayLevel back to 0. It must therefore be
    // set before play(), and again for each further replay.
    GameController* replay(int level) {
        LevelReplayMgr::Instance().replayLevel = level;
        return play();
    }
    // The row (level-file y) the session put its items in.
    static float itemRow(GameController* s) {
        // Anchored positions count from the middle of the map, so half its height is added back:
        // on the 4000 high map, row 1400 sits at -600, and -600 + 2000 = 1400. With no item left
        // the result is -1, which matches no row.
        Node* item = s->firstRemainingItem();
        return item ? item->anchoredPosition().y + s->mapHeight / 2 : -1;
    }
};

TEST_F(LevelReplayMgrTest, AReplayShowsAnotherLayoutAndPaysNoStar) {
    serveLevels({{"g1-a", levelWithLayouts(4, {2600, 3200})}, {"g1-b", levelWithLayouts(4, {2600})}});
    GameController* s = replay(1);
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_TRUE(s->isReplay());
    EXPECT_EQ(LevelReplayMgr::Instance().replayLevel, 0) << "the next session plays on as usual";
    EXPECT_EQ(s->levelName, "g1-a");
    // Either extra layout may come up, but not 0, which the original win is taken to have shown.
    ASSERT_GE(s->layout(), 1);
    EXPECT_FLOAT_EQ(itemRow(s), s->layout() == 1 ? 2600.0f : 3200.0f) << "the items at the replay layout";
    EXPECT_EQ(s->needCollectCount, 4);
    // The layout is stored under the level's name, which is how the next replay knows what to
    // avoid.
    EXPECT_EQ(Settings::current().get(SettingKeys::ReplayLayout("g1-a")), s->layout());

    collectAll(s);
    ASSERT_TRUE(s->isWon());
    EXPECT_EQ(Settings::current().get(SettingKeys::HuntPlayLevel), 2) << "the level number stays";
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 3) << "no star for a replay";
    const auto start = trackedProperties("level_replay_start");
    EXPECT_EQ(start["id"], "g1-a");
    EXPECT_EQ(start["sequence"], 1);
    EXPECT_EQ(start["layout"], s->layout());
    const auto complete = trackedProperties("level_replay_complete");
    EXPECT_EQ(complete["layout"], s->layout());
    // Four items are tapped with 1.2 s after each, so at least 3.6 s pass before the last tap.
    EXPECT_GT(complete["duration"].get<double>(), 3.0);
    // The search is for a substring, but the replay events do not contain these names, so a match
    // could only come from a normal play.
    EXPECT_FALSE(tracked("level_start"));
    EXPECT_FALSE(tracked("level_complete"));

    // The finish screen has no star to fly: continue goes straight home.
    runFor(GameController::finishDelaySeconds);
    auto* screen = Game1UIController::Instance();
    ASSERT_TRUE(screen && screen->finishiPanel);
    auto* finish = screen->finishiPanel->getComponent<FinishUI>();
    EXPECT_TRUE(finish->replay);
    runFor(2.5);
    EXPECT_TRUE(finish->replayText && finish->replayText->activeSelf());
    EXPECT_FALSE(finish->starAnim->node().activeSelf());
    // With no star in flight the arrival counts as done at once, and the way home does not wait
    // for it.
    finish->OnContinue();
    EXPECT_TRUE(finish->starArrived());
    runFor(2.5);
    EXPECT_EQ(engine().scene(LevelScene::name), nullptr);
}

// Only the last layout shown is ruled out, not all earlier ones. After layout 1 the next replay
// may show 0 or 2, so over the ten rounds all three are expected to turn up.
TEST_F(LevelReplayMgrTest, EachReplayDiffersFromTheLastOnePlayed) {
    serveLevels({{"g1-a", levelWithLayouts(3, {2600, 3200})}});
    int last = 0; // the original win showed the file's own layout
    std::set<int> seen;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        GameController* s = replay(1);
        ASSERT_TRUE(s && s->isPlayable());
        EXPECT_NE(s->layout(), last);
        // Indexed by layout number: 0 is the file's own row, 1 and 2 are the added ones.
        const float rows[] = {1400, 2600, 3200};
        EXPECT_FLOAT_EQ(itemRow(s), rows[s->layout()]);
        last = s->layout();
        seen.insert(last);
        leave();
    }
    EXPECT_EQ(seen.size(), 3u) << "the file's own layout comes back once it is not the last";
    // A normal play shows the file's own layout, so the next replay may show any other.
    Settings::current().set(SettingKeys::HuntPlayLevel, 1);
    // The manager keeps its own copy of the level number, so the setting and the copy are changed
    // together.
    LevelDataMgr::Instance().curLevel = 1;
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_FALSE(s->isReplay());
    EXPECT_EQ(s->layout(), 0);
    EXPECT_FLOAT_EQ(itemRow(s), 1400.0f);
    // A missing key means that the file's own layout was the last one shown, the same state as
    // after a first win.
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::ReplayLayout("g1-a")));
}

// With no extra skins in the file, layout 0 is the only choice, so the rule that a replay differs
// from the last play gives way and the level still loads.
TEST_F(LevelReplayMgrTest, AnOldPackageReplaysWithItsOwnLayout) {
    serveLevels({{"g1-old", leveltest::levelFile(leveltest::spreadItems(3))}});
    GameController* s = replay(1);
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_TRUE(s->isReplay());
    EXPECT_EQ(s->layout(), 0);
    EXPECT_FLOAT_EQ(itemRow(s), 1400.0f);
    // Its thumbnail is kept for the replay list, from the map.
    const std::string thumbnail = LevelReplayMgr::thumbnailPath("g1-old");
    ASSERT_FALSE(thumbnail.empty());
    EXPECT_TRUE(std::filesystem::exists(thumbnail));
}

// Level number n means levels 1 to n - 1 are won, cut off at the size of the catalogue. With two
// entries, number 3 gives {1, 2} and so does 7, while number 1 gives none.
TEST_F(LevelReplayMgrTest, WonLevelsAreThoseBeforeTheLevelNumberWithinTheCatalogue) {
    serveLevels({{"g1-a", levelWithLayouts(3, {2600})}, {"g1-b", levelWithLayouts(3, {2600})}});
    EXPECT_TRUE(LevelReplayMgr::wonLevels().empty()) << "no catalogue yet";
    LevelDataMgr::Instance().Init();
    ASSERT_TRUE(framesUntil([] { return LevelDataMgr::Instance().loadFinished; }, 300));
    struct Case {
        int levelNumber;
        std::vector<int> won;
    } cases[] = {{1, {}}, {2, {1}}, {3, {1, 2}}, {7, {1, 2}}};
    // Only the setting changes between cases and the catalogue stays loaded, so wonLevels has to
    // read the stored number on each call.
    for (const Case& c : cases) {
        Settings::current().set(SettingKeys::HuntPlayLevel, c.levelNumber);
        EXPECT_EQ(LevelReplayMgr::wonLevels(), c.won) << c.levelNumber;
    }
}

} // namespace
