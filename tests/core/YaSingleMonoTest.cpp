/*
 * Checks which live component the singleton accessor returns under the two policies, last takes
 * over and first keeps, combined with the two moments of claiming, at awake and at start. One
 * routine takes a component type through creation, a second copy, destruction of the instance and
 * a scene reload, and notes the answer at each step. A table holds the expected answers.
 */
#include "support/EngineTest.h"

#include "core/YaSingleMono.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

#include <functional>
#include <string>

using namespace engine;

namespace {

// Each struct passes itself as the template argument and so gets an instance slot of its own. The
// first relies on the defaults, which are last takes over and claim at awake.
struct LastAtAwake : YaSingleMono<LastAtAwake> {};
struct LastAtStart : YaSingleMono<LastAtStart, SingletonPolicy::LastTakesOver, SingletonClaim::AtStart> {};
struct FirstAtAwake : YaSingleMono<FirstAtAwake, SingletonPolicy::FirstKeeps> {};
struct FirstAtStart : YaSingleMono<FirstAtStart, SingletonPolicy::FirstKeeps, SingletonClaim::AtStart> {};

// Which live instance the accessor gives at each step of a component's life.
struct Seen {
    // The expected rows below fill these members by position, so their order must not change
    // without the table.
    std::string first, firstStarted, secondAwake, secondStarted, afterDestroy, reloaded;
};

class YaSingleMonoTest : public mira::test::EngineTest {
protected:
    template <class T>
    Seen watch() {
        // The scene setup writes to this local by reference and stays registered after the
        // function returns, so room may be loaded only while this call runs or after it has been
        // registered again.
        T* first = nullptr;
        engine().registerScene("room",
                               [&first](Scene&) { first = Node::create("first")->addComponent<T>(); });
        engine().loadScene("room");
        T* second = nullptr;
        auto who = [&] {
            T* now = T::Instance();
            // Null is tested first because second is still null at the early steps; otherwise an
            // empty place could be reported as second.
            return now == nullptr ? "none" : now == first ? "first" : now == second ? "second" : "other";
        };
        Seen seen;
        seen.first = who();
        // Start runs with the frame, so reading before and after it separates a claim at awake
        // from a claim at start.
        frames();
        seen.firstStarted = who();
        second = Node::create("second")->addComponent<T>();
        seen.secondAwake = who();
        frames();
        seen.secondStarted = who();
        // Destroys whichever component holds the place. The other one is alive but claimed
        // earlier, and it does not claim again, so the answer is none.
        T::Instance()->node().destroy();
        frames();
        seen.afterDestroy = who();
        // The scene again: its old nodes go, a new first comes.
        engine().loadScene("room");
        // The reload ran the setup again, so first now points to the new component. The frame is
        // needed by the types that claim at start.
        frames();
        seen.reloaded = who();
        return seen;
    }
};

TEST_F(YaSingleMonoTest, EachPolicyAndClaimMomentPicksItsInstance) {
    struct Case {
        const char* name;
        // Holds a pointer to a member function, so it is called with the fixture as its argument.
        std::function<Seen(YaSingleMonoTest&)> run;
        Seen expected;
    };
    const Case cases[] = {
        {"last, at awake",
         &YaSingleMonoTest::watch<LastAtAwake>,
         {"first", "first", "second", "second", "none", "first"}},
        {"last, at start",
         &YaSingleMonoTest::watch<LastAtStart>,
         {"none", "first", "first", "second", "none", "first"}},
        {"first keeps, at awake",
         &YaSingleMonoTest::watch<FirstAtAwake>,
         {"first", "first", "first", "first", "none", "first"}},
        {"first keeps, at start",
         &YaSingleMonoTest::watch<FirstAtStart>,
         {"none", "first", "first", "first", "none", "first"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen seen = c.run(*this);
        EXPECT_EQ(seen.first, c.expected.first) << "after the first one's awake";
        EXPECT_EQ(seen.firstStarted, c.expected.firstStarted) << "after its start";
        EXPECT_EQ(seen.secondAwake, c.expected.secondAwake) << "a second one awake";
        EXPECT_EQ(seen.secondStarted, c.expected.secondStarted) << "the second one started";
        EXPECT_EQ(seen.afterDestroy, c.expected.afterDestroy) << "the instance destroyed, the other alive";
        EXPECT_EQ(seen.reloaded, c.expected.reloaded) << "the scene loaded again";
    }
}

// A destroyed non-instance leaves the place to the instance; a forgotten place goes to the next claim.
TEST_F(YaSingleMonoTest, OnlyTheInstanceGivesThePlaceUpAndAResetFreesIt) {
    auto* kept = Node::create("kept")->addComponent<FirstAtAwake>();
    auto* later = Node::create("later")->addComponent<FirstAtAwake>();
    later->node().destroy();
    frames();
    EXPECT_EQ(FirstAtAwake::Instance(), kept);
    // Empties the place while kept is still alive, so the next component can claim it even under
    // first keeps.
    FirstAtAwake::resetForTests();
    EXPECT_EQ(FirstAtAwake::Instance(), nullptr);
    auto* next = Node::create("next")->addComponent<FirstAtAwake>();
    EXPECT_EQ(FirstAtAwake::Instance(), next) << "first keeps, and nothing was kept";
}

} // namespace
