/*
 * Loads the home layout, turns it into the furniture registry and tells the rest of the home when
 * that is ready. start requests the layout text, ParsingContent builds the records and starts
 * decoding the pictures, and homeLoadFinished then releases the routines waiting for the registry,
 * such as the house's build. Level data is initialised separately, once ConfigRoot has a group.
 * Pointers from GetFurnitureByName lead into skinsItemList and hold only until the next layout is
 * accepted.
 */
#include "home/HomeManager.h"

#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "content/ConfigLoad.h"
#include "content/ConfigRoot.h"
#include "core/GameDataMgr.h"
#include "home/SkinItemData.h"
#include "level/LevelDataMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/physics/OutlineTracer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

using namespace engine;

namespace {

// Numbers go through their text form, so "12.5" and 12.5 read alike; anything else is 0.
float readFloat(const nlohmann::ordered_json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return 0;
    std::string text;
    if (it->is_number())
        text = it->dump();
    else if (it->is_string())
        text = it->get<std::string>();
    else
        return 0;
    // strtof takes the leading number: "12px" gives 12, and text that starts with no number gives
    // 0.
    return std::strtof(text.c_str(), nullptr);
}

} // namespace

void HomeManager::awake() {
    YaSingleMono::awake();
    // The answer has three cases: nullopt without a home, a null pointer when the home has no such
    // record, otherwise the record itself.
    BaseTools::houseRecord = [](const std::string& name) -> std::optional<const SkinsItem*> {
        const HomeManager* home = Instance();
        if (!home) return std::nullopt;
        return home->GetFurnitureByName(name);
    };
}

void HomeManager::start() {
    YaSingleMono::start();
    // Cleared before the load is requested; clearing it afterwards could wipe out the flag of a
    // layout that had already been parsed.
    homeLoadFinished = false;
    StartLoadTestConfigAsset();
    startRoutine(InitLevelsWhenGrouped());
    GameDataMgr::Instance().Init();
    // The characters' registry lives in the home scene and starts itself once the home's tools are up.
    DialogueMgr::Instance().Init();
}

void HomeManager::update() {
    // Development shortcut.
    if (Input::getKeyDown("A")) {
        GameDataMgr& data = GameDataMgr::Instance();
        data.allStar += 10;
        data.setStar(data.allStar);
    }
}

Routine HomeManager::InitLevelsWhenGrouped() {
    // The rest of start does not wait for this: the level data follows whenever CurrentAB stops
    // being empty.
    co_await until([] {
        ConfigRoot* root = ConfigRoot::Instance();
        return root && !root->CurrentAB.empty();
    });
    LevelDataMgr::Instance().Init();
}

void HomeManager::StartLoadTestConfigAsset() {
    ConfigLoad::Source source;
    source.packagedPath = "Config/locaPostion";
    ConfigLoad::packagedOnly(
        source, [this](const std::string& text) { return ParsingContent(text); }, true);
}

bool HomeManager::ParsingContent(const std::string& text) {
    // Exceptions are off, so malformed text gives a discarded value that fails is_object() and is
    // refused like a wrong layout. The ordered type keeps the slots in file order, on which the
    // drawing order below depends.
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("skins") || !document["skins"].is_object() ||
        !document["skins"].contains("default") || !document["skins"]["default"].is_object()) {
        Log::warning("HomeManager", "the home layout needs \"skins\".\"default\"; check Config/locaPostion");
        return false;
    }
    // Cleared first, so a layout that names no image folder does not inherit the previous one.
    imagePath.clear();
    if (document.contains("skeleton") && document["skeleton"].is_object() &&
        document["skeleton"].contains("images") && document["skeleton"]["images"].is_string())
        imagePath = document["skeleton"]["images"].get<std::string>();

    const auto& slots = document["skins"]["default"];
    const int slotCount = int(slots.size());
    std::vector<SkinsItem> records;
    int k = 0;
    // Three slots get the orders 10, 9 and 8. A slot skipped below still uses up its number, so
    // the others keep their places.
    for (const auto& [slotName, attachments] : slots.items()) {
        // The first slot is drawn in front: N + 7 down to 8.
        const int order = slotCount + 7 - k++;
        if (!attachments.is_object()) continue;
        for (const auto& [attachmentName, attachment] : attachments.items()) {
            if (!attachment.is_object()) continue;
            SkinsItem item;
            item.skinName = slotName;
            item.pos_x = readFloat(attachment, "x");
            item.pos_y = readFloat(attachment, "y");
            item.width = readFloat(attachment, "width");
            item.height = readFloat(attachment, "height");
            // The mere presence of the key makes the record a furniture piece; its value decides
            // clicking. With "canClick": false the piece is built but canClick stays false, and so
            // it does for a value that is not a boolean.
            item.isDefault = attachment.contains("canClick");
            item.canClick =
                item.isDefault && attachment["canClick"].is_boolean() && attachment["canClick"].get<bool>();
            if (auto it = attachment.find("movePostion"); it != attachment.end() && it->is_string())
                item.movePostion = it->get<std::string>();
            // All attachments of a slot share its order and its skinName, which is why several
            // records can have one name.
            item.orderLayer = order;
            item.localPostion = BaseTools::StartViewToWorld(item.pos_x, item.pos_y);
            records.push_back(std::move(item));
        }
    }
    // Replaced only after the whole layout has been read. The flag comes last, so whoever waits
    // for it finds a full registry and the pictures already requested.
    skinsItemList = std::move(records);
    PreloadHousePictures();
    homeLoadFinished = true;
    return true;
}

void HomeManager::PreloadHousePictures() const {
    // The house is built in the next frames: its pictures are decoded and outlined off the main thread
    // meanwhile, so the build does not stall a frame.
    std::vector<std::string> paths;
    // Only the records that CreateHome will build are needed, each under the look stored for it.
    for (const SkinsItem& record : skinsItemList)
        if (record.isDefault) paths.push_back(imagePath + SkinItemData::StoredLook(record.skinName));
    SpriteCache::preload(paths,
                         [](Sprite& sprite) { sprite.setOutline(OutlineTracer::traceSprite(sprite)); });
}

const SkinsItem* HomeManager::GetFurnitureByName(const std::string& furnitureName) const {
    const SkinsItem* found = nullptr;
    // Runs to the end on purpose: with repeated names the last record wins.
    for (const SkinsItem& item : skinsItemList)
        if (item.skinName == furnitureName) found = &item;
    return found;
}
