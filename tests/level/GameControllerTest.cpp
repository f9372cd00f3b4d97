#include "LevelFixture.h"

#include "core/EventMgr.h"
#include "core/SettingKeys.h"
#include "level/Chip.h"
#include "level/FinishUI.h"
#include "level/Game1UIController.h"
#include "level/LevelLoadFailWindow.h"
#include "level/Game1FingerController.h"
#include "level/Focus.h"
#include "level/SearchLight.h"
#include "monetisation/ADController.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using namespace engine;
using leveltest::LevelTest;

namespace {

class GameControllerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        prompts_ = 0;
        promptToken_ = EventMgr::ShowDynamicAd.add([this] { ++prompts_; });
    }
    void TearDown() override {
        EventMgr::ShowDynamicAd.remove(promptToken_);
        LevelTest::TearDown();
    }
    // Taps the item's centre and lets its 1.1 s flight end.
    void collect(Node* item) {
        ASSERT_NE(item, nullptr);
        tapAt(item->getComponent<Chip>()->screenCentre());
        runFor(1.2);
    }
    Vec2 emptyMapPoint() const { return {360, 1000}; } // the map's upper part, clear of the item row

    int prompts_ = 0;
    Event<>::Token promptToken_ = 0;
};

TEST_F(GameControllerTest, BuildsItemsAndSlotsInFileOrderAndFillsTheBarOnTheLastFlight) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(5))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->needCollectCount, 5);
    Node* pivot = s->pivot.get();
    ASSERT_EQ(pivot->childCount(), 6u);
    EXPECT_EQ(pivot->child(0)->name(), "background") << "the map draws first";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pivot->child(size_t(i) + 1)->name(), "item" + std::to_string(i));
    EXPECT_EQ(s->bottomBar->childCount(), 5u);
    // The play area is 1440 x 1830 units between the bars (400 below, 330 above): the map covers it.
    EXPECT_EQ(pivot->anchoredPosition(), Vec2(0, 35)) << "centred on the play area";
    EXPECT_FLOAT_EQ(pivot->localScale().x, 1830.0f / 4000.0f) << "the map as high as the play area";
    EXPECT_FLOAT_EQ(s->fillImage->node().size().x, 0);

    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(s->fillImage->node().size().x, 800.0f * float(i) / 5.0f);
        collect(s->firstRemainingItem());
    }
    EXPECT_FLOAT_EQ(s->fillImage->node().size().x, GameController::progressWidth);
    EXPECT_FLOAT_EQ(s->fillImage->node().size().y, GameController::progressHeight);
    EXPECT_TRUE(s->isWon());
}

TEST_F(GameControllerTest, WinningLevelKStoresKPlusOneAndPaysOneStar) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(3))}});
    Settings::current().set(SettingKeys::HuntPlayLevel, 3); // past the one-level catalogue: plays it again
    Settings::current().set(SettingKeys::allStar, 5);
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->levelName, "g1-t");
    while (Node* item = s->firstRemainingItem()) collect(item);
    EXPECT_EQ(Settings::current().get(SettingKeys::HuntPlayLevel), 4);
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 6);
    EXPECT_EQ(trackedProperties("level_start")["sequence"], 3);
    auto complete = trackedProperties("level_complete");
    EXPECT_EQ(complete["sequence"], 4);
    EXPECT_EQ(complete["id"], "g1-t");
    EXPECT_GT(complete["duration"].get<double>(), 3.0);
    runFor(GameController::finishDelaySeconds);
    ASSERT_TRUE(Game1UIController::Instance() && Game1UIController::Instance()->finishiPanel);
    Game1UIController::Instance()->finishiPanel->getComponent<FinishUI>()->OnContinue();
    runFor(2.5);
    EXPECT_EQ(engine().scene(LevelScene::name), nullptr) << "continue on the finish screen goes home";
}

TEST_F(GameControllerTest, AnItemCollectsOnceAndTheFirstFindCountsForTheAdPolicy) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(4))}});
    auto* ads = Node::create("Ads")->addComponent<ADController>();
    GameController* s = play();
    ASSERT_TRUE(s);
    Node* item = s->firstRemainingItem();
    const Vec2 at = item->getComponent<Chip>()->screenCentre();
    tapAt(at);
    tapAt(at); // during the flight: nothing more
    runFor(1.2);
    EXPECT_EQ(s->curFindCount, 1);
    EXPECT_EQ(s->errorCount, 0) << "a tap on an item is not a wrong tap";
    collect(s->firstRemainingItem());
    EXPECT_EQ(s->curFindCount, 2);
    EXPECT_EQ(ads->totalCount, 1);
}

TEST_F(GameControllerTest, ThirdWrongTapPromptsAndRestartsTheCountdown) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(4))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    tapAt(emptyMapPoint());
    runFor(0.4); // two quick taps on one spot are a double tap (a zoom)
    tapAt(emptyMapPoint());
    EXPECT_EQ(s->errorCount, 2);
    EXPECT_EQ(prompts_, 0);
    EXPECT_GE(s->pivot->childCount(), 7u) << "each wrong tap leaves a mark on the map";
    runFor(5);
    tapAt(emptyMapPoint());
    EXPECT_EQ(prompts_, 1);
    EXPECT_EQ(s->errorCount, 0);
    EXPECT_NEAR(s->ShowDynamicAdsCD, GameController::promptSeconds, 0.1);
    runFor(1);
    EXPECT_EQ(s->pivot->childCount(), 5u) << "marks remove themselves after 0.8 s";
    tapAt({360, 80}); // on the item bar, not the map
    EXPECT_EQ(s->errorCount, 0);
}

TEST_F(GameControllerTest, CountdownRunsFromTheSessionsStartEvenBeforeTheLevelLoads) {
    auto& mgr = LevelDataMgr::instance();
    mgr.inited = true; // a catalogue that never arrives keeps the session loading
    engine().loadAdditive(LevelScene::name);
    runFor(19.9);
    EXPECT_EQ(prompts_, 0);
    runFor(0.2);
    EXPECT_EQ(prompts_, 1);
    runFor(20);
    EXPECT_EQ(prompts_, 2);
}

TEST_F(GameControllerTest, FindAlwaysTargetsTheEarliestRemainingItem) {
    auto items = leveltest::spreadItems(4);
    for (auto& item : items) item.x += 600; // all on screen at rest
    serveLevels({{"g1-t", leveltest::levelFile(items)}});
    GameController* s = play();
    ASSERT_TRUE(s);
    collect(s->allFIndItems[1].get()); // out of order
    Node* first = s->allFIndItems[0].get();
    ASSERT_TRUE(s->canClickFindBtn());
    frames(3); // on screen already: the spotlight opens in the next frame
    EXPECT_TRUE(s->focusShow);
    auto* spotlight = s->focus->getComponent<Focus>();
    ASSERT_TRUE(spotlight && spotlight->focusLocal) << "closing in";
    runFor(1.0);
    EXPECT_FALSE(spotlight->focusLocal);
    auto* light = spotlight->tutorShowArea->child(0)->getComponent<SearchLight>();
    ASSERT_TRUE(light->hasHole);
    EXPECT_NEAR(light->holeCenter.x, first->position().x, 1e-2);
    EXPECT_NEAR(light->holeCenter.y, first->position().y, 1e-2);
    // A square as wide as the item is high, in the screen's units.
    const float side = first->size().y * s->focus->lossyScale().x;
    EXPECT_NEAR(light->holeSize.x, side, 1e-3);
    EXPECT_NEAR(light->holeSize.y, side, 1e-3);
    collect(first);
    EXPECT_FALSE(s->focusShow) << "a tap hides the focus";
    EXPECT_EQ(s->firstRemainingItem()->name(), "item2");
    while (Node* item = s->firstRemainingItem()) collect(item);
    EXPECT_FALSE(s->canClickFindBtn());
    EXPECT_FALSE(s->canClickScanBtn());
}

TEST_F(GameControllerTest, FewerThanThreeItemsSkipTheTutorialHooks) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(2))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::HuntPlayTutor1));
    while (Node* item = s->firstRemainingItem()) collect(item);
    EXPECT_TRUE(s->isWon());
}

TEST_F(GameControllerTest, MissingPackageOrRejectedFileTakesTheLoadFailurePath) {
    const std::string noBackground = R"({"skins": {"default": {"a": {"cup": {"x": 1, "y": 1, "width": 9, "height": 9}}}}})";
    for (const std::string& served : {std::string(), noBackground, std::string("{ broken")}) {
        SCOPED_TRACE(served);
        native_->calls.clear();
        LevelDataMgr::resetForTests();
        if (served.empty()) {
            server_.serve("/resource/file/nookfind/seekrow_level_1.0a.json", R"([{"name": "g1-missing"}])");
        } else {
            serveLevels({{"g1-bad", served}});
        }
        GameController* s = play();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->loadFailed());
        EXPECT_TRUE(tracked("level_loadfail"));
        EXPECT_FALSE(tracked("level_start"));
        ASSERT_TRUE(Game1UIController::Instance() && Game1UIController::Instance()->LoadfailedPanel);
        Game1UIController::Instance()->LoadfailedPanel->getComponent<LevelLoadFailWindow>()->OnExit();
        runFor(1.6);
        EXPECT_EQ(engine().scene(LevelScene::name), nullptr) << "the load-failure window leads home";
    }
}

} // namespace
