#pragma once
#include "core/YaSingleMono.h"

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Creates the furniture objects of the home, one per clickable slot of the registry, once the
// registry is built. The last instance created is the instance.
class CreateHomeScene : public YaSingleMono<CreateHomeScene> {
public:
    // Template path of a furniture object (a sprite with SkinItemData).
    std::string furnitureTemplate = "Home/Furniture";
    // Furniture object name to object; owns nothing.
    std::map<std::string, engine::Handle<engine::Node>> homeObjectDic;
    bool loadFinished = false;
    // Orthographic size above which the zoom floor is raised (tall screens).
    static constexpr float kTallScreenCameraSize = 12.8f;

    // The first object, in creation order, whose name contains the furniture being replaced; null
    // while nothing is selected for replacement.
    engine::Node* GetTargetObject() const;
    // The first object, in creation order, whose name contains name; null (logged) when none.
    engine::Node* GetTargetObject(const std::string& name) const;
    // Re-shades every furniture object.
    void RefreshSkinItem();
    // Whether the house shows the look of that name now: a piece's default name while it wears its
    // default look, a look's name while the piece wears it. Names the house does not know count as
    // shown, so spots and pieces outside the house can be visited; true without a house.
    static bool ShowsLook(const std::string& name);

protected:
    // Fills the scene tools' relay for the rooms below and hears their refresh key.
    void awake() override;
    void start() override;

private:
    engine::Routine CreateHome();
    std::vector<engine::Handle<engine::Node>> creationOrder_;
};
