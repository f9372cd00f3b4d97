/*
 * Dresses one piece of furniture in the look stored for its slot and turns touches on it into a
 * bounce or the replacement panel. InitData comes first: it settles the record, picture, position,
 * collider, shade and draw order, and the later methods rely on the names it leaves. The stored
 * look is keyed by the default name, so a slot keeps its key whatever it shows. Pointer down and
 * up start and stop the hold timer that update advances, and the camera targets they note tell a
 * click from a drag.
 */
#include "home/SkinItemData.h"

#include "characters/BaseTools.h"
#include "characters/PositionRenderSorter.h"
#include "content/BaseStaticAnim.h"
#include "content/LanaguageManager.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/PanController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

bool has(const std::string& name, std::string_view text) {
    return name.find(text) != std::string::npos;
}

bool hasAny(const std::string& name, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts)
        if (has(name, t)) return true;
    return false;
}

// The floor zone's base of the depth sorter, with the adjustments that put floors, walls and
// structure behind what stands on them.
std::optional<int> zoneSorterBase(const std::string& name) {
    // Names are matched by substring and the first zone that fits wins, so the order of the three
    // tests matters. The deductions within a zone add up; "1loudiban1" takes just one and gets
    // 3000 - 200 = 2800.
    if (hasAny(name, {"1l", "po", "damenkou", "menpai"})) {
        int base = 3000;
        if (hasAny(name, {"louti", "lianzi", "chuang"})) base -= 50;
        if (hasAny(name, {"louditan", "bizh", "dian"})) base -= 100;
        if (hasAny(name, {"loudiban", "zhiwu"})) base -= 200;
        if (has(name, "loujiegou")) base -= 250;
        return base;
    }
    if (has(name, "2l")) {
        int base = 2000;
        if (hasAny(name, {"louditan", "bizh", "xiedian"})) base -= 200;
        if (hasAny(name, {"loudiban", "loujiegou"})) base -= 300;
        return base;
    }
    if (has(name, "3l")) {
        int base = 1000;
        // This plant also matches "zhiwu" below, so it ends at 1000 + 300 - 200 = 1100.
        if (has(name, "3louqianzhiwu1")) base += 300;
        if (hasAny(name, {"louditan", "bizh"})) base -= 100;
        if (hasAny(name, {"loudiban", "loujiegou", "zhiwu"})) base -= 200;
        return base;
    }
    return std::nullopt;
}

struct TreeSorter {
    std::vector<std::string_view> names;
    int base;
};

// The trees around the house sit outside the floor zones: each gets its own place in the depth order.
const std::vector<TreeSorter>& treeSorters() {
    static const std::vector<TreeSorter> table = {
        {{"dong_3tree1"}, 3180},
        {{"dong_4tree1"}, 3179},
        {{"dong_3tree2"}, 3178},
        {{"dong_4tree2"}, 3177},
        {{"dong_4tree3"}, 3176},
        {{"dong_3tree3"}, 3175},
        {{"dong_1tree1", "dong_1tree3"}, 1690},
        {{"dong_1tree6", "dong_1tree8", "dong_2tree6"}, 780},
    };
    return table;
}

} // namespace

std::string SkinItemData::StoredLook(const std::string& defaultItemName) {
    return Settings::current().get(SettingKeys::furniture(defaultItemName));
}

SpriteRenderer* SkinItemData::spriteRenderer() const {
    return node().getComponent<SpriteRenderer>();
}

PanController* SkinItemData::panController() {
    BaseTools* tools = BaseTools::Instance();
    Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
    return cam ? cam->node().getComponent<PanController>() : nullptr;
}

void SkinItemData::InitData(const SkinsItem& record) {
    // The record starts as the slot's own and is replaced only when the home layout knows the
    // stored look; an unknown look keeps the slot's own position and order.
    skinItem = record;
    defaultItemName = record.skinName;
    currentItemName = StoredLook(defaultItemName);

    HomeManager* home = HomeManager::Instance();
    if (const SkinsItem* look = home ? home->GetFurnitureByName(currentItemName) : nullptr) {
        // A copy, so that changing canClick leaves the home layout's record as it was.
        SkinsItem inUse = *look;
        inUse.canClick = record.canClick; // clickability belongs to the slot, not to the look
        skinItem = std::move(inUse);
    }

    const std::string picture = (home ? home->imagePath : std::string()) + currentItemName;
    // A missing picture (logged by the cache) leaves the placeholder.
    SetFurniture(SpriteCache::load(picture));

    itemPos = skinItem.localPostion;
    node().setLocalPosition(itemPos);
    itemLayerID = skinItem.orderLayer;
    SpriteRenderer* render = spriteRenderer();
    if (render) render->sortingOrder = itemLayerID;

    if (auto* collider = node().getComponent<PolygonCollider>())
        collider->refreshFromSpriteRenderer();
    else
        node().addComponent<PolygonCollider>();

    shadeFloor(true);
    // The piece counts as unlocked when the picture's name differs from the node's; with no
    // picture the flag keeps its value.
    if (render && render->sprite) isUnlock = node().name() != render->sprite->name();
    // Read only after the final position is set, because the bounce returns to this height.
    initPos = node().localPosition().y;

    const std::string& name = skinItem.skinName;
    if (auto base = zoneSorterBase(name)) attachSorter(*base);
    if (hasAny(name, {"loudiban", "louti"})) node().setLayer(LayerMask::nameToLayer("ground"));
    if (has(name, "tree") && render) render->material = windEffectMat;
    for (const TreeSorter& tree : treeSorters())
        for (std::string_view treeName : tree.names)
            if (has(name, treeName)) {
                // Leaves the inner loop only, so that one entry adds at most one sorter even if
                // several of its names match.
                attachSorter(tree.base);
                break;
            }
    // These last two groups come after the general tree rule because they take back the wind
    // material it has just set.
    if (hasAny(name, {"2tree1", "1tree4"})) {
        if (render) render->material = defaultMat;
        attachSorter(1000);
    }
    if (hasAny(name, {"3tree4", "4tree4"})) {
        if (render) render->material = defaultMat;
        attachSorter(99);
    }
}

void SkinItemData::attachSorter(int base) {
    node().addComponent<PositionRenderSorter>()->sortingOrderBase = base;
}

// Goes by the node's name, which a change of look leaves alone, and does nothing to pieces of
// neither upper floor.
void SkinItemData::shadeFloor(bool floor3Exceptions) {
    SpriteRenderer* render = spriteRenderer();
    if (!render) return;
    const std::string& name = node().name();
    if (has(name, "2lou")) render->color = BaseTools::GetRoom2State() ? Color::white() : kLockedTint;
    // The plants in front of and behind the top floor stand outside it.
    const bool outsidePlant = floor3Exceptions && hasAny(name, {"3louhouzhiwu", "3louqianzhiwu"});
    if (has(name, "3lou") && !outsidePlant)
        render->color = BaseTools::GetRoom3State() ? Color::white() : kLockedTint;
}

bool SkinItemData::ShowFurniture(const std::shared_ptr<Sprite>& sprite) {
    SpriteRenderer* render = spriteRenderer();
    // An object without a picture stays without one. SetFurniture relies on false here to store
    // nothing, and on true to mean that sprite is not null.
    if (!render || !render->sprite || !sprite) return false;
    render->sprite = sprite;
    if (auto* collider = node().getComponent<PolygonCollider>()) collider->refreshFromSpriteRenderer();
    return true;
}

void SkinItemData::StoreLook(const std::string& look) {
    if (!look.empty()) Settings::current().set(SettingKeys::furniture(defaultItemName), look);
}

void SkinItemData::SetFurniture(const std::shared_ptr<Sprite>& sprite) {
    if (!ShowFurniture(sprite)) return;
    // Stored before the record is looked up, so a look without a record is still kept and only the
    // move is left out.
    StoreLook(sprite->name());
    Settings::current().flush();

    HomeManager* home = HomeManager::Instance();
    const SkinsItem* record = home ? home->GetFurnitureByName(sprite->name()) : nullptr;
    if (!record) {
        Log::warning("SkinItemData", "Get Furniture By Name error ! \"" + sprite->name() +
                                         "\" has no record in the home layout; the piece stays where it is");
        return;
    }
    node().setLocalPosition(record->localPostion);
}

void SkinItemData::RefreshData() {
    if (SpriteRenderer* render = spriteRenderer(); render && render->sprite)
        isUnlock = node().name() != render->sprite->name();
    currentItemName = StoredLook(defaultItemName);
    shadeFloor(false);
}

void SkinItemData::update() {
    if (!isDown || (onceByPress && isPress)) return;
    downTime += Time::deltaTime();
    // The flag goes up after 0.1 s of holding, well before the long press at 0.65 s by default,
    // and OnPointUp takes it down.
    if (downTime > 0.1f && isUnlock && skinItem.canClick)
        if (BaseTools* tools = BaseTools::Instance()) tools->showUpgradeState = true;
    if (downTime > pressDurationTime) {
        isPress = true;
        downTime = 0; // a held finger fires again after another pressDurationTime
        onPress.raise();
    }
}

void SkinItemData::OnPointDown() {
    downTime = 0;
    isDown = true;
    if (PanController* pan = panController()) defaultPos = pan->targetPosition;
}

void SkinItemData::OnPointUp() {
    if (BaseTools* tools = BaseTools::Instance()) tools->showUpgradeState = false;
    isDown = false;
    if (PanController* pan = panController()) {
        changePos = pan->targetPosition;
        startRoutine(clearPanningNextFrame(pan));
    }
}

// The wait keeps isPanning as it is for the rest of the frame of the release, so code that runs
// later in that frame still sees the drag. The handle goes empty if the controller is destroyed
// meanwhile.
Routine SkinItemData::clearPanningNextFrame(Handle<PanController> pan) {
    co_await nextFrame();
    if (pan) pan->isPanning = false;
}

// Needs OnPointDown and OnPointUp to have run for this touch, since it compares the targets they
// noted.
void SkinItemData::OnPointClick() {
    // The camera moved between down and up: the touch was a drag.
    if (Vec3::distance(changePos, defaultPos) > 0) return;
    const std::string& name = node().name();
    if (name == "1loudiban1" || name == "2loudiban1" || name == "3loudiban1") return;
    if (isUnlock && skinItem.canClick) BaseStaticAnim::FurnitureJelly(&node(), initPos, nullptr);
}

void SkinItemData::OnLongPress() {
    if (PanController* pan = panController(); pan && pan->isPanning) return;
    if (!skinItem.canClick) {
        if (BaseTools* tools = BaseTools::Instance())
            tools->GeneralTips(LanaguageManager::Localize("UI_noclick_tips"));
        return;
    }
    ReplaceItemManager* replace = ReplaceItemManager::Instance();
    BaseTools* tools = BaseTools::Instance();
    // The slot is tried under its default name first; if the manager refuses it, the press ends
    // without a tip.
    if (!replace || !replace->SetSelectItem(defaultItemName)) return;
    // A second long press while the panel is open is refused.
    if (tools && tools->topPanel == UIPanelType::ReplaceItem) return;
    if (!isUnlock) {
        if (tools) tools->GeneralTips(LanaguageManager::Localize("UI_lock_tips"));
        return;
    }
    TGAEvent::TrackEvent("decorate_start", OrbSDK::PropertyMap{{"id", skinItem.skinName}});
    // Selected again under the name of the record in use, which can differ from the default once
    // the slot wears another look.
    replace->SetSelectItem(skinItem.skinName);
    UIManager::Instance().PopPanel();
    UIManager::Instance().PushPanel(UIPanelType::ReplaceItem);
}
