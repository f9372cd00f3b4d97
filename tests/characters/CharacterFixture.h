/*
 * Builds the small world in which character tests run and gives them short ways to load actions,
 * spawn a character, pass time and read what happened. Setup comes first and leaves the action
 * table empty; a test then loads a document, usually through actions(), and spawns its character.
 * Log lines are collected throughout, so tests can check messages as well as state. Events, the
 * dialogue manager and the panel stack are shared beyond one test, which is why they are cleared
 * or set anew here.
 */
#pragma once
#include "support/EngineTest.h"

#include "characters/ActionDataMgr.h"
#include "characters/AgentScript.h"
#include "characters/DialogueDataMgr.h"
#include "characters/DialogueMgr.h"
#include "characters/MesCallBack.h"
#include "characters/RoleAction.h"
#include "characters/RoleAnimController.h"
#include "characters/RoleDialogueWindow.h"
#include "core/BasePanel.h"
#include "core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/settings/Settings.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/CharacterScene.h"

#include <memory>
#include <string>
#include <vector>

namespace charactertest {

// The menu's place on the panel stack: counts its entries.
class CountingPanel : public BasePanel {
public:
    // Static, so a test can read the count without a pointer to the panel; countingMenu() sets it
    // back to zero.
    static inline int entered = 0;
    void OnEnter() override { ++entered; }
};

// A character of the real template (the packaged skeleton) on a walkable strip x -5..5, y -1..1 at
// the world origin, with its action data and dialogue table, under a main camera at 100 pixels a
// unit on a 720 x 1280 screen.
class CharacterTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::setSize(720, 1280);
        // The event is static and would keep handlers left by an earlier test, so it is emptied
        // both before and after each one.
        MesCallBack::ShowDialogueUIEvent.clear();
        // The sink captures this fixture, so it must be removed in TearDown, before the fixture is
        // destroyed.
        sink_ = engine::Log::addSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        // The character's template has to be registered before spawn() can instantiate it by path.
        CharacterScene::registerWith(engine());

        engine::Node* cam = engine::Node::create("Main Camera");
        cam->setPosition({0, 0, -10});
        auto* camera = cam->addComponent<engine::Camera>();
        camera->isMain = true;
        // Half the screen height in world units: 1280 / 2 / 100 = 6.4.
        camera->orthographicSize = 6.4f;

        auto* surface = engine::Node::create("NavMesh")->addComponent<engine::NavMeshSurface>();
        surface->mesh =
            std::make_shared<engine::NavMesh>(engine::NavMesh::build({{{-5, -1}, {5, -1}, {5, 1}, {-5, 1}}}));

        auto* dialogues = engine::Node::create("DialogueDataMgr")->addComponent<DialogueDataMgr>();
        EXPECT_TRUE(dialogues->initialData(R"([
            {"id": "spot", "unlockText": "spot text"},
            {"id": "piece", "unlockText": "piece unlocked", "lockText": "piece locked", "completeTaskText": "piece done"},
            {"id": "tap", "unlockText": "tapped"}])"));
        // The manager is a singleton that outlives the test, so it is pointed at this test's own
        // dialogue table.
        DialogueMgr::Instance().dataMgr = dialogues;
        dialogues->node().setName("DialogueDataMgr");

        data = engine::Node::create("ActionDataMgr")->addComponent<ActionDataMgr>();
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        MesCallBack::ShowDialogueUIEvent.clear();
        EngineTest::TearDown();
    }

    // Positions are default-view pixels: (450, 800) is the world origin, 100 pixels a unit.
    static std::string spot(float worldX, const char* anim = "kaixin") {
        // The world x is turned back into document pixels: 3 becomes 450 + 3 * 100 = 750, and 800
        // puts the spot at y = 0, the middle of the strip.
        return R"({"id": 0, "name": "spot", "pos": ")" + std::to_string(450 + worldX * 100) + R"(,800",
                   "animName": ")" +
               anim + R"(", "dialogueKey": "spot", "room": 1, "type": 1})";
    }
    static std::string piece(float worldX) {
        return R"({"id": 0, "name": "1piece", "pos": ")" + std::to_string(450 + worldX * 100) + R"(,800",
                   "lock_animName": "kunhuo", "unlock_animName": "kaixin", "completed_animName": "huanhu",
                   "dialogueKey": "piece", "room": 1, "type": 2})";
    }
    // Both random pools hold a single name, so a random animation is "dianji1" and a random
    // dialogue is "tap", which keeps tests predictable. It returns void because ASSERT_TRUE needs
    // that, and a failure there ends only this helper, not the calling test.
    void actions(const std::string& spots, const std::string& furniture = {}) {
        ASSERT_TRUE(data->ParsingContent(
            R"({"Pos": [)" + spots + R"(], "Furniture": [)" + furniture +
            R"(], "RandomDialog": {"randomAnim": "dianji1", "randomDialogID": "tap"}})"));
    }
    RoleAction* spawn(engine::Vec3 at = {}) {
        engine::Node* n = engine().instantiate(CharacterScene::role1Path, nullptr);
        // The character is placed before Init, so it begins its work at the requested spot and not
        // at the template's.
        n->setLocalPosition(at);
        auto* role = n->getComponent<RoleAction>();
        role->Init(1);
        return role;
    }
    engine::NavMeshAgent* agentOf(RoleAction* role) {
        return role->node().getComponent<engine::NavMeshAgent>();
    }
    static std::string playing(RoleAction* role) {
        return role->animController->mySkg->currentAnimationName();
    }
    // Steps frames until pred holds; false when it did not within seconds of game time.
    bool runUntil(const std::function<bool()>& pred, double seconds) {
        // Counts 60 frames to the second, so 8 seconds allow at most 480 calls. The condition is
        // tested before each frame, so one that already holds costs no time, and once more after
        // the last, so it should have no side effects.
        for (int i = 0; i < int(seconds * 60) && !pred(); ++i)
            frames();
        return pred();
    }
    // A stand-in main menu on a fresh panel stack, counting its entries.
    void countingMenu() {
        // The old panel stack goes first, so entries made by earlier panels cannot reach the new
        // count.
        UIManager::resetForTests();
        CountingPanel::entered = 0;
        engine().registerTemplate("UIPanel/MainMenuPanel", [](engine::Node* parent) {
            engine::Node* n = engine::Node::createUi("MainMenuPanel", parent);
            n->addComponent<CountingPanel>();
            return n;
        });
    }
    RoleDialogueWindow* bubble() { return DialogueMgr::Instance().RoleDialogueUI.get(); }
    std::string bubbleText() {
        RoleDialogueWindow* b = bubble();
        // A hidden bubble may still hold its last text, so only an active one counts; an absent
        // bubble also reads as empty.
        return b && b->node().activeInHierarchy() ? b->content : std::string();
    }
    bool logged(const std::string& text) const {
        // Looks for the text anywhere within a line, over all lines since setup or since the test
        // last cleared them.
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    ActionDataMgr* data = nullptr;
    std::vector<std::string> lines;

private:
    // The handle from addSink, kept because removal needs it.
    int sink_ = 0;
};

} // namespace charactertest
