/*
 * Shows one look in the replacement panel and previews it on the furniture when tapped. The cells
 * share ReplaceItemManager::willReplaceName: a tap, or drawing the look the furniture already
 * wears, writes the cell's look there, and update compares that name with the cell's own to show
 * or hide its mark.
 */
#include "home/ReplaceCell.h"

#include "characters/BaseTools.h"
#include "content/BaseStaticAnim.h"
#include "content/LanaguageManager.h"
#include "home/CreateHomeScene.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "home/SkinItemData.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorMgr.h"

using namespace engine;

namespace {

void showSprite(Node* furniture, const std::string& look) {
    if (auto* render = furniture ? furniture->getComponent<SpriteRenderer>() : nullptr)
        render->sprite = SpriteCache::load("Images/" + look);
}

} // namespace

void ReplaceCell::Init(const ItemData& data, MyScrollView*) {
    itemData = data;
    if (Button* button = selectButton.get()) {
        selectClick_ = button->onClick.connect(this, &ReplaceCell::OnSelectEvent);
    }
    CreateHomeScene* house = CreateHomeScene::Instance();
    targetObj = house ? house->GetTargetObject() : nullptr;
    drawCell();
    // Read after drawCell, which during a task may swap targetObj for the selection's own
    // furniture; measured earlier, the height could belong to another piece.
    if (targetObj) initPos = targetObj->localPosition().y;
    Vec3 at = node().localPosition();
    node().setLocalPosition({at.x, at.y, 0});
}

void ReplaceCell::drawCell() {
    if (Text* label = nameLbl.get()) label->setText(LanaguageManager::Localize(nameKey(itemData.name)));
    if (Image* image = itemImage.get()) {
        image->setSprite(SpriteCache::load("Images/" + itemData.imageName));
        BaseTools::SetFurnitureSize(image->sprite().get(), &image->node());
    }
    showSelected(false);
    ReplaceItemManager* replace = ReplaceItemManager::Instance();
    if (!replace) return;
    const auto& selected = replace->currentReplaceItem;
    // Compares with the first look of the record: for looks {"A", "B"}, cell A passes and cell B
    // does not.
    if (replace->taskEventarg && selected && !selected->replaceItemData.replaceItemName.empty() &&
        selected->replaceItemData.replaceItemName.front() == itemData.name) {
        // During a task the first look is offered, already on the furniture.
        showSelected(true);
        if (CreateHomeScene* house = CreateHomeScene::Instance()) {
            targetObj = house->GetTargetObject(selected->replaceItemData.name);
            showSprite(targetObj.get(), itemData.name);
        }
    }
    const auto* render = targetObj ? targetObj->getComponent<SpriteRenderer>() : nullptr;
    // This is a search, not an equality test, so a sprite name that merely contains the look also
    // matches. During a task, the sprite set just above lets the first look match here too, which
    // makes it the shared choice.
    if (render && render->sprite && !itemData.name.empty() &&
        render->sprite->name().find(itemData.name) != std::string::npos) {
        showSelected(true);
        replace->willReplaceName = itemData.name;
    }
}

void ReplaceCell::showSelected(bool on) {
    if (Node* selected = btnTrans.get()) selected->setActive(on);
}

void ReplaceCell::update() {
    const ReplaceItemManager* replace = ReplaceItemManager::Instance();
    // While no look is chosen, the mark keeps the state drawCell gave it.
    if (!replace || replace->willReplaceName.empty()) return;
    showSelected(replace->willReplaceName == itemData.name);
}

void ReplaceCell::OnSelectEvent() {
    ReplaceItemManager* replace = ReplaceItemManager::Instance();
    // Written before the furniture check, so the choice counts even when there is nothing to
    // preview it on.
    if (replace) replace->willReplaceName = itemData.name;
    if (!targetObj || itemData.name.empty()) return;
    showSprite(targetObj.get(), itemData.name);
    if (TutorMgr* guide = TutorMgr::Instance(); guide && guide->ChangeDecorateTutor) {
        guide->HideTutor();
        guide->ChangeDecorateTutor = false;
    }
    // The callback captures this handle and not the cell, which may be gone before the bounce
    // ends.
    Handle<Node> target = targetObj;
    BaseStaticAnim::FurnitureJelly(target.get(), initPos, [target] {
        const auto* render = target ? target->getComponent<SpriteRenderer>() : nullptr;
        if (!render || !render->sprite) return;
        HomeManager* home = HomeManager::Instance();
        // The record is looked up by the sprite shown when the bounce ends, which after a quick
        // second tap may be a later look than the one tapped here.
        const SkinsItem* record = home ? home->GetFurnitureByName(render->sprite->name()) : nullptr;
        if (!record) {
            Log::warning("ReplaceCell",
                         "Get Furniture By Name error ! \"" + render->sprite->name() +
                             "\" has no record in the home layout; the piece stays where it is");
            return;
        }
        target->setLocalPosition(record->localPostion);
    });
}

void ReplaceCell::onDestroy() {
    if (Button* button = selectButton.get()) button->onClick.removeAll(this);
}
