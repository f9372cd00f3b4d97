#pragma once
#include "characters/SkinsItem.h"

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/SpriteRenderer.h"

#include <memory>
#include <string>

namespace engine {
class PanController;
class Sprite;
} // namespace engine

// One furniture object of the home: which look it shows, where and in which draw order, the shade of
// a locked floor, and its touches (a bounce on a click, the long-press event after pressDurationTime).
class SkinItemData : public engine::Component, public engine::PointerHandler {
public:
    // Sprite colour of a piece whose floor is still locked.
    static constexpr engine::Color kLockedTint = engine::Color::rgba8(92, 92, 92, 255);
    // The look stored for the slot of this default piece (the default itself on a fresh install).
    static std::string StoredLook(const std::string& defaultItemName);

    std::string defaultItemName;
    std::string currentItemName;
    int itemLayerID = 0;
    engine::Vec3 itemPos;
    bool isUnlock = false; // shows a look other than its default
    SkinsItem skinItem;    // the record in use since InitData
    float initPos = 0;     // rest height (local y) that the bounce returns to
    engine::SpriteRenderer::Material defaultMat = engine::SpriteRenderer::Material::Default;
    engine::SpriteRenderer::Material windEffectMat = engine::SpriteRenderer::Material::WindSway;
    engine::Vec3 defaultPos, changePos; // the pan controller's target at pointer down and up
    float pressDurationTime = 0.65f;    // seconds
    bool onceByPress = false;           // the long press fires at most once in the object's life
    engine::Event<> onPress;            // the long press
    bool isDown = false, isPress = false;
    float downTime = 0; // seconds held

    // Set-up from the slot's own registry record: look, placement, draw order, collider, shade.
    void InitData(const SkinsItem& record);
    // Shows sprite (when the object shows one already), stores it as the object's look and moves the
    // object to the look's record.
    void SetFurniture(const std::shared_ptr<engine::Sprite>& sprite);
    // Shows sprite without storing it (the blank look behind the smoke); false when nothing is shown.
    bool ShowFurniture(const std::shared_ptr<engine::Sprite>& sprite);
    // Stores look as the object's look without showing it or flushing (a task's hand-back does both).
    void StoreLook(const std::string& look);
    // Re-reads the look and re-shades after a floor unlock.
    void RefreshData();

    void OnPointDown();
    void OnPointUp();
    void OnPointClick();
    void OnLongPress();

    engine::SpriteRenderer* spriteRenderer() const;

protected:
    void update() override;
    void onPointerDown(const engine::PointerEvent&) override { OnPointDown(); }
    void onPointerUp(const engine::PointerEvent&) override { OnPointUp(); }
    void onPointerClick(const engine::PointerEvent&) override { OnPointClick(); }

private:
    void shadeFloor(bool floor3Exceptions);
    void attachSorter(int base);
    static engine::PanController* panController();
    static engine::Routine clearPanningNextFrame(engine::Handle<engine::PanController> pan);
};
