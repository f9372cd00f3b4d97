#pragma once
#include "characters/ActionState.h"
#include "characters/RoleInfo.h"
#include "core/YaSingleMono.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class NavMesh;
class Node;
} // namespace engine

class RoleAction;

// The registry of the home's characters: creates them from their templates and addresses them by id.
// Every by-id operation does nothing for an id without a character. The last instance created is the
// instance.
class RoleMgr : public YaSingleMono<RoleMgr> {
public:
    std::map<int32_t, engine::Handle<RoleAction>> roleDic;
    std::vector<RoleInfo> roleInfos; // as configured on the scene
    std::map<int32_t, RoleInfo> roleInfoDic;
    engine::Handle<engine::Node> trans;      // parent of the created characters (the world frame)
    engine::Handle<engine::Node> navmeshObj; // carries the walkable area
    bool isInit = false;
    // Where the walkable area's origin sits and where character 1 stands when there is no tutorial to
    // play: points of the home camera's default view (pixels, origin bottom left).
    engine::Vec2 navmeshScreenPos{385.5f, 913.5f};
    engine::Vec2 defaultRoleScreenPos{790, 785};
    // Packaged walkable polygons of the house, built into the mesh when the registry starts.
    std::string navPolygonsPath = "Config/navPolygons";

    void Init();
    void CreateDefaultRole();
    // type 1: pos is a world point; type 0: a point of the default view.
    void CreateRoleById(int32_t _roleID, engine::Vec3 pos, int type);
    void SetPosByID(int32_t _roleID, engine::Vec3 pos);
    void SetPosByID(int32_t _roleID, const std::string& _furnitureName);
    void SetDialogueByRoleID(int32_t _roleID, const std::string& _name);
    void SetDialogueHideWhenPlayGame();
    void ResetRoleStateWhenCompletedGame();
    void ResetRoleStateByRoleID(int32_t _roleID);
    void SetRoleStateByRoleID(int32_t _roleID, ActionState type);
    void SetRoleGoToTargetByRoleID(int32_t _roleID, engine::Vec3 toPos, std::function<void()> _action);
    void SetRoleDoAnimByRoleID(int32_t _roleID, const std::string& animName, bool isLoop,
                               std::function<void()> _action);
    void SetRoleNavmeshStateByRoleID(int32_t _roleID, bool _state);

    RoleAction* role(int32_t _roleID) const;

protected:
    // Init, once the home's tools, layout and furniture are up.
    void start() override;

private:
    engine::Routine InitWhenHomeReady();
    static std::shared_ptr<const engine::NavMesh> houseMesh(const std::string& path);
};
