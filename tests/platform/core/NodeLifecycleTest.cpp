/*
 * Pins down when components get their callbacks and how nodes are placed, found and destroyed.
 * Probe appends tagged callback names to one shared list, which SetUp clears, and counts its
 * updates. The tests change nodes and then step the engine with frames or runFor. Awake and enable
 * happen within the call that causes them, while start and an ordinary destroy wait for a frame,
 * so it matters on which side of a step a check stands.
 */
#include "support/EngineTest.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// One list for every Probe, in the order the callbacks happen. It outlives a single test.
std::vector<std::string> calls;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    // Updates are counted and not logged, so calls.back() still names the last change of state
    // after many frames.
    int updates = 0, fixedUpdates = 0;

protected:
    void awake() override { calls.push_back(tag_ + ".awake"); }
    void onEnable() override { calls.push_back(tag_ + ".enable"); }
    void start() override { calls.push_back(tag_ + ".start"); }
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixedUpdates; }
    void onDisable() override { calls.push_back(tag_ + ".disable"); }
    void onDestroy() override { calls.push_back(tag_ + ".destroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, OrderOfCallbacksOverALife) {
    Node* n = Node::create("n");
    auto* p = n->addComponent<Probe>("p");
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.enable"}));
    EXPECT_EQ(p->updates, 0);
    // The first frame calls start and then already the first update, so one step gives both.
    frames(1);
    EXPECT_EQ(calls.back(), "p.start");
    EXPECT_EQ(p->updates, 1);
    n->setActive(false);
    EXPECT_EQ(calls.back(), "p.disable");
    frames(3);
    EXPECT_EQ(p->updates, 1) << "inactive nodes are not updated";
    n->setActive(true);
    EXPECT_EQ(calls.back(), "p.enable");
    calls.clear();
    n->destroy();
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    frames(1);
    // Destroying an active node disables its component first, so code that undoes onEnable in
    // onDisable also runs at the end of a life.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.disable", "p.destroy"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilActivated) {
    Node* parent = Node::create("parent");
    parent->setActive(false);
    Node* child = Node::create("child", parent);
    child->addComponent<Probe>("c");
    EXPECT_TRUE(calls.empty());
    // The child itself was never switched off: an inactive parent is enough to hold back its
    // callbacks.
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.awake", "c.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotEnableOrStart) {
    Node* n = Node::create("n");
    n->setActive(false);
    auto* p = n->addComponent<Probe>("p");
    // Switched off while the node is still inactive, so that activation finds a component that may
    // awake but not enable.
    p->setEnabled(false);
    n->setActive(true);
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake"}));
    p->setEnabled(true);
    frames(1);
    // Awake is not repeated when the component is enabled later.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.enable", "p.start"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsPerFiftiethOfASecond) {
    Node* n = Node::create("n");
    auto* p = n->addComponent<Probe>("p");
    // One second is 60 frames of 1/60 s but 50 fixed steps of 0.02 s, so some frames have no fixed
    // step.
    runFor(1.0);
    EXPECT_EQ(p->fixedUpdates, 50);
    EXPECT_EQ(p->updates, 60);
}

TEST_F(LifecycleTest, HandlesReadNullOnceTheObjectIsGone) {
    Node* parent = Node::create("parent");
    Node* child = Node::create("child", parent);
    auto* p = child->addComponent<Probe>("p");
    // Only the parent is destroyed below. The other two handles show that its child and the
    // child's component go with it.
    Handle<Node> hp(parent), hc(child);
    Handle<Probe> hprobe(p);
    parent->destroy();
    EXPECT_TRUE(hc) << "still there until the end of the frame";
    frames(1);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hprobe);
    EXPECT_EQ(hprobe.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheNode) {
    Node* n = Node::create("n");
    auto* p = n->addComponent<Probe>("p");
    Handle<Probe> h(p);
    p->destroy();
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(n->getComponent<Probe>(), nullptr);
    EXPECT_EQ(calls.back(), "p.destroy");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        Node* spawned = nullptr;
        void update() override {
            if (!spawned) {
                // Made in the middle of a frame's updates: awake and enable run at once, but start
                // and the first update wait for the next frame. The check on spawned keeps this to
                // one node.
                spawned = Node::create("spawned");
                spawned->addComponent<Probe>("s");
            }
        }
    };
    Node* n = Node::create("n");
    auto* s = n->addComponent<Spawner>();
    frames(1);
    ASSERT_NE(s->spawned, nullptr);
    auto* probe = s->spawned->getComponent<Probe>();
    EXPECT_EQ(probe->updates, 0);
    frames(1);
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"s.awake", "s.enable", "s.start"}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
    Node* a = Node::create("a");
    a->setLocalPosition({10, 0, 0});
    a->setLocalScale({2, 2, 1});
    a->setLocalEulerAngles({0, 0, 90});
    Node* b = Node::create("b");
    b->setLocalPosition({3, 4, 0});
    // With true, the local values are worked out anew from the world ones. The offset from a is
    // (-7, 4); turned back by 90 degrees it is (4, 7), and divided by the scale 2 it is (2, 3.5).
    // The local scale becomes 0.5, so the world scale stays 1.
    b->setParent(a, true);
    EXPECT_NEAR(b->position().x, 3, 1e-4);
    EXPECT_NEAR(b->position().y, 4, 1e-4);
    EXPECT_NEAR(b->lossyScale().x, 1, 1e-5);
    // With false, the local values stay and the world placement changes, here to about (2, 3.5).
    b->setParent(nullptr, false);
    EXPECT_NEAR(b->position().x, b->localPosition().x, 1e-5);
}

TEST_F(LifecycleTest, RectLayoutFollowsAnchorsAndPivot) {
    Node* root = Node::createUi("root", nullptr, {1000, 500});
    Node* child = Node::createUi("child", root, {100, 50});
    child->setAnchors({1, 1}, {1, 1}); // top right corner
    child->setPivot({1, 1});
    child->setAnchoredPosition({-10, -20});
    // Local positions count from the middle of the root, whose top right corner is at (500, 250).
    // The offset (-10, -20) from there gives (490, 230), the place of the child's pivot, its own
    // top right corner.
    EXPECT_EQ(child->localPosition().xy(), Vec2(490, 230));
    Node* stretch = Node::createUi("stretch", root);
    stretch->stretchToParent();
    // With stretched anchors the size is the parent's plus this delta: 1000 - 100 = 900 wide and
    // 500 + 0 high.
    stretch->setSizeDelta({-100, 0});
    EXPECT_EQ(stretch->size(), Vec2(900, 500));
    // Setting the local position works the anchored one out backwards: the middle of the root lies
    // 500 left of and 250 below the corner anchor.
    child->setLocalPosition({0, 0, 0});
    EXPECT_EQ(child->anchoredPosition(), Vec2(-500, -250));
}

TEST_F(LifecycleTest, FindByPathAndByName) {
    Node* canvas = Node::create("Canvas");
    Node* panel = Node::create("Panel", canvas);
    Node* button = Node::create("Button", panel);
    EXPECT_EQ(engine().findNode("Canvas/Panel/Button"), button);
    EXPECT_EQ(engine().findNode("Button"), button);
    panel->setActive(false);
    EXPECT_EQ(engine().findNode("Button"), nullptr) << "search by name finds active nodes only";
    // A full path still reaches a node below an inactive parent, unlike the bare name.
    EXPECT_EQ(engine().findNode("Canvas/Panel/Button"), button);
    EXPECT_EQ(button->path(), "Canvas/Panel/Button");
}

} // namespace
