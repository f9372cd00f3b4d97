/*
 * Plays levels from served packages and checks what the player gets: layout, finds, wrong taps, ad
 * prompts, sounds, the spotlight, the item bar and failed loads. A test serves its catalogue and
 * package before it starts the level scene, then acts through simulated taps and drags and steps
 * time until their effects are due. Screen points are pixels counted from the bottom left, while
 * sizes on nodes are canvas or map units, so some checks convert between them. Tests that loop
 * over several levels leave the scene at the end of each pass, so that the next pass starts a new
 * controller.
 */
#include "LevelFixture.h"

#include "content/AudioMgr.h"
#include "core/ComfortSettings.h"
#include "core/EventMgr.h"
#include "core/SettingKeys.h"
#include "level/BottomChip.h"
#include "level/Chip.h"
#include "level/ErrorMark.h"
#include "level/FinishUI.h"
#include "level/Game1FingerController.h"
#include "level/Game1UIController.h"
#include "level/LevelLoadFailWindow.h"
#include "monetisation/ADController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/ZipBytes.h"
#include "tutorial/Focus.h"
#include "tutorial/SearchLight.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace engine;
using leveltest::LevelTest;

namespace {

// Adds to the level fixture a count of ad prompts, taken from the event itself, so a test can tell
// a raised prompt from a countdown that merely reached its end.
class GameControllerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        prompts_ = 0;
        // The callback holds a pointer to this fixture, so the token is kept and TearDown must
        // remove the callback before the fixture goes away.
        promptToken_ = EventMgr::ShowDynamicAd.add([this] { ++prompts_; });
    }
    void TearDown() override {
        EventMgr::ShowDynamicAd.remove(promptToken_);
        LevelTest::TearDown();
    }
    // Taps the item's centre and lets its 1.1 s flight end.
    void collect(Node* item) {
        // A failed ASSERT returns from this helper only, not from the test that called it; it
        // keeps a null item from being dereferenced in the next line.
        ASSERT_NE(item, nullptr);
        tapAt(item->getComponent<Chip>()->screenCentre());
        runFor(1.2);
    }
    // In pixels from the bottom: y 1000 lies above the 200 px item bar and below the top bar,
    // which starts at 1280 - 165 = 1115.
    Vec2 emptyMapPoint() const { return {360, 1000}; } // the map's upper part, clear of the item row

    int prompts_ = 0;
    Event<>::Token promptToken_ = 0;
};

// A level whose package has a half-size map of this size (a JPEG map and half when asked); the log
// lines of its start.
class GameControllerHalfMapTest : public GameControllerTest {
protected:
    // Goes through a file because the picture is written by path. The bytes are read back before
    // returning, so a second call may overwrite the same file without changing the first result.
    std::string jpeg(int width, int height) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 90, 200, 255));
        const std::filesystem::path file = dataDir_ / "picture.jpg";
        IMG_SaveJPG(s, file.c_str(), 90);
        SDL_FreeSurface(s);
        return contenttest::readFile(file);
    }
    // Builds the package by hand, since it needs a background_half picture next to the background.
    // Width and height are those of the half only; the jpegs flag switches both map pictures while
    // the items stay PNG. Serving it after serveLevels matters, as the catalogue entry for g1-t
    // comes from there.
    GameController* playWithHalfMap(int width, int height, bool jpegs = false) {
        const std::string file = leveltest::levelFile(leveltest::spreadItems(2));
        serveLevels({{"g1-t", file}});
        const std::string dir = "Assets/Game1/Resources/g1-t/";
        const char* extension = jpegs ? ".jpg" : ".png";
        server_.serve("/resource/inookfind/test/Android/g1-t",
                      contenttest::makeZip(
                          {{LoadLevelJsonPath("g1-t"), file},
                           {dir + "background" + extension, jpegs ? jpeg(8, 8) : png()},
                           {dir + "background_half" + extension,
                            jpegs ? jpeg(width, height) : contenttest::makePng(width, height, dataDir_)},
                           {dir + "item0.png", png()},
                           {dir + "item1.png", png()}}));
        // The sink is in place only while the level starts, so lines holds nothing from serving
        // the files or from the checks that follow. It captures this and has to be removed before
        // the fixture ends.
        int sink = Log::addSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
        GameController* s = play();
        Log::removeSink(sink);
        return s;
    }
    std::vector<std::string> lines;
};

// The full map is 8 pixels wide, so 4 x 4 is an exact half. It is reached through the map's own
// texture and must not add to the items to collect, although it lies in the same folder as their
// pictures.
TEST_F(GameControllerHalfMapTest, TheMapTakesItsHalfSizePicture) {
    GameController* s = playWithHalfMap(4, 4);
    ASSERT_TRUE(s && s->isPlayable());
    const auto& map = s->BG->getComponent<Image>()->sprite()->texture();
    ASSERT_EQ(map->width(), 8);
    ASSERT_TRUE(map->halfSize());
    EXPECT_EQ(map->halfSize()->width(), 4);
    EXPECT_EQ(s->needCollectCount, 2) << "the half-size map is no item";
}

TEST_F(GameControllerHalfMapTest, AMapAndHalfAsJpegsWhereThePackageHasNoPng) {
    GameController* s = playWithHalfMap(4, 4, true);
    ASSERT_TRUE(s && s->isPlayable());
    const auto& map = s->BG->getComponent<Image>()->sprite()->texture();
    ASSERT_EQ(map->width(), 8);
    // JPEG carries no alpha channel, so a map decoded from one has to report itself opaque.
    EXPECT_TRUE(map->isOpaque());
    ASSERT_TRUE(map->halfSize());
    EXPECT_EQ(map->halfSize()->width(), 4);
}

TEST_F(GameControllerHalfMapTest, AHalfSizePictureOfAnotherSizeIsLeftOutWithOneLine) {
    // Half of 8 is 4, so a width of 5 does not match. The level still has to be playable with the
    // full map alone, and the mismatch is logged exactly once.
    GameController* s = playWithHalfMap(5, 4);
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_FALSE(s->BG->getComponent<Image>()->sprite()->texture()->halfSize());
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("half-size map") != std::string::npos; }),
        1);
}

TEST_F(GameControllerTest, BuildsItemsAndSlotsInFileOrderAndFillsTheBarOnTheLastFlight) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(5))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_EQ(s->needCollectCount, 5);
    Node* pivot = s->pivot.get();
    // Six children are the background and five items. Later children draw over earlier ones, so
    // the background has to be child 0 or it would cover the items.
    ASSERT_EQ(pivot->childCount(), 6u);
    EXPECT_EQ(pivot->child(0)->name(), "background") << "the map draws first";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pivot->child(size_t(i) + 1)->name(), "item" + std::to_string(i));
    EXPECT_EQ(s->bottomBar->childCount(), 5u);
    // The play area is 1440 x 1830 units between the bars (400 below, 330 above): the map covers it.
    EXPECT_EQ(pivot->anchoredPosition(), Vec2(0, 35)) << "centred on the play area";
    // 1830 / 4000 = 0.4575. At that zoom the map is also 1830 wide, more than the 1440 units of
    // the screen, so height is the side that decides.
    EXPECT_FLOAT_EQ(pivot->localScale().x, 1830.0f / 4000.0f) << "the map as high as the play area";
    EXPECT_FLOAT_EQ(s->fillImage->node().size().x, 0);

    for (int i = 0; i < 5; ++i) {
        // Checked before each find: the fill grows by 800 / 5 = 160 units per item, so it reads 0,
        // 160, 320, 480 and 640 here and reaches its full width only after the fifth flight has
        // landed.
        EXPECT_FLOAT_EQ(s->fillImage->node().size().x, 800.0f * float(i) / 5.0f);
        EXPECT_EQ(s->progressText->text(), std::to_string(i) + " / 5") << "the bar shows the count";
        collect(s->firstRemainingItem());
    }
    EXPECT_EQ(s->progressText->text(), "5 / 5");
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
    // firstRemainingItem returns null once nothing is left, which ends the loop; each pass waits
    // for the landing, so the last one also completes the level.
    while (Node* item = s->firstRemainingItem())
        collect(item);
    EXPECT_EQ(Settings::current().get(SettingKeys::HuntPlayLevel), 4);
    EXPECT_EQ(Settings::current().get(SettingKeys::allStar), 6);
    // The two events differ on purpose of this check: the start reports 3, the level being played,
    // and the completion reports 4, the value just stored for the next one.
    EXPECT_EQ(trackedProperties("level_start")["sequence"], 3);
    auto complete = trackedProperties("level_complete");
    EXPECT_EQ(complete["sequence"], 4);
    EXPECT_EQ(complete["id"], "g1-t");
    // Three finds at 1.2 s each take about 3.6 s, so a duration above 3 shows that it spans the
    // whole play and is not just the last find.
    EXPECT_GT(complete["duration"].get<double>(), 3.0);
    // The finish panel does not exist at the moment of the win; it appears after this delay, so
    // the panel may be looked up only from here on.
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
    // Taken before the first tap, because the item leaves this spot as soon as it is found and the
    // second tap has to hit the old place.
    const Vec2 at = item->getComponent<Chip>()->screenCentre();
    tapAt(at);
    tapAt(at); // during the flight: nothing more
    runFor(1.2);
    EXPECT_EQ(s->curFindCount, 1);
    EXPECT_EQ(s->errorCount, 0) << "a tap on an item is not a wrong tap";
    collect(s->firstRemainingItem());
    EXPECT_EQ(s->curFindCount, 2);
    // Two items have been found by now but the policy's count is 1: the first find adds to it and
    // the second does not.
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
    // One background, four items and two marks make seven children.
    EXPECT_GE(s->pivot->childCount(), 7u) << "each wrong tap leaves a mark on the map";
    // Lets the countdown run well below its full length without reaching zero, so that the value
    // checked after the third tap can only come from a restart.
    runFor(5);
    tapAt(emptyMapPoint());
    EXPECT_EQ(prompts_, 1);
    // The prompt also clears the wrong-tap count, so three more misses are needed for the next
    // one.
    EXPECT_EQ(s->errorCount, 0);
    EXPECT_NEAR(s->ShowDynamicAdsCD, GameController::promptSeconds, 0.1);
    runFor(1);
    // Back to the background and four items; a mark left behind would make it six.
    EXPECT_EQ(s->pivot->childCount(), 5u) << "marks remove themselves after 0.8 s";
    tapAt({360, 80}); // on the item bar, not the map
    EXPECT_EQ(s->errorCount, 0);
}

// On-screen pixels across a UI node of the level canvas.
float shownPixels(const Node& n) {
    const Canvas* canvas = Canvas::of(n);
    if (!canvas) return 0;
    // Dividing by the canvas's own world scale leaves the node's scale in canvas units, and
    // scaleFactor turns those into pixels. A 200-unit node at map zoom 0.4575 is 91.5 canvas
    // units, or 45.75 px at a factor of 0.5. The longer side counts, so flat and tall pictures
    // compare alike.
    return std::max(n.size().x, n.size().y) * n.lossyScale().x / canvas->node().lossyScale().x *
           canvas->scaleFactor();
}

TEST_F(GameControllerTest, AFindPopsFliesLargeAndLandsWithASoundAndAMissShakesWithItsOwn) {
    AudioSystem::instance().setSilent(true);
    // The audio manager outlives a single test, so it is reset here and again at the end.
    AudioMgr::resetForTests();
    auto* audio = Node::create("AudioMgr")->addComponent<AudioMgr>();
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(4))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    ASSERT_TRUE(framesUntil([audio] { return audio->isInitCompleted; }));
    // Gives the name of the clip last set on the sound source, or an empty string while there is
    // none, so a search for a sound's name fails instead of dereferencing null.
    auto played = [audio] {
        const auto& clip = audio->soundSource ? audio->soundSource->clip() : nullptr;
        return clip ? clip->name() : std::string();
    };

    Node* item = s->firstRemainingItem();
    Chip* chip = item->getComponent<Chip>();
    Node& slot = chip->bottomChip->node();
    const float before = shownPixels(*item), slotPicture = shownPixels(chip->bottomChip->showImg->node());
    tapAt(chip->screenCentre());
    // Stops two frames of 1/60 s before the pop ends, to measure the item near its largest size
    // and before it starts to settle.
    runFor(Chip::popSeconds - 2 * (1.0 / 60));
    const float popped = shownPixels(*item);
    EXPECT_GT(popped, before * 1.3f) << "the item pops";
    // popMinSide is in canvas units and 0.5 is the scale factor of a 720 px screen; the 0.95
    // allows for the pop not being quite finished.
    EXPECT_GE(popped, Chip::popMinSide * 0.5f * 0.95f) << "to a size that shows what was found (720 px wide)";
    EXPECT_NE(played().find("find"), std::string::npos);

    // In flight it stays at least as large as its slot's picture, and above the bars.
    runFor(Chip::settleSeconds + 0.02);
    float smallest = 1e9f, bounce = 1;
    // Samples at most 34 frames, about 0.57 s, and stops early if the item lands. The parent has
    // to be the canvas itself: as a child of the map the item would move and scale with it and
    // draw below the bars.
    for (int i = 0; i < 34 && item->activeSelf(); ++i) {
        smallest = std::min(smallest, shownPixels(*item));
        EXPECT_EQ(item->parent(), &s->canvas->node());
        frames();
    }
    EXPECT_GE(smallest, slotPicture * 0.95f);
    framesUntil([item] { return !item->activeSelf(); }, 10);
    EXPECT_FALSE(item->activeSelf()) << "landed 1.1 s after the tap";
    EXPECT_NE(played().find(Chip::landSound), std::string::npos) << "the landing sounds";
    // The bounce lasts only a few frames, so its peak is collected over 12 of them instead of
    // being read at one moment.
    for (int i = 0; i < 12; ++i) {
        frames();
        bounce = std::max(bounce, slot.localScale().x);
    }
    EXPECT_GT(bounce, 1.05f) << "the slot gives under the landing item";
    // Read while the slot's mark is still filling in; half a second later the slot is switched
    // off.
    EXPECT_LT(s->bottomBar->child(0)->getComponent<BottomChip>()->completeImg->fillAmount(), 1.0f);
    runFor(0.5);
    EXPECT_FALSE(slot.activeSelf());

    // A miss: its own soft sound, and the mark shakes its head.
    tapAt(emptyMapPoint());
    EXPECT_NE(played().find(ErrorMark::missSound), std::string::npos);
    // A new mark is added as the pivot's last child, so it draws above the map and the items and
    // can be found by position.
    Node* mark = s->pivot->child(s->pivot->childCount() - 1);
    ASSERT_NE(mark->getComponent<ErrorMark>(), nullptr);
    float swing = 0;
    // 30 frames are 0.5 s, less than the mark's 0.8 s life, so the node still exists in every
    // pass. The swing goes both ways, hence the absolute angle, and half the full shake is enough
    // because frames may miss the peak.
    for (int i = 0; i < 30; ++i) {
        frames();
        swing = std::max(swing, std::fabs(mark->localEulerAngles().z));
    }
    EXPECT_GT(swing, ErrorMark::shakeDegrees * 0.5f);
    AudioMgr::resetForTests();
}

// With reduced motion the intro's zoom-out is a cut: the map shows at its resting zoom from the first
// frame. The level still becomes playable when it did, 0.5 s after the map was built.
TEST_F(GameControllerTest, ReducedMotionCutsTheIntroGlideButKeepsItsTiming) {
    const struct {
        bool reduced;
        bool restingAtOnce;
    } cases[] = {{false, false}, {true, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reduced);
        ComfortSettings::set(ComfortSettings::Option::ReducedMotion, c.reduced);
        const std::string level = "g1-r" + std::to_string(n++);
        serveLevels({{level, leveltest::levelFile(leveltest::spreadItems(4))}});
        // Loads the scene directly and waits only until the items exist, because the intro has to
        // be watched from its first frame, before the level is playable.
        engine().loadAdditive(LevelScene::name);
        ASSERT_TRUE(framesUntil(
            [] {
                GameController* s = GameController::Instance();
                return s && !s->allFIndItems.empty();
            },
            900));
        GameController* s = GameController::Instance();
        const double built = engine().time();
        frames();
        const float rest = s->fingerController->RestZoom();
        // Compares two truths: with reduced motion the zoom must already be at rest after one
        // frame, and without it the zoom must still differ, which proves that the glide runs at
        // all.
        EXPECT_EQ(std::fabs(s->pivot->localScale().x - rest) < 1e-3f, c.restingAtOnce);
        EXPECT_FALSE(s->isPlayable());
        ASSERT_TRUE(framesUntil([s] { return s->isPlayable(); }, 120));
        // The tolerance is two and a half frames, about 0.04 s, as both times are only seen at
        // frame steps.
        EXPECT_NEAR(engine().time() - built, GameController::introSeconds, 2.5 / 60) << "playable on time";
        EXPECT_NEAR(s->pivot->localScale().x, rest, 1e-3f);
        // The old controller has to be gone before the next pass, whose wait accepts whatever
        // Instance returns.
        engine().unloadScene(LevelScene::name);
        frames(2);
    }
    // The option is global and would otherwise carry over into later tests.
    ComfortSettings::set(ComfortSettings::Option::ReducedMotion, false);
}

TEST_F(GameControllerTest, TheItemBarDragsToShowEveryRemainingItem) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(12))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    Node* bar = s->bottomBar.get();
    ASSERT_EQ(bar->childCount(), 12u);
    // Takes the slot's centre from its own rect through world space to pixels, so the result
    // includes the bar's current scroll offset.
    auto screenX = [&](size_t k) {
        Node* slot = bar->child(k);
        return s->canvas->worldToScreen(slot->transformPoint(slot->rect().center())).x;
    };
    EXPECT_GT(screenX(11), 720.0f) << "the last items start off the screen";
    const float pivotX = s->pivot->anchoredPosition().x;
    // Each pass drags 600 px to the left in ten steps, since one short swipe need not reach the
    // end of twelve slots. The finger travels 1800 px in all, so the lower bound checked below
    // also shows that the bar does not run off the left side.
    for (int pass = 0; pass < 3; ++pass) {
        Input::pointerDown(0, {650, 100});
        frames();
        for (int i = 1; i <= 10; ++i) {
            Input::pointerMove(0, {650.0f - 60.0f * float(i), 100});
            frames();
        }
        Input::pointerUp(0, {50, 100});
        runFor(0.5);
    }
    EXPECT_GT(screenX(11), 0.0f);
    EXPECT_LT(screenX(11), 720.0f) << "dragged into view";
    EXPECT_FLOAT_EQ(s->pivot->anchoredPosition().x, pivotX) << "the drag moved the bar, not the map";
    EXPECT_EQ(s->errorCount, 0);
}

TEST_F(GameControllerTest, CountdownRunsFromTheSessionsStartEvenBeforeTheLevelLoads) {
    auto& mgr = LevelDataMgr::Instance();
    mgr.inited = true; // a catalogue that never arrives keeps the session loading
    engine().loadAdditive(LevelScene::name);
    // 19.9 s and 20 s bracket the 20 s period; the third run ends at 40 s, after the second
    // prompt. No level is ever ready here, so the countdown cannot depend on one.
    runFor(19.9);
    EXPECT_EQ(prompts_, 0);
    runFor(0.2);
    EXPECT_EQ(prompts_, 1);
    runFor(20);
    EXPECT_EQ(prompts_, 2);
}

TEST_F(GameControllerTest, FindAlwaysTargetsTheEarliestRemainingItem) {
    auto items = leveltest::spreadItems(4);
    for (auto& item : items)
        item.x += 600; // all on screen at rest
    serveLevels({{"g1-t", leveltest::levelFile(items)}});
    GameController* s = play();
    ASSERT_TRUE(s);
    // Leaves item 0 as the earliest remaining one although item 1 was found first.
    collect(s->allFIndItems[1].get()); // out of order
    Node* first = s->allFIndItems[0].get();
    // Despite its name this call starts the find and opens the spotlight; its result says whether
    // there was an item to show.
    ASSERT_TRUE(s->canClickFindBtn());
    frames(3); // on screen already: the spotlight opens in the next frame
    EXPECT_TRUE(s->focusShow);
    auto* spotlight = s->focus->getComponent<Focus>();
    // focusLocal is set while the spotlight is still closing in and cleared when it has arrived,
    // so the hole is measured only after the full second has passed.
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
    // Items 0 and 1 are gone, in whichever order, so the next target is item 2.
    EXPECT_EQ(s->firstRemainingItem()->name(), "item2");
    while (Node* item = s->firstRemainingItem())
        collect(item);
    EXPECT_FALSE(s->canClickFindBtn());
    EXPECT_FALSE(s->canClickScanBtn());
}

TEST_F(GameControllerTest, FewerThanThreeItemsSkipTheTutorialHooks) {
    serveLevels({{"g1-t", leveltest::levelFile(leveltest::spreadItems(2))}});
    GameController* s = play();
    ASSERT_TRUE(s && s->isPlayable());
    EXPECT_FALSE(Settings::current().hasKey(SettingKeys::HuntPlayTutor1));
    while (Node* item = s->firstRemainingItem())
        collect(item);
    EXPECT_TRUE(s->isWon());
}

TEST_F(GameControllerTest, MissingPackageOrRejectedFileTakesTheLoadFailurePath) {
    const std::string noBackground =
        R"({"skins": {"default": {"a": {"cup": {"x": 1, "y": 1, "width": 9, "height": 9}}}}})";
    // The empty string stands for a catalogue that names a level without any package being served
    // for it. The other two serve a package whose level file either has an item but no background
    // or is not valid JSON.
    for (const std::string& served : {std::string(), noBackground, std::string("{ broken")}) {
        SCOPED_TRACE(served);
        // Clears the recorded calls so that tracked() answers for this pass alone; otherwise an
        // event from an earlier pass would satisfy the check.
        native_->calls.clear();
        // Drops the catalogue held from the last pass, so the level named in this one is really
        // loaded.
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

// Packages a hostile server could send. Each is refused before anything is decoded or played, says
// why in the log, and takes the load-failure path, whose window leads home.
TEST_F(GameControllerTest, HostilePackagesTakeTheLoadFailurePath) {
    using mira::test::localHeader;
    using mira::test::withDirectory;
    const std::string background =
        R"("map": {"background": {"x": 2000, "y": 2000, "width": 4000, "height": 4000}})";
    auto fileWith = [](const std::string& groups) { return R"({"skins": {"default": {)" + groups + "}}}"; };
    const std::string twoItems =
        fileWith(background + R"(, "a": {"cup": {"x": 500, "y": 500, "width": 90, "height": 90},
                                        "pen": {"x": 900, "y": 500, "width": 90, "height": 90}})");
    // The package of level name: its level file and a picture for every item, as the tool writes them.
    auto packageOf = [this](const std::string& name, const std::string& file, std::string picture = {}) {
        // The level file is the first entry, which the g1-bomb case relies on when it falsifies
        // the declared size of the first entry.
        mira::test::ZipEntries entries = {{LoadLevelJsonPath(name), file}};
        if (picture.empty()) picture = png();
        for (const char* item : {"background", "cup", "pen"})
            entries.emplace_back("Assets/Game1/Resources/" + name + "/" + item + ".png", picture);
        return mira::test::makeZip(entries);
    };
    struct Case {
        const char* name; // the level's, and the package's
        std::string package;
        int pixelBudget = 0; // the build setting; 0 leaves it out
    };
    // A complete entry, header and data, used as the contents of another entry. The directory
    // lists both, so their bytes overlap. A ZIP local header has 30 fixed bytes followed by the
    // name, so the inner one starts at 30 plus the name's length: at 50 for a 20-byte name.
    const std::string inner = localHeader("x", "hello") + "hello";
    const std::string outerName = LoadLevelJsonPath("g1-overlap");
    // The case with the budget holds three pictures, 3 x 64 = 192 pixels, against a limit of 191.
    // In g1-off-map the cup is fine and only the pen, at 4100 on a map 4000 wide, is out of reach:
    // one such item is enough to refuse the level. 1e300 is a valid JSON number but far beyond the
    // range of a float, which ends near 3.4e38.
    const Case cases[] = {
        // Ten megabytes of level file that squeeze into a few kilobytes and declare a hundred bytes.
        {"g1-bomb",
         mira::test::withLyingFirstEntry(packageOf("g1-bomb", twoItems + std::string(10 << 20, ' ')), 100)},
        {"g1-overlap", withDirectory(localHeader(outerName, inner) + inner,
                                     {{outerName, inner, 0},
                                      {"x", "hello", static_cast<std::uint32_t>(30 + outerName.size())}})},
        {"g1-escape",
         mira::test::makeZip({{"Assets/Game1/Resources/../../../../g1-escape/g1-escape.json", twoItems},
                              {"../../g1-escape.json", twoItems}})},
        // Three 8 x 8 pictures, one pixel over the level's budget.
        {"g1-oversize", packageOf("g1-oversize", twoItems), 3 * 8 * 8 - 1},
        // Level files that parse but can never be won.
        {"g1-no-items", packageOf("g1-no-items", fileWith(background))},
        {"g1-zero-width",
         packageOf("g1-zero-width",
                   fileWith(R"("map": {"background": {"x": 0, "y": 2000, "width": 0, "height": 4000}},
                               "a": {"cup": {"x": 0, "y": 500, "width": 90, "height": 90}})"))},
        {"g1-off-map",
         packageOf("g1-off-map", fileWith(background + R"(, "a": {"cup": {"x": 500, "y": 500, "width": 90,
                       "height": 90}, "pen": {"x": 4100, "y": 500, "width": 90, "height": 90}})"))},
        {"g1-negative", packageOf("g1-negative", fileWith(background + R"(, "a": {"cup": {"x": 500, "y": 500,
                        "width": -90, "height": 90}})"))},
        {"g1-huge-number",
         packageOf("g1-huge-number", fileWith(background + R"(, "a": {"cup": {"x": 1e300, "y": 500,
                           "width": 90, "height": 90}})"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        native_->calls.clear();
        LevelDataMgr::resetForTests();
        if (c.pixelBudget) BuildSettings::instance().set("levelPixelBudget", c.pixelBudget);
        // Built by hand instead of through serveLevels, because the package is served as raw bytes
        // and must reach the loader exactly as the case made it.
        server_.serve("/resource/file/nookfind/seekrow_level_1.0a.json",
                      nlohmann::json::array({{{"name", c.name}}}).dump());
        server_.serve("/resource/inookfind/test/Android/" + std::string(c.name), c.package);
        std::vector<std::string> warnings;
        const int sink = Log::addSink([&warnings](LogLevel level, std::string_view line) {
            // The test resources have no sounds; that line is not about the package.
            if (level != LogLevel::Info && !line.starts_with("AUDIO")) warnings.emplace_back(line);
        });
        GameController* s = play();
        Log::removeSink(sink);
        // Setting null takes the budget out again, so the cases after g1-oversize run without it.
        BuildSettings::instance().set("levelPixelBudget", nullptr);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->loadFailed());
        EXPECT_FALSE(tracked("level_start"));
        // Tells an early refusal from a level that was partly built and then given up: neither
        // items nor a background may exist.
        EXPECT_TRUE(s->allFIndItems.empty() && !s->BG) << "nothing was laid out or decoded";
        // The refusal, and the level's failure when the refusal does not end the load itself.
        EXPECT_TRUE(warnings.size() == 1 || warnings.size() == 2) << testing::PrintToString(warnings);
        ASSERT_TRUE(Game1UIController::Instance() && Game1UIController::Instance()->LoadfailedPanel);
        Game1UIController::Instance()->LoadfailedPanel->getComponent<LevelLoadFailWindow>()->OnExit();
        runFor(1.6);
        EXPECT_EQ(engine().scene(LevelScene::name), nullptr);
    }
}

} // namespace
