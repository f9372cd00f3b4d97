/*
 * Runs coroutines through the engine's frame loop to check that results and exceptions pass
 * through nested awaits. A routine awaits sentence, which awaits word twice, and each word
 * suspends for one frame.
 */
#include "support/EngineTest.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/net/Awaitable.h"

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

// Adds nothing of its own; it only gives the routine a component to run on.
class Runner : public Component {};

using AwaitableTest = mira::test::EngineTest;

// The text is taken by value so that the coroutine keeps its own copy across the suspension.
Awaitable<std::string> word(std::string text, bool fail) {
    co_await nextFrame();
    if (fail) throw std::runtime_error("no " + text);
    co_return text;
}

// Awaitables inside an awaitable: the failure of the inner one reaches the outer one's awaiter.
Awaitable<std::string> sentence(bool failSecond) {
    std::string first = co_await word("hello", false);
    std::string second = co_await word("world", failSecond);
    co_return first + " " + second;
}

// Writes through a reference, so the caller's string must outlive the routine.
Routine collect(bool failSecond, std::string& out) {
    try {
        out = co_await sentence(failSecond);
    } catch (const std::runtime_error& e) {
        out = std::string("caught: ") + e.what();
    }
}

TEST_F(AwaitableTest, ValuesAndFailuresReachTheAwaitingRoutineAcrossFrames) {
    struct Case {
        bool failSecond;
        const char* expected;
    } cases[] = {{false, "hello world"}, {true, "caught: no world"}};
    Runner* runner = Node::create("runner")->addComponent<Runner>();
    for (const Case& c : cases) {
        std::string out;
        runner->startRoutine(collect(c.failSecond, out));
        frames(1);
        // Only the first word has finished by now.
        EXPECT_TRUE(out.empty()) << "two frames of waiting";
        frames(1);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(engine().routineCount(), 0u);
    }
}

} // namespace
