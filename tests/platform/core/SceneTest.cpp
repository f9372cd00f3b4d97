/*
 * Checks loading, unloading and reloading scenes by name, and building nodes from templates by
 * path. SetUp registers two scenes whose callbacks fill the root they are given; home also marks
 * one node to survive loads. Handles follow nodes that a load or unload may destroy, since a plain
 * pointer could not tell that its node is gone.
 */
#include "support/EngineTest.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

using namespace engine;

namespace {

class SceneTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Runs again on each load of home, so a reload builds a new Canvas.
        engine().registerScene("home", [](Scene& s) {
            Node* keeper = Node::create("Keeper", &s.root());
            Engine::current().keepAcrossLoads(*keeper);
            Node::create("Canvas", &s.root());
        });
        engine().registerScene("gameScene", [](Scene& s) { Node::create("GameController", &s.root()); });
    }
};

TEST_F(SceneTest, AdditiveLoadAndUnloadByName) {
    engine().loadScene("home");
    Node* canvas = engine().findNode("Canvas");
    ASSERT_NE(canvas, nullptr);
    Scene* game = engine().loadAdditive("gameScene");
    ASSERT_NE(game, nullptr);
    Handle<Node> controller(engine().findNode("GameController"));
    EXPECT_TRUE(controller);
    EXPECT_EQ(&engine().activeScene(), engine().scene("home")) << "an additive load keeps the active scene";
    EXPECT_TRUE(engine().unloadScene("gameScene"));
    // The nodes of the unloaded scene are gone after this frame, so the handle is read only then.
    frames(1);
    EXPECT_FALSE(controller);
    EXPECT_EQ(engine().scene("gameScene"), nullptr);
    EXPECT_EQ(engine().findNode("Canvas"), canvas);
    // The scene is no longer loaded, and a second unload reports that with false.
    EXPECT_FALSE(engine().unloadScene("gameScene"));
}

TEST_F(SceneTest, SurvivorsOutliveASingleLoad) {
    engine().loadScene("home");
    Handle<Node> keeper(engine().findNode("Keeper"));
    Handle<Node> canvas(engine().findNode("Canvas"));
    engine().loadScene("home"); // reload: the old canvas goes, the keeper stays
    EXPECT_TRUE(keeper);
    // No frame is stepped here: a single load has removed the old nodes by the time it returns.
    EXPECT_FALSE(canvas);
    EXPECT_NE(engine().findNode("Canvas"), nullptr);
    // The kept node now belongs to the persistent scene, which later loads do not replace.
    EXPECT_EQ(keeper->scene(), &engine().persistentScene());
}

TEST_F(SceneTest, TemplatesAreInstantiatedByPath) {
    engine().registerTemplate("UIPanel/TaskPanel",
                              [](Node* parent) { return Node::createUi("TaskPanel", parent); });
    Node* parent = Node::create("Canvas");
    Node* made = engine().instantiate("UIPanel/TaskPanel", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent);
    // An unregistered path gives null and builds nothing, so callers have to check the result.
    EXPECT_EQ(engine().instantiate("UIPanel/Missing", parent), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_EQ(engine().loadAdditive("nowhere"), nullptr);
}

} // namespace
