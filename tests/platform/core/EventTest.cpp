/*
 * Exercises an event's list of handlers: adding, removing, raising, and what happens when a
 * handler's owner goes away. Handlers are removed by object and method, by the token that add
 * returns, or by a Connection that removes its handler when it ends. The first tests use plain
 * objects; the last ones use components, whose destruction waits for the next frame. Call counts
 * and sums show exactly which handlers heard each raise.
 */
#include "support/EngineTest.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"

#include <vector>

using namespace engine;

namespace {

struct Listener {
    Event<>* event = nullptr;
    int calls = 0;
    void onRaise() { ++calls; }
    void onRaise_int(int) { ++calls; }
    // Changes the list while the event is walking it. The event pointer must be set before the
    // first raise.
    void removeSelf() {
        ++calls;
        event->remove(this, &Listener::removeSelf);
    }
};

TEST(EventTest, AddAndRemoveByIdentity) {
    Event<> e;
    Listener a, b;
    e.add(&a, &Listener::onRaise);
    e.add(&b, &Listener::onRaise);
    // The same pair may be added twice and is then called twice. One remove takes away one entry,
    // so the next raise brings a from 2 to 3.
    e.add(&a, &Listener::onRaise);
    e.raise();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    e.remove(&a, &Listener::onRaise);
    e.raise();
    EXPECT_EQ(a.calls, 3);
    // b was added with onRaise, so object and method together do not match. One entry each for a
    // and b remains.
    e.remove(&b, &Listener::removeSelf); // not added: nothing happens
    EXPECT_EQ(e.size(), 2u);
}

// In the first raise self removes itself and later is heard once, through its original entry. The
// second raise reaches that entry and the one added during the first, so later goes from 1 to 3;
// the entry added during the second raise is not yet heard.
TEST(EventTest, ARaiseUsesTheListAsItWasWhenItBegan) {
    Event<> e;
    Listener self, later;
    self.event = &e;
    std::vector<int> order;
    e.add(&self, &Listener::removeSelf);
    e.add([&] {
        order.push_back(1);
        e.add(&later, &Listener::onRaise); // added during the raise: heard from the next raise on
    });
    e.add(&later, &Listener::onRaise);
    e.raise();
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(later.calls, 1);
    e.raise();
    EXPECT_EQ(self.calls, 1) << "removed itself";
    EXPECT_EQ(later.calls, 3);
}

TEST(EventTest, TokensRemoveFreeCallables) {
    Event<int> e;
    int sum = 0;
    auto t = e.add([&](int v) { sum += v; });
    e.raise(2);
    e.remove(t);
    e.raise(5);
    EXPECT_EQ(sum, 2);
    Event<> none;
    none.raise(); // no listener: nothing
}

TEST(EventTest, AConnectionRemovesItsHandlerWhenItEnds) {
    Event<int> e;
    int sum = 0;
    Listener member;
    {
        Connection free = e.connect([&](int v) { sum += v; });
        Connection bound = e.connect(&member, &Listener::onRaise_int);
        e.add([&](int v) { sum += 100 * v; }); // not connected: stays
        EXPECT_TRUE(free.connected());
        e.raise(1);
        // Moving hands over the duty to remove the handler. The old object is left unconnected,
        // and its end has no effect on the event.
        Connection moved = std::move(free);
        EXPECT_FALSE(free.connected());
        e.raise(2);
        moved.disconnect();
        EXPECT_FALSE(moved.connected());
        e.raise(3);
        // The bound member and the unconnected lambda remain; the bound one goes when the block
        // closes.
        EXPECT_EQ(e.size(), 2u);
    }
    e.raise(4);
    // The connected lambda hears 1 and 2. The plain one hears all four raises and adds 100, 200,
    // 300 and 400.
    EXPECT_EQ(sum, 1 + 100 + 2 + 200 + 300 + 400);
    EXPECT_EQ(member.calls, 3);
    EXPECT_EQ(e.size(), 1u);

    Connection late;
    {
        Event<int> gone;
        late = gone.connect([&](int v) { sum += v; });
        Event<int> copy = gone; // the copy keeps the handler; the connection belongs to the original
        late.disconnect();
        EXPECT_EQ(copy.size(), 1u);
        // Connected again to the original, which is destroyed at the end of this block while the
        // connection lives on.
        late = gone.connect([&](int v) { sum += v; });
    }
    EXPECT_FALSE(late.connected()) << "its event is gone";
    late.disconnect(); // nothing left to remove, nothing touched (ASan checks)
}

class Hearer : public Component {
public:
    int heard = 0;
    void hear() { ++heard; }
};

class EventObjectTest : public mira::test::EngineTest {};

TEST_F(EventObjectTest, HandlersOfDestroyedComponentsAreSkipped) {
    Event<> e;
    auto* h = Node::create("h")->addComponent<Hearer>();
    e.add(h, &Hearer::hear);
    e.raise();
    EXPECT_EQ(h->heard, 1);
    // The node and its component last until the next frame, so h must not be used after frames(1).
    h->node().destroy();
    frames(1);
    e.raise(); // must not touch freed memory (ASan checks)
    // The entry of the dead component is passed over but stays in the list. A handler that should
    // leave the list needs a kept connection, as in the next test.
    EXPECT_EQ(e.size(), 1u);
}

TEST_F(EventObjectTest, AKeptConnectionEndsRightAfterItsComponentsOnDestroy) {
    Event<> e;
    auto* h = Node::create("h")->addComponent<Hearer>();
    h->keepConnection(e.connect(h, &Hearer::hear));
    int lambdaCalls = 0;
    // A lambda names no component, so the event cannot tell when it should end. Keeping the
    // connection ties it to h.
    h->keepConnection(e.connect([&lambdaCalls] { ++lambdaCalls; }));
    e.raise();
    h->node().destroy();
    e.raise(); // destroyed this frame: onDestroy has not run yet, the handlers still hear
    EXPECT_EQ(h->heard, 2);
    // The frame carries out the destruction and drops both connections. The list is then empty,
    // and the third raise leaves lambdaCalls at 2.
    frames(1);
    EXPECT_TRUE(e.empty());
    e.raise();
    EXPECT_EQ(lambdaCalls, 2);
}

} // namespace
