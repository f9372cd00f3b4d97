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
    e.add(&a, &Listener::onRaise);
    e.raise();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    e.remove(&a, &Listener::onRaise);
    e.raise();
    EXPECT_EQ(a.calls, 3);
    e.remove(&b, &Listener::removeSelf); // not added: nothing happens
    EXPECT_EQ(e.size(), 2u);
}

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
    h->node().destroy();
    frames(1);
    e.raise(); // must not touch freed memory (ASan checks)
    EXPECT_EQ(e.size(), 1u);
}

} // namespace
