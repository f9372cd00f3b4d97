/*
 * Plays the first-launch tutorial from JSON steps and checks how character, camera, story window
 * and menu hand over to each other. The fixture builds the cameras, registry and menu; a test then
 * calls steps() to load its script and create the character, and StartTutor to run it. Each step
 * moves the character and camera, plays an animation and shows a story, and closing that story
 * leads on to the linked step or to the menu.
 */
#include "characters/CharacterFixture.h"

#include "characters/BaseTools.h"
#include "characters/DialogueWindow.h"
#include "characters/RoleMgr.h"
#include "core/BasePanel.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "tutorial/TutorEnterGame.h"

using namespace engine;
using namespace charactertest;

namespace {

// The tutorial over a character registry with character 1 at the world origin, the home's two
// cameras (the tutorial camera switched off) and a stand-in menu.
class TutorEnterGameTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        countingMenu();
        // The steps name "story" as their dialogueKey, so its text has to be loaded before a
        // tutorial runs. The bar splits it into two parts.
        ASSERT_TRUE(DialogueMgr::Instance().dataMgr->initialData(
            R"([{"id": "story", "dialogueContent": "One|Two"}])"));

        Node* toolsNode = Node::create("BaseTools");
        tools = toolsNode->addComponent<BaseTools>();
        tools->MainSceneCamera = Camera::main();
        Node* tutorNode = Node::create("TutorCamera");
        tutorCam = tutorNode->addComponent<Camera>();
        tools->TutorCamera = tutorCam;
        tutorNode->setActive(false);

        Node* registry = Node::create("RoleMgr");
        // The node stays off while RoleMgr is added and filled, so trans and roleInfos are in
        // place by the time it is activated.
        registry->setActive(false);
        roles = registry->addComponent<RoleMgr>();
        roles->trans = Node::create("Roles", registry);
        roles->roleInfos = {{1, CharacterScene::role1Path}};
        registry->setActive(true);
        tutor = Node::create("TutorEnterGame")->addComponent<TutorEnterGame>();
        menu = Node::create("menu");
        frames();
    }
    // Action data with these tutorial steps, and the character made as the registry makes it.
    void steps(const std::string& list) {
        actions(spot(3), "");
        // Must come before CreateDefaultRole: creating the character already applies the first
        // step's camera zoom, which the first test checks before StartTutor.
        ASSERT_TRUE(data->ParsingContent(R"({"FirstEnterGame": [)" + list + "]}"));
        roles->roleInfoDic = {{1, {1, CharacterScene::role1Path}}};
        roles->CreateDefaultRole();
        ASSERT_NE(roles->role(1), nullptr);
    }
    // Builds one step as JSON. Positions are "x,y" strings in the data's own units, where 100 make
    // one world unit, and next is the id of the step to follow, not an index.
    static std::string step(int id, const char* roleFrom, const char* roleTo, const char* camFrom,
                            const char* camTo, int next, const char* zoom = "5") {
        return R"({"id": )" + std::to_string(id) + R"(, "name": "s)" + std::to_string(id) +
               R"(", "roleFromPos": ")" + roleFrom + R"(", "roleToPos": ")" + roleTo +
               R"(", "cameraZoomValue": ")" + zoom + R"(", "cameraFromPos": ")" + camFrom +
               R"(", "cameraToPos": ")" + camTo +
               R"(", "dialogueKey": "story", "animName": "dianji1", "nextStep": )" + std::to_string(next) +
               "}";
    }
    // Looked up afresh on each call, since the window is gone once the tutorial ends and a stored
    // pointer would dangle.
    DialogueWindow* window() { return DialogueMgr::Instance().dialogueUI.get(); }
    // Waits for the story window and reads it to its end.
    bool readStory() {
        // An active window may not have its lines yet, so dialogueArr is awaited too. On a timeout
        // the helper returns false before window() is dereferenced.
        if (!runUntil(
                [&] { return window() && window()->node().activeSelf() && !window()->dialogueArr.empty(); },
                6))
            return false;
        runFor(1.2);
        window()->showDialogue();
        frames();
        window()->showDialogue();
        // Closing may either destroy the window or just deactivate it; the null test has to come
        // first.
        return runUntil([&] { return !window() || !window()->node().activeSelf(); }, 3);
    }

    BaseTools* tools = nullptr;
    Camera* tutorCam = nullptr;
    RoleMgr* roles = nullptr;
    TutorEnterGame* tutor = nullptr;
    Node* menu = nullptr;
};

TEST_F(TutorEnterGameTest, StepsPlayInTheOrderOfTheirLinksThenTheMenuOpens) {
    // Step 0 stands and plays; step 1 walks right and glides the camera; its link points nowhere.
    steps(step(0, "450,800", "450,800", "450,800", "450,800", 1, "6") + "," +
          step(1, "450,800", "650,800", "450,800", "650,900", 9, "4"));
    RoleAction* mira = roles->role(1);
    EXPECT_FLOAT_EQ(tutorCam->orthographicSize, 6) << "the first shot, set when the character is made";
    tutor->StartTutor(menu);
    EXPECT_EQ(Settings::current().get(SettingKeys::TutorEnterGame), 1);
    EXPECT_FALSE(Settings::current().hasPendingWrites()) << "stored at once";
    EXPECT_TRUE(tutorCam->node().activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(mira->actionState, ActionState::FirstEnterGame);
    EXPECT_EQ(playing(mira), "dianji1") << "equal positions go straight to the animation";
    EXPECT_FALSE(tutor->isNeedMove) << "equal camera positions do not glide";
    EXPECT_FALSE(tutor->isNeedZoom) << "no zoom on the first step";
    ASSERT_TRUE(readStory());

    // Reading the story to its end has already started step 1, with no further call from the test.
    EXPECT_TRUE(tutor->isNeedZoom);
    EXPECT_TRUE(tutor->isNeedMove);
    EXPECT_EQ(playing(mira), "zou") << "step 1 walks";
    EXPECT_FLOAT_EQ(mira->agent->velocitySpeed, 1);
    runFor(1);
    // An exponential approach at rate 1: about e^-1 of the way is left after a second.
    const float left = (tutorCam->node().position() - Vec3{2, 1, -0.5f}).length() / Vec3{2, 1, 0}.length();
    // The glide from "450,800" to "650,900" is (2, 1) world units, about 2.24 long. After one
    // second e^-1, or 0.37 of it, should remain, about 0.82 units; the tolerance allows for frame
    // steps.
    EXPECT_NEAR(left, 0.37f, 0.03f);
    ASSERT_TRUE(runUntil([&] { return playing(mira) == "dianji1"; }, 3)) << "the walk ends in the animation";
    ASSERT_TRUE(readStory());
    EXPECT_FALSE(tutor->isStartTutor);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(tutorCam->node().activeSelf());
    EXPECT_EQ(CountingPanel::entered, 1) << "a link to no step ends the tutorial with the menu";
    EXPECT_EQ(mira->actionState, ActionState::Idle);
    EXPECT_EQ(window(), nullptr) << "the story window is gone";
}

TEST_F(TutorEnterGameTest, WithoutAFirstStepTheTutorialEndsAtOnceWithTheFlagStored) {
    // The script holds a step, but its id is 3. The tutorial begins at id 0, so it finds nothing
    // to play and goes straight to the menu.
    steps(step(3, "450,800", "450,800", "450,800", "450,800", -1));
    tutor->StartTutor(menu);
    EXPECT_EQ(Settings::current().get(SettingKeys::TutorEnterGame), 1);
    EXPECT_FALSE(tutor->isStartTutor);
    EXPECT_EQ(CountingPanel::entered, 1);
    EXPECT_TRUE(menu->activeSelf());
}

} // namespace
