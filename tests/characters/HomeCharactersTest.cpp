/*
 * Opens the home with its characters and checks where character 1 is placed, what it can reach on
 * the walkable area, who receives a tap and how it waits before the tutorial. The tests go through
 * openWithCharacters, which starts the manager, opens the home and then reads the RoleMgr
 * singleton. The TutorEnterGame setting must be written before that call, as it decides whether
 * the character starts at its default point or at the first tutorial step.
 */
#include "home/HouseFixture.h"

#include "characters/ActionDataMgr.h"
#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "characters/RoleAction.h"
#include "characters/RoleMgr.h"
#include "core/SettingKeys.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "scenes/CharacterScene.h"
#include "tutorial/TutorEnterGame.h"

using namespace engine;
using namespace housetest;

namespace {

class HomeCharactersTest : public HouseTest {
protected:
    RoleMgr* openWithCharacters() {
        startManager();
        openHome();
        frames(2);
        RoleMgr* roles = RoleMgr::Instance();
        EXPECT_TRUE(roles && roles->isInit);
        return roles;
    }
};

TEST_F(HomeCharactersTest, CharacterOneStandsOnTheFloorAndReachesEveryRoomOnTheWalkableArea) {
    // Marks the tutorial as done, so the character starts at defaultRoleViewPoint.
    Settings::current().set(SettingKeys::TutorEnterGame, 1);
    RoleMgr* roles = openWithCharacters();
    RoleAction* mira = roles->role(1);
    ASSERT_NE(mira, nullptr);
    EXPECT_EQ(roles->role(2), nullptr) << "only character 1 is made at start";
    auto* surface = roles->navmeshObj->getComponent<NavMeshSurface>();
    ASSERT_TRUE(surface && surface->mesh && !surface->mesh->empty());
    const Vec2 start = mira->node().position().xy();
    EXPECT_TRUE(surface->mesh->isOnMesh(surface->toMesh(start), 0.05f)) << "placed on the floor";
    EXPECT_EQ(mira->node().position(), BaseTools::StartViewToWorld(CharacterScene::defaultRoleViewPoint.x,
                                                                   CharacterScene::defaultRoleViewPoint.y));

    // Every spot and piece the characters are sent to is reached along the floors and both stairs.
    const ActionDataMgr* data = ActionDataMgr::Instance();
    ASSERT_TRUE(data && data->isInitCompleted);
    std::vector<std::pair<std::string, Vec3>> targets;
    for (const auto& [id, spot] : data->posDic)
        targets.emplace_back(spot.name, spot.pos);
    for (const auto& [name, piece] : data->furnitureDic)
        targets.emplace_back(name, piece.pos);
    // Guards the loop below, which would pass without testing anything if the tables were empty.
    ASSERT_GT(targets.size(), 100u);
    for (const auto& [name, target] : targets) {
        // Two things are checked for each target: the path is complete, and its last point, turned
        // back from mesh to world units, lies within 0.5 of the target. The second catches a
        // target whose nearest floor is too far away.
        const NavMesh::Path path =
            surface->mesh->findPath(surface->toMesh(start), surface->toMesh(target.xy()));
        EXPECT_TRUE(path.complete) << name;
        ASSERT_FALSE(path.points.empty());
        EXPECT_LT((surface->toWorld(path.points.back()) - target.xy()).length(), 0.5f)
            << name << " is off the floor";
    }
    // The floors name their draw-order zones; the upper stairs count as floor 1 so a climber stays in
    // front of the stairs picture.
    auto zoneAt = [](Vec2 p) {
        // Searches a small box on the ground layer only, so colliders on other layers cannot
        // answer. An empty name means there is no floor zone at that point.
        Collider* c = Physics::overlapBox(p, {0.2f, 0.2f}, 0, LayerMask::getMask({"ground"}));
        return c ? c->node().name() : std::string();
    };
    EXPECT_EQ(zoneAt(start), "1loudiban1");
    EXPECT_EQ(zoneAt(data->posDic.at(3).pos.xy()), "2loudiban1");
    EXPECT_EQ(zoneAt(data->posDic.at(5).pos.xy()), "3loudiban1");
    EXPECT_EQ(zoneAt({-4.5f, 3.0f}), "louti_top_zone1");
    EXPECT_EQ(zoneAt({4.5f, -6.0f}), "1louti");
}

TEST_F(HomeCharactersTest, ATapOnTheCharacterReachesItAndNotTheFurnitureBehind) {
    Settings::current().set(SettingKeys::TutorEnterGame, 1);
    RoleMgr* roles = openWithCharacters();
    RoleAction* mira = roles->role(1);
    ASSERT_NE(mira, nullptr);
    // In front of the sofa.
    mira->node().setPosition(BaseTools::StartViewToWorld(110, -262));
    frames();
    // Pointer input is in screen pixels, so a world point 0.5 above the character's position is
    // converted through the main camera. The frame before lets the new position take effect, and
    // press and release get a frame each.
    const Vec3 body = BaseTools::Instance()->MainSceneCamera->worldToScreenPoint(mira->node().position() +
                                                                                 Vec3{0, 0.5f, 0});
    Input::pointerDown(0, body.xy());
    frames();
    Input::pointerUp(0, body.xy());
    frames();
    EXPECT_EQ(mira->actionState, ActionState::DoAction);
    EXPECT_FALSE(object("1loushafa0")->getComponent<SkinItemData>()->isDown);
}

TEST_F(HomeCharactersTest, BeforeTheTutorialCharacterOneWaitsAtTheFirstStepUnderTheTutorialCamera) {
    RoleMgr* roles = openWithCharacters();
    RoleAction* mira = roles->role(1);
    ASSERT_NE(mira, nullptr);
    // This test writes no setting, so the tutorial counts as not done, and the first step's record
    // supplies the character's place as well as the camera's position and zoom.
    const FirstEnterGameInfo* first = ActionDataMgr::Instance()->GetFirstEnterGameByIdx(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mira->node().position().xy(), first->roleFromPos.xy());
    EXPECT_EQ(mira->actionState, ActionState::None);
    const Camera* tutor = BaseTools::Instance()->TutorCamera.get();
    EXPECT_EQ(tutor->node().position(), (Vec3{first->cameraFromPos.x, first->cameraFromPos.y, -0.5f}));
    EXPECT_FLOAT_EQ(tutor->orthographicSize, first->cameraZoomValue);
    EXPECT_FALSE(TutorEnterGame::IsCompletedEnterGameTutor());
}

} // namespace
