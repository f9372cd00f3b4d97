/*
 * Drives a level through simulated touches and reads the result from the running GameController. A
 * LevelAutoplay component starts play() as a coroutine, which waits for the load, taps wrong
 * spots, follows guides, collects items one by one and leaves through the finish or load-failure
 * screen; finish() then publishes the result. The three script verbs need no component: the runner
 * calls them frame after frame until they set done. Taps from play() and from tap-item use the
 * same pointer, so the two should not press at the same time.
 */
#include "app/LevelAutoplay.h"

#include "level/Chip.h"
#include "level/FinishUI.h"
#include "level/Game1FingerController.h"
#include "level/Game1UIController.h"
#include "level/GameController.h"
#include "level/LevelLoadFailWindow.h"
#include "level/ScanItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/UiRaycaster.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "tutorial/Focus.h"
#include "tutorial/SearchLight.h"
#include "tutorial/TutorMgr.h"

#include <memory>
#include <string>

using namespace engine;

namespace {
constexpr const char* kTag = "AUTOPLAY";
constexpr const char* kLevelScene = "gameScene";
constexpr int kPointer = 0;
constexpr int kWrongTaps = 2;
constexpr int kTriesPerItem = 3;
// Guides a run follows at most (level 1 shows two).
constexpr int kMaxGuideTaps = 6;
constexpr double kPanSeconds = 0.5;
constexpr double kCollectWaitSeconds = 2.0;
constexpr double kFinishWaitSeconds = 5.0;

// A button of a window of the level screen once it shows, or null.
template <typename Window>
Button* shownButton(Handle<Node> Game1UIController::*panel, Handle<Button> Window::*button) {
    // Each step of the chain may be missing while the screen is built or torn down, so each is
    // tested. The result is a raw pointer: look the button up again after a co_await instead of
    // keeping it.
    Game1UIController* screen = Game1UIController::Instance();
    Node* node = screen ? (screen->*panel).get() : nullptr;
    Window* window = node ? node->getComponent<Window>() : nullptr;
    Button* shown = window ? (window->*button).get() : nullptr;
    return shown && shown->node().activeInHierarchy() ? shown : nullptr;
}

// The load-failure window's way home.
Button* shownLoadFailButton() {
    return shownButton(&Game1UIController::LoadfailedPanel, &LevelLoadFailWindow::exitButton);
}

// The finish screen's continue button.
Button* shownContinueButton() {
    return shownButton(&Game1UIController::finishiPanel, &FinishUI::continueBtn);
}

// The rectangle's centre is local to the node, so it goes to world space first and then through
// the canvas to screen pixels. Without a canvas the world point is returned as it is.
Vec2 screenCentreOf(const Node& n) {
    Canvas* canvas = Canvas::of(n);
    const Vec2 world = n.transformPoint(n.rect().center());
    return canvas ? canvas->worldToScreen(world) : world;
}
} // namespace

void LevelAutoplay::start() {
    startRoutine(play());
}

// Polled once waitedItem_ and tappedAt_ are set. A vanished session or item counts as ended, and
// so does an item no longer in the list. While it is still listed, the wait gives up after 2.0 +
// 1.1 = 3.1 seconds of game time, so a stuck flight cannot hold up the run.
bool LevelAutoplay::flightEnded() const {
    GameController* session = GameController::Instance();
    if (!session || !waitedItem_) return true;
    for (auto& item : session->allFIndItems)
        if (item == waitedItem_) return Time::time() - tappedAt_ > kCollectWaitSeconds + 1.1;
    return true;
}

void LevelAutoplay::finish(int code) {
    finished_ = true;
    exitCode_ = code;
    Log::line(std::string("autoplay: ") + (code == 0 ? "level won, back home" : "level not won"));
}

// Press and release fall on separate frames, so code that polls input once a frame can see both.
// The extra frame after the release gives the game time to react before the caller looks at the
// result.
Routine LevelAutoplay::tapAt(Vec2 screen) {
    Input::pointerDown(kPointer, screen);
    co_await nextFrame();
    Input::pointerUp(kPointer, screen);
    co_await nextFrame();
}

// Walks rows at 30 to 70 percent of the height and columns at 10 to 90 percent of the width, up to
// 45 points; on a 1920 x 1080 screen the first is (192, 324). skip counts usable points only: if
// the whole first row is free, skip 7 passes over columns 1 to 7 and returns column 8, at (1536,
// 324).
std::optional<Vec2> LevelAutoplay::findEmptyMapPoint(int skip) {
    GameController* session = GameController::Instance();
    Node* mapView = session ? session->mapView.get() : nullptr;
    Node* bg = session ? session->BG.get() : nullptr;
    Canvas* canvas = session ? session->canvas.get() : nullptr;
    if (!mapView || !bg || !canvas) return std::nullopt;
    const float w = float(Screen::width()), h = float(Screen::height());
    // A coarse grid over the middle of the screen; the mark must land on the map, clear of items.
    for (int row = 3; row <= 7; ++row) {
        for (int col = 1; col <= 9; ++col) {
            Vec2 p{w * float(col) / 10.0f, h * float(row) / 10.0f};
            auto hit = UiRaycaster::raycast(p);
            // The topmost graphic must be the map view itself, which rules out points under a bar
            // or window, and the point must also lie within the background picture.
            if (!hit || &hit.graphic->node() != mapView || !canvas->rectContainsScreenPoint(*bg, p)) continue;
            bool onItem = false;
            for (auto& item : session->allFIndItems)
                if (item && canvas->rectContainsScreenPoint(*item, p)) onItem = true;
            if (onItem) continue;
            if (skip-- > 0) continue;
            return p;
        }
    }
    return std::nullopt;
}

namespace {
// The highlight of a guide on screen, which takes the touches a player must make first.
Node* activeGuideArea() {
    TutorMgr* tutor = TutorMgr::Instance();
    if (!tutor || !tutor->focusObj || !tutor->focusObj->activeInHierarchy()) return nullptr;
    Focus* focus = tutor->focus.get();
    Node* area = focus ? focus->tutorShowArea.get() : nullptr;
    return area && area->activeInHierarchy() ? area : nullptr;
}
} // namespace

Routine LevelAutoplay::play() {
    // A failed load has to end this wait too, since the level may then never become playable.
    co_await until([] {
        GameController* s = GameController::Instance();
        return s && (s->isPlayable() || s->loadFailed());
    });
    Handle<GameController> session(GameController::Instance());
    if (session->loadFailed()) {
        // As a player would: the window's way home, then the run ends there.
        Log::line("autoplay: the level did not load; leaving through the load-failure window");
        const double since = Time::time();
        co_await until(
            [since] { return shownLoadFailButton() || Time::time() - since > kFinishWaitSeconds; });
        if (shownLoadFailButton()) {
            // The window stays up for its showSeconds before the tap. The button is looked up
            // again afterwards because it may have gone in the meantime.
            co_await seconds(LevelLoadFailWindow::showSeconds);
            if (Button* shown = shownLoadFailButton()) co_await tapAt(screenCentreOf(shown->node()));
        } else {
            Log::line("autoplay: the load-failure window showed no way home");
        }
        // The result is published after the level scene has been unloaded, so whoever polls
        // finished() finds the run out of the level.
        co_await until([] { return !Engine::current().scene(kLevelScene); });
        finish(1);
        co_return;
    }
    Log::line("autoplay: playing " + session->levelName + ", " + std::to_string(session->needCollectCount) +
              " items");
    for (int i = 0; i < kWrongTaps; ++i) {
        // The second tap skips seven usable points, so its mark lands away from the first. If no
        // such point exists the tap is left out and the run goes on.
        if (auto p = findEmptyMapPoint(i * 7)) {
            co_await tapAt(*p);
            co_await seconds(0.15);
        }
    }
    int guideTaps = 0;
    while (session && !session->allFIndItems.empty()) {
        // A guide asks for its target first, as a player would follow it.
        if (Node* area = activeGuideArea(); area && guideTaps < kMaxGuideTaps) {
            if (auto at = ScriptRunner::screenCentre(*area)) {
                ++guideTaps;
                Log::line("autoplay: following the guide");
                // Once the spotlight has closed on it, as a player waits to see where it lands.
                Handle<Focus> spot(TutorMgr::Instance() ? TutorMgr::Instance()->focus.get() : nullptr);
                auto closed = [spot] { return !spot || !spot->focusLocal; };
                co_await until(closed);
                co_await seconds(0.1);
                co_await tapAt(*at);
                co_await seconds(0.3);
                continue;
            }
        }
        Handle<Node> target(session->firstRemainingItem());
        if (!target) break;
        Chip* chip = target->getComponent<Chip>();
        bool collected = false;
        // A node without a Chip skips the tries altogether and ends below as not collected.
        for (int attempt = 0; attempt < kTriesPerItem && !collected && chip; ++attempt) {
            Game1FingerController* fingers = session->fingerController.get();
            if (fingers && !fingers->IsRtInsideScreen(*target)) {
                Log::line("autoplay: panning to " + target->name());
                session->MoveChipToViewport(target.get(), float(kPanSeconds));
                // Waits 0.1 s longer than the pan, so the tap position is read once the map is at
                // rest.
                co_await seconds(kPanSeconds + 0.1);
            }
            // Both handles can become empty during the pan, so they are tested again before the
            // chip is used.
            if (!session || !target) break;
            co_await tapAt(chip->screenCentre());
            // The chip belongs to the target's node, so the handle is tested before the raw chip
            // pointer is read.
            collected = target && chip->Collected;
        }
        if (!collected) {
            Log::line("autoplay: " + (target ? target->name() : std::string("an item")) +
                      " would not collect");
            // This exit reports failure at once and does not wait for the level scene to unload.
            finish(1);
            co_return;
        }
        // The next tap waits for this item's flight to end. The wait reads members, not captures:
        // handles copied into a co_await temporary are not safe to rely on.
        waitedItem_ = target;
        tappedAt_ = Time::time();
        co_await until([this] { return flightEnded(); });
    }
    // An emptied list alone is not a win: the session must still exist and say so itself.
    const bool won = session && session->isWon();
    if (won) {
        const double since = Time::time();
        co_await until(
            [since] { return shownContinueButton() || Time::time() - since > kFinishWaitSeconds; });
        if (Button* go = shownContinueButton()) {
            // The position is taken once because the first press may remove the button, and the
            // second tap must not touch it again.
            const Vec2 at = screenCentreOf(go->node());
            Log::line("autoplay: continue on the finish screen");
            // Twice: only the first press counts.
            co_await tapAt(at);
            co_await seconds(0.2);
            co_await tapAt(at);
        } else {
            Log::line("autoplay: the finish screen showed no continue button");
        }
    }
    co_await until([] { return !Engine::current().scene(kLevelScene); });
    finish(won ? 0 : 1);
}

ScriptRunner::Verb LevelAutoplay::tapItemVerb() {
    struct Press {
        bool down = false;
        Vec2 at;
        double pannedUntil = -1; // game time at which the pan to an item off the screen has ended
    };
    // The verb is called once per frame, so its progress lives in shared state that outlasts each
    // call. For an item off the screen at game time 10, the first call starts the pan and sets
    // pannedUntil to 10.6; the first call from then on presses, and the next one releases and
    // resets the state for another use.
    auto press = std::make_shared<Press>();
    return [press](const std::vector<std::string>&, bool& done) -> std::optional<std::string> {
        if (press->down) {
            Input::pointerUp(kPointer, press->at);
            press->down = false;
            press->pannedUntil = -1;
            done = true;
            return std::nullopt;
        }
        GameController* session = GameController::Instance();
        Node* target = session ? session->firstRemainingItem() : nullptr;
        Chip* chip = target ? target->getComponent<Chip>() : nullptr;
        if (!chip) return std::string("tap-item: no uncollected hidden item");
        // An item off the screen is brought into view first, as a player pans to it.
        done = false;
        Game1FingerController* fingers = session->fingerController.get();
        // A pannedUntil of zero or more means the pan has already begun, so one tap pans at most
        // once, even if the item is still outside afterwards.
        if (press->pannedUntil < 0 && fingers && !fingers->IsRtInsideScreen(*target)) {
            session->MoveChipToViewport(target, float(kPanSeconds));
            press->pannedUntil = Time::time() + kPanSeconds + 0.1;
        }
        if (Time::time() < press->pannedUntil) return std::nullopt;
        press->at = chip->screenCentre();
        press->down = true;
        Input::pointerDown(kPointer, press->at);
        done = false; // the release comes next frame
        return std::nullopt;
    };
}

ScriptRunner::Verb LevelAutoplay::expectScanVerb() {
    return [](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
        GameController* session = GameController::Instance();
        auto* scan = session && session->scanBar ? session->scanBar->getComponent<ScanItem>() : nullptr;
        if (!scan) {
            done = true;
            return std::string("expect-scan: no level with a scan bar");
        }
        // Highlights are counted only after the sweep has stopped, as a count taken earlier could
        // miss items.
        done = !scan->move;
        if (!done) return std::nullopt;
        int live = 0;
        for (const auto& [name, glow] : scan->highLights)
            if (glow) ++live;
        const std::string expected = args.empty() ? "" : args[0];
        // The count is compared as text, so the argument must be written plainly: "3" matches
        // three glowing items, "03" does not. A missing argument matches no count.
        if (std::to_string(live) != expected)
            return "expect-scan: " + std::to_string(live) + " items glow, expected " + expected;
        Log::line("script: " + std::to_string(live) + " items glow");
        return std::nullopt;
    };
}

ScriptRunner::Verb LevelAutoplay::expectSpotlightVerb() {
    return [](const std::vector<std::string>&, bool& done) -> std::optional<std::string> {
        GameController* session = GameController::Instance();
        auto* spot = session && session->focus ? session->focus->getComponent<Focus>() : nullptr;
        if (!spot) {
            done = true;
            return std::string("expect-spotlight: no level with a spotlight");
        }
        // An inactive spotlight keeps the verb waiting, since a cleared focusLocal alone would
        // also fit one that has not been shown yet.
        done = spot->node().activeInHierarchy() && !spot->focusLocal;
        if (!done) return std::nullopt;
        Node* target = session->firstRemainingItem();
        Node* area = spot->tutorShowArea.get();
        auto* light = area && area->child(0) ? area->child(0)->getComponent<SearchLight>() : nullptr;
        if (!target || !light || !light->hasHole)
            return std::string("expect-spotlight: no hole over an item");
        // Tests the item's position against the hole's bounding box, edges included: with a hole
        // 200 wide, an offset of 100 passes and 101 fails. Both points must be in the same
        // coordinate space for this to hold.
        const Vec2 d = target->position().xy() - light->holeCenter;
        if (std::fabs(d.x) * 2 > light->holeSize.x || std::fabs(d.y) * 2 > light->holeSize.y)
            return "expect-spotlight: the spotlight is not on " + target->name();
        Log::line("script: the spotlight is on " + target->name());
        return std::nullopt;
    };
}
