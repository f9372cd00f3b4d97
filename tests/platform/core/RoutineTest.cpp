/*
 * Checks how coroutine routines run on a component: when they resume, how they nest, what stops
 * them and where their exceptions go. The routines report through references to the test's own
 * variables, which must outlive them, and the tests step the engine between checks. A routine
 * belongs to the component that started it, and the engine's routineCount shows whether it has
 * ended.
 */
#include "support/EngineTest.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Runner : public Component {};

class RoutineTest : public mira::test::EngineTest {
protected:
    Runner* runner() {
        // Made on first use, so tests that build their own nodes have no extra one. Later calls in
        // the same test return the same component.
        if (!runner_) runner_ = Node::create("runner")->addComponent<Runner>();
        return runner_;
    }
    Runner* runner_ = nullptr;
};

Routine countFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        // The wait comes after the count, so starting the routine already counts once. With three
        // rounds the counts fall at the start, in frame one and in frame two, and the third wait
        // ends in frame three.
        co_await nextFrame();
    }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    int counter = 0;
    runner()->startRoutine(countFrames(counter, 3));
    EXPECT_EQ(counter, 1);
    frames(1);
    EXPECT_EQ(counter, 2);
    frames(5);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(engine().routineCount(), 0u);
}

Routine waitSeconds(double s, double& resumedAt) {
    co_await seconds(s);
    resumedAt = Time::time();
}

TEST_F(RoutineTest, SecondsResumeAtTheRightGameTime) {
    // A wait ends on the first frame at or after its time. At 1/60 s a frame, 0.01 s takes one
    // frame and 0.02 s takes two. A wait of zero still takes one frame.
    struct Case {
        double wait, expected;
    } cases[] = {{0.5, 0.5}, {1.0, 1.0}, {0.0, 1.0 / 60}, {0.01, 1.0 / 60}, {0.02, 2.0 / 60}};
    for (auto c : cases) {
        double start = Time::time();
        double resumed = -1;
        runner()->startRoutine(waitSeconds(c.wait, resumed));
        // Longer than the longest wait, so each routine has finished before resumed, a variable of
        // this loop pass, goes away.
        runFor(1.5);
        EXPECT_NEAR(resumed - start, c.expected, 1e-6) << "wait " << c.wait;
    }
}

Routine waitUntil(bool& flag, bool& done) {
    // This lambda holds just a reference and has nothing to release. A capture that owns something
    // gets a named lambda, as in waitOnShared.
    co_await until([&] { return flag; });
    done = true;
}

Routine child(std::vector<int>& log) {
    log.push_back(1);
    co_await nextFrame();
    log.push_back(2);
}

Routine parent(std::vector<int>& log) {
    log.push_back(0);
    co_await child(log);
    log.push_back(3);
    co_await child(log);
    log.push_back(4);
}

TEST_F(RoutineTest, UntilAndNestedRoutines) {
    bool flag = false, done = false;
    runner()->startRoutine(waitUntil(flag, done));
    frames(3);
    EXPECT_FALSE(done);
    flag = true;
    frames(1);
    EXPECT_TRUE(done);

    std::vector<int> log;
    runner()->startRoutine(parent(log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    frames(1);
    // One frame carries the log over several steps: the child ends with 2, the parent goes on with
    // 3 in the same frame, and the second child runs to its own first wait with 1.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1}));
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
}

Routine waitOnShared(std::shared_ptr<int> value) {
    // Named: a temporary lambda with such captures inside co_await would be destroyed twice.
    auto ready = [value] { return *value == 1; };
    co_await until(ready);
}

TEST_F(RoutineTest, NamedPredicatesKeepTheirCapturesAlive) {
    auto value = std::make_shared<int>(0);
    runner()->startRoutine(waitOnShared(value));
    frames(3);
    *value = 1;
    frames(2);
    EXPECT_EQ(engine().routineCount(), 0u);
    // Only the test's own pointer is left. The routine's parameter and the copies in the predicate
    // went with the routine.
    EXPECT_EQ(value.use_count(), 1) << "every copy released exactly once";
}

struct Tracker {
    int* resumed;
    ~Tracker() {}
};

// Has no end of its own, so it leaves the engine only when it is stopped.
Routine forever(int& resumed) {
    for (;;) {
        co_await nextFrame();
        ++resumed;
    }
}

TEST_F(RoutineTest, NeverResumedAfterTheOwnerIsDestroyedOrDeactivated) {
    int a = 0, b = 0;
    Node* na = Node::create("a");
    Node* nb = Node::create("b");
    na->addComponent<Runner>()->startRoutine(forever(a));
    nb->addComponent<Runner>()->startRoutine(forever(b));
    frames(2);
    EXPECT_EQ(a, 2);
    na->destroy();
    // Deactivating the node stops its routines for good, while disabling only the component, as in
    // the next test, lets them run on.
    nb->setActive(false);
    frames(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    nb->setActive(true);
    frames(2);
    EXPECT_EQ(b, 2) << "a stopped routine stays stopped";
    EXPECT_EQ(engine().routineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    int a = 0;
    runner()->startRoutine(forever(a));
    runner()->setEnabled(false);
    frames(3);
    EXPECT_EQ(a, 3);
}

Routine stopsItself(Runner* r, int& after) {
    co_await nextFrame();
    // Stops the routine that is running at this moment. It still runs to its next wait and is not
    // resumed from there, so after stays 0.
    r->stopAllRoutines();
    co_await nextFrame();
    ++after;
}

Routine destroysOwner(Node* n, int& after) {
    // Routines run at once when started, so the node goes while the startRoutine call of its own
    // component has not yet returned.
    n->destroyImmediate();
    co_await nextFrame();
    ++after;
}

TEST_F(RoutineTest, ARoutineMayStopOrDestroyItsOwnOwner) {
    int after = 0;
    runner()->startRoutine(stopsItself(runner(), after));
    frames(4);
    EXPECT_EQ(after, 0);
    Node* n = Node::create("doomed");
    n->addComponent<Runner>()->startRoutine(destroysOwner(n, after));
    frames(3);
    EXPECT_EQ(after, 0);
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    int a = 0;
    runner()->node().setActive(false);
    // An id of 0 means that nothing was started.
    EXPECT_EQ(runner()->startRoutine(forever(a)), 0u);
}

TEST_F(RoutineTest, DelayedCallsDieWithTheirOwner) {
    int fired = 0;
    runner()->invoke(0.5f, [&] { ++fired; });
    Node* other = Node::create("other");
    other->addComponent<Runner>()->invoke(0.5f, [&] { fired += 10; });
    engine().delayedCall(0.25, [&] { fired += 100; });
    other->destroy();
    runFor(1.0);
    // The amounts tell which calls fired: 1 from the runner and 100 from the engine, which has no
    // owner to lose. The 10 is missing because its node was destroyed first.
    EXPECT_EQ(fired, 101);
}

Routine fixedSteps(int& steps) {
    for (;;) {
        // Resumes once for each fixed step and not for each frame, hence 50 and not 60 in one
        // second.
        co_await fixedStep();
        ++steps;
    }
}

TEST_F(RoutineTest, FixedStepWaitsFollowThePhysicsClock) {
    int steps = 0;
    runner()->startRoutine(fixedSteps(steps));
    runFor(1.0);
    EXPECT_EQ(steps, 50);
}

Routine failsAfterAFrame(std::vector<int>& log) {
    log.push_back(1);
    co_await nextFrame();
    // Thrown after a wait, so the exception comes up while the engine resumes the routine, not
    // inside startRoutine. It has to travel through the co_await of the outer routine.
    throw std::runtime_error("broken step");
}

Routine awaitsAFailure(std::vector<int>& log) {
    co_await failsAfterAFrame(log);
    log.push_back(2); // never: the failure ends the awaiting routine too
}

Routine catchesAFailure(std::vector<int>& log) {
    try {
        co_await failsAfterAFrame(log);
    } catch (const std::runtime_error&) {
        log.push_back(3);
    }
    // C++ allows no co_await inside a catch block, so the next wait stands after it.
    co_await nextFrame();
    log.push_back(4);
}

TEST_F(RoutineTest, AFailureEndsTheAwaitingRoutinesAndIsLoggedOnce) {
    std::vector<std::string> errors;
    auto sink = Log::addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    std::vector<int> log;
    runner()->startRoutine(awaitsAFailure(log));
    frames(3);
    EXPECT_EQ(log, std::vector<int>{1});
    // Two routines end by the one exception, but only the outermost reports it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine ended by an exception: broken step"), std::string::npos) << errors[0];
    EXPECT_EQ(engine().routineCount(), 0u);

    errors.clear();
    log.clear();
    runner()->startRoutine(catchesAFailure(log));
    frames(3);
    EXPECT_EQ(log, (std::vector<int>{1, 3, 4})) << "a caught failure lets the routine go on";
    EXPECT_TRUE(errors.empty());
    // The sink refers to errors, so it goes before that list does.
    Log::removeSink(sink);
}

} // namespace
