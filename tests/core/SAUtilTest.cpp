/*
 * Exercises the motion, curve, colour, time, date and folder helpers of SAUtil, the curve function
 * they sample, and the press animation of AnimationButton. The motion tests share one pattern:
 * call a helper on a node, let runFor move game time on, then read position, scale, colour or the
 * number of callbacks. Values read straight after the call, before a frame has run, show what the
 * helper writes at once. The format, date and curve tests run without the engine fixture and
 * without frames. The clock source and the reduced-motion switch are shared by the whole process,
 * so the tests that replace them put them back at their end.
 */
#include "support/EngineTest.h"

#include "core/AnimationButton.h"
#include "core/BezierMath.h"
#include "core/SAUtil.h"
#include "platform/core/Clock.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/tween/MotionPolicy.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

class SAUtilTest : public mira::test::EngineTest {
protected:
    // Makes the node on the first call and hands out the same one after that, so two helpers
    // called in one test meet on one target and can stop or overlap each other.
    Node* window() {
        if (!window_) window_ = Node::createUi("window");
        return window_;
    }
    Node* window_ = nullptr;
};

TEST_F(SAUtilTest, MoveXStopsTheOldSlideMoveYLetsBothRun) {
    int completions = 0;
    auto count = [&] { ++completions; };
    SAUtil::MoveX(window(), 0, 100, 0.5f, count);
    runFor(0.2);
    // The first slide is 0.2 s into its 0.5 s here. The 1.0 s that follows would be enough for
    // both to finish, so a first slide that was still alive would bring the count to 2.
    SAUtil::MoveX(window(), 500, 600, 0.5f, count);
    EXPECT_EQ(window()->anchoredPosition().x, 500) << "jumps to its start at once";
    runFor(1.0);
    EXPECT_EQ(completions, 1) << "the stopped slide never completes";
    EXPECT_EQ(window()->anchoredPosition().x, 600);

    completions = 0;
    SAUtil::MoveY(window(), 0, 100, 0.5f, count);
    runFor(0.2);
    SAUtil::MoveY(window(), 0, 50, 0.5f, count);
    // The first vertical slide still has 0.3 s to go, so two live tweens prove that MoveY did not
    // stop it. Both write y, which is why the test counts completions and leaves the final
    // position alone.
    EXPECT_EQ(Tweens::countOf(*window()), 2);
    runFor(1.0);
    EXPECT_EQ(completions, 2);
}

TEST_F(SAUtilTest, WindowScaleShowAlwaysStartsFromZero) {
    SAUtil::HideWindowScale(window(), 1.0f, nullptr);
    // 0.8 s of a 1.0 s hide leaves the window partly shrunk with its tween still running, so the
    // show below has to take over from a value that is neither 0 nor 1.
    runFor(0.8);
    EXPECT_LT(window()->localScale().x, 1.0f);
    bool shown = false;
    SAUtil::WindowScaleShow(window(), 0.4f, [&] { shown = true; });
    EXPECT_EQ(window()->localScale(), Vec3(0, 0, 0));
    // Runs exactly as long as the zoom: the end scale and the callback must both arrive by the
    // frame that reaches 0.4 s, not one frame later.
    runFor(0.4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(window()->localScale(), Vec3(1, 1, 1));
    SAUtil::HideWindowMoveY(window(), -900, 0.3f, nullptr);
    runFor(0.35);
    EXPECT_EQ(window()->anchoredPosition().y, -900);
}

// With reduced motion a window's zoom is a cut, both ways; what waits on it still waits as long.
TEST_F(SAUtilTest, WindowZoomsAreCutsWithReducedMotion) {
    // The switch is global, so it is set back on the last line of the test; otherwise later tests
    // would see cuts where they expect motion.
    MotionPolicy::setReduced(true);
    bool shown = false, hidden = false;
    SAUtil::WindowScaleShow(window(), 0.4f, [&] { shown = true; });
    frames();
    EXPECT_EQ(window()->localScale(), Vec3(1, 1, 1)) << "whole at once";
    // With the one frame above this makes about 0.32 s of the 0.4 s, so the callback must still be
    // pending. The next 0.15 s takes it to about 0.47 s, past the end.
    runFor(0.3);
    EXPECT_FALSE(shown);
    runFor(0.15);
    EXPECT_TRUE(shown);
    SAUtil::HideWindowScale(window(), 0.4f, [&] { hidden = true; });
    frames();
    EXPECT_EQ(window()->localScale(), Vec3(0, 0, 0)) << "gone at once";
    runFor(0.3);
    EXPECT_FALSE(hidden);
    runFor(0.15);
    EXPECT_TRUE(hidden);
    MotionPolicy::setReduced(false);
}

TEST_F(SAUtilTest, MotionsCallTheirCallbackOnceAtTheEnd) {
    // One row per motion: run starts it on the given node with the given callback, and duration is
    // the game time at which that callback is due.
    struct Case {
        const char* name;
        std::function<void(Node*, SAUtil::Callback)> run;
        double duration;
    } cases[] = {
        {"MovePos",
         [](Node* n, auto cb) {
             SAUtil::MovePos(n, {0, 0}, {10, 10}, 0.3f, cb);
         },
         0.3},
        {"DoScale",
         [](Node* n, auto cb) {
             SAUtil::DoScale(n, {2, 2, 2}, 0.25f, cb, EaseType::Linear);
         },
         0.25},
        {"doBezierMove",
         [](Node* n, auto cb) {
             SAUtil::doBezierMove(n, {0, 0, 0}, {5, 5, 0}, {10, 0, 0}, 0.5f, 20, EaseType::Linear, cb, 0.5f);
         },
         0.5},
        {"doBezierMoveFlyStar",
         [](Node* n, auto cb) {
             SAUtil::doBezierMoveFlyStar(n, {0, 0, 0}, {5, 5, 0}, {10, 0, 0}, 0.8f, 1000, EaseType::InSine,
                                         cb);
         },
         0.8},
        {"doBezierMove2",
         [](Node* n, auto cb) {
             SAUtil::doBezierMove2(n, {0, 0, 0}, {5, 5, 0}, {10, 0, 0}, 0.4f, 10, EaseType::OutQuad, cb,
                                   1.5f);
         },
         0.4},
    };
    for (auto& c : cases) {
        Node* n = Node::createUi(c.name);
        int calls = 0;
        double start = Time::time();
        // A time of -1 lies far from each duration, so a callback that never comes fails the time
        // check as well as the count.
        double at = -1;
        c.run(n, [&] {
            ++calls;
            at = Time::time() - start;
        });
        // The callback writes to locals of this loop pass by reference, so the motion has to end
        // inside the pass. The extra 0.5 s ensures that and would also expose a second call.
        runFor(c.duration + 0.5);
        EXPECT_EQ(calls, 1) << c.name;
        // A callback can come only on a frame, so the time may be off by one frame of 1/60 s; the
        // small addition absorbs rounding.
        EXPECT_NEAR(at, c.duration, 1.0 / 60 + 1e-6) << c.name;
    }
}

TEST_F(SAUtilTest, BezierFlightsEndAtTheCurvesEndWithTheirScaleAndSpin) {
    Node* star = Node::createUi("star");
    SAUtil::doBezierMoveFlyStar(star, {1, 1, 0}, {3, 8, 0}, {6, 2, 0}, 0.8f, 1000, EaseType::Linear, nullptr);
    EXPECT_EQ(star->position(), Vec3(1, 1, 0)) << "placed at the start at once";
    runFor(0.4);
    Vec3 mid = star->position();
    // With linear easing 0.4 s of 0.8 s is t = 0.5, where y = 0.25 * 1 + 0.5 * 8 + 0.25 * 2 =
    // 4.75. The straight line between the ends has y = 1.5 there, so 3 separates the two.
    EXPECT_GT(mid.y, 3.0f) << "follows the curve, not the chord";
    runFor(0.5);
    EXPECT_EQ(star->position(), Vec3(6, 2, 0));
    EXPECT_FLOAT_EQ(star->localScale().x, 0.7f);
    EXPECT_FLOAT_EQ(star->worldRotationZ(), -144.0f);
    // Reuses the star with the rotation the first flight left on it. Had doBezierMove2 touched the
    // rotation, the -144 degrees would be gone; the scale does move on, from 0.7 to the 2 given as
    // the last argument.
    SAUtil::doBezierMove2(star, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0.2f, 5, EaseType::Linear, nullptr, 2.0f);
    runFor(0.3);
    EXPECT_FLOAT_EQ(star->worldRotationZ(), -144.0f) << "doBezierMove2 does not spin";
    EXPECT_FLOAT_EQ(star->localScale().y, 2.0f);
}

TEST(BezierTest, CurveAndPathSampling) {
    Vec3 p0{0, 0, 0}, p1{2, 4, 0}, p2{4, 0, 2};
    EXPECT_EQ(BezierMath::Bezier_2(p0, p1, p2, 0), p0);
    EXPECT_EQ(BezierMath::Bezier_2(p0, p1, p2, 1), p2);
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25: x = 0.5 * 2 + 0.25 * 4 = 2, y = 0.5 *
    // 4 = 2, z = 0.25 * 2 = 0.5.
    EXPECT_EQ(BezierMath::Bezier_2(p0, p1, p2, 0.5f), Vec3(2, 2, 0.5f));
    // At t = 2 the weights are 1, -4 and 4, which gives x = -8 + 16 = 8, y = -16 and z = 8: the
    // curve simply runs on past its end.
    EXPECT_EQ(BezierMath::Bezier_2(p0, p1, p2, 2.0f), Vec3(8, -16, 8)) << "t is not clamped";
    auto one = SAUtil::Bezier2Path(p0, p1, p2, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], p2);
    // A count of 4 gives four points, the first at t = 0.25 and the last at the end of the curve.
    // A mover fed with this path has to place its node at the start itself.
    auto four = SAUtil::Bezier2Path(p0, p1, p2, 4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], BezierMath::Bezier_2(p0, p1, p2, 0.25f)) << "the start itself is not in the path";
    EXPECT_EQ(four[3], p2);
}

TEST_F(SAUtilTest, ColourFadesStartFromClearAndStopFirst) {
    Node* n = Node::createUi("img");
    auto* image = n->addComponent<Image>();
    image->setColor(Color(1, 0, 0, 1));
    SAUtil::ColorFill(image, 0.5f, Color(0, 1, 0, 1));
    // Read before a frame has run: the opaque red set above must already be replaced by clear, or
    // the fill would begin with a flash of the old colour.
    EXPECT_EQ(image->color(), Color::clear());
    runFor(0.5);
    EXPECT_EQ(image->color(), Color(0, 1, 0, 1));
    SAUtil::ColorCLear(image, 0.2f);
    runFor(0.25);
    EXPECT_EQ(image->color(), Color::clear());

    auto* text = Node::createUi("txt")->addComponent<Text>();
    // The fade length comes before the delay: 0.5 s of waiting, then 0.3 s of fading, done at 0.8
    // s. The reads at 0.4 s and 0.85 s lie on either side of that.
    SAUtil::TextColorFill(text, Color(1, 1, 1, 1), 0.3f, 0.5f);
    runFor(0.4);
    EXPECT_EQ(text->color(), Color::clear()) << "still in its delay";
    runFor(0.45);
    EXPECT_EQ(text->color(), Color(1, 1, 1, 1));
}

TEST(SAUtilFormatTest, FormatTime) {
    // Fractions are cut off, not rounded: 59.99 stays at 59 seconds and does not become a minute.
    // Hours do not wrap at 24 and may take a third digit: 360000 / 3600 = 100.
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{125.5f, "00:02:05"},  {3661, "01:01:01"},  {59.99f, "00:00:59"}, {0, "00:00:00"},
                 {360000, "100:00:00"}, {36000, "10:00:00"}, {599, "00:09:59"}};
    for (auto c : cases)
        EXPECT_EQ(SAUtil::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(SAUtilFormatTest, DaysToTargetDateCountsCalendarDays) {
    auto now = *Clock::parse("2026-12-23 09:30:00");
    Clock::setSource([now] { return now; });
    // Only 2 days and 9.5 hours lie between the two moments, yet the answer is 3, because the
    // dates are compared without their time of day. Past targets count as positive and future ones
    // as negative, as the -7 for the 30th shows.
    EXPECT_EQ(SAUtil::DaysToTargetDate("2026-12-20 23:59:00"), 3);
    EXPECT_EQ(SAUtil::DaysToTargetDate("2026-12-23 23:00:00"), 0);
    EXPECT_EQ(SAUtil::DaysToTargetDate("2026-12-30"), -7);
    // Text that is not a date gives the same 0 as a target of today, so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(SAUtil::DaysToTargetDate("not a date"), 0);
    Clock::setSource(nullptr);
}

TEST(SAUtilFormatTest, WideScreenAndFolders) {
    Screen::setSize(1536, 2048);
    EXPECT_TRUE(SAUtil::isWidthSreen());
    Screen::setSize(1080, 2340);
    EXPECT_FALSE(SAUtil::isWidthSreen());
    Screen::setSize(720, 1280);
    EXPECT_TRUE(SAUtil::IsIphoneXAbove());

    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto base = std::filesystem::temp_directory_path() / ("mira-sautil-" + std::to_string(::getpid()));
    Paths::setPersistentDataPath(base.string());
    std::string folder = SAUtil::GetFolderInPersist("thumbnail/a");
    EXPECT_EQ(folder, (base / "thumbnail/a").string());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // An ordinary file now sits where a parent folder would have to be, so creating the subfolder
    // must fail. The temporary stream closes at the end of the statement, so the file is complete
    // before the next call.
    std::ofstream(base / "blocker") << "file";
    EXPECT_EQ(SAUtil::GetFolderInPersist("blocker/sub"), "") << "an I/O error gives the empty text";

    std::ofstream(base / "cached.json") << "{\"cached\":1}";
    EXPECT_EQ(SAUtil::getJsonContent("cached.json", "Config/none"), "{\"cached\":1}");
    EXPECT_EQ(SAUtil::getJsonContent("missing.json", ""), "");
    std::filesystem::remove_all(base);
}

class AnimationButtonTest : public mira::test::EngineTest {};

TEST_F(AnimationButtonTest, TwoPressesInOneSecondDoNotShrinkTheSecondTime) {
    auto t0 = *Clock::parse("2026-12-23 10:00:00");
    auto now = t0;
    // The source reads the variable by reference, so assigning to now moves the clock, while
    // runFor moves only game time. The source must be removed before the variable goes out of
    // scope, which the last line of the test does.
    Clock::setSource([&now] { return now; });
    Node* n = Node::createUi("button");
    Node* graphic = Node::createUi("graphic", n);
    auto* b = n->addComponent<AnimationButton>();
    PointerEvent e;
    // The child under the pointer is what shrinks, so the scale is read from graphic and not from
    // the button's own node.
    e.hit = graphic;

    b->onPointerDown(e);
    runFor(0.1);
    EXPECT_FLOAT_EQ(graphic->localScale().x, 0.85f);
    b->onPointerUp(e);
    runFor(0.1);
    EXPECT_FLOAT_EQ(graphic->localScale().x, 1.0f);

    // 400 ms after the first press counts as the second press within a second: the graphic stays
    // at full size and both stored times are cleared. That is why the press at 700 ms shrinks
    // again although it too falls in the same second; it counts as a new first press.
    now = t0 + std::chrono::milliseconds(400);
    b->onPointerDown(e);
    runFor(0.1);
    EXPECT_FLOAT_EQ(graphic->localScale().x, 1.0f) << "second press in the same second";
    EXPECT_EQ(b->m_FirstTime, Clock::TimePoint{});
    EXPECT_EQ(b->m_SecondTime, Clock::TimePoint{});
    b->onPointerUp(e);

    now = t0 + std::chrono::milliseconds(700);
    b->onPointerDown(e);
    runFor(0.1);
    EXPECT_FLOAT_EQ(graphic->localScale().x, 0.85f) << "the next press shrinks again";
    Clock::setSource(nullptr);
}

} // namespace
