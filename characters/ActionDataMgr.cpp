/*
 * Turns one JSON document into lookup tables and draws random entries from them. Both loading
 * routes end in ParsingContent, which hands each section to its own reader. Table readers keep the
 * first entry for a key, even across repeated parses, while the pools are replaced. Spots and
 * furniture share one memory of the last pick, lastInfo; animations and dialogues each have their
 * own. Random spots and furniture are available only after a document has been parsed
 * successfully.
 */
#include "characters/ActionDataMgr.h"

#include "characters/BaseTools.h"
#include "content/ConfigLoad.h"
#include "core/SettingKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace engine;
using nlohmann::ordered_json;

namespace {

constexpr const char* kTag = "ActionDataMgr";

// A value given as JSON text; numbers are taken in their text form, anything else reads as empty.
std::string textOf(const ordered_json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// Stricter than textOf: a missing key, a fraction or a number written as a string such as "3"
// reads as 0. An integer outside the 32-bit range also gives 0, but with a warning.
int32_t intOf(const ordered_json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Log::warning(kTag, std::string("\"") + key + "\" is out of range: " + it->dump());
        return 0;
    }
    return static_cast<int32_t>(v);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Accepts the text only if all of it, apart from surrounding blanks, is one finite number. On
// failure out may already have changed: "1.5px" stores 1.5 and returns false. Callers must
// therefore discard or reset the value.
bool parseFloat(std::string_view s, float& out) {
    s = trimmed(s);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check rejects trailing characters, and isfinite rejects "inf" and "nan", which
    // from_chars parses without error.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result is never an empty vector.
std::vector<std::string> splitPool(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return pieces;
}

// What stroll spots and furniture actions share.
ActionInfo commonFields(const ordered_json& entry) {
    ActionInfo info;
    info.id = intOf(entry, "id");
    info.name = textOf(entry, "name");
    info.dialogID = textOf(entry, "dialogueKey");
    info.roomID = intOf(entry, "room");
    info.type = intOf(entry, "type");
    return info;
}

// Only rooms 2 and 3 can be closed. Any other number counts as open, including the 0 that intOf
// returns for an entry without a room.
bool roomOpen(int32_t room) {
    if (room == 2) return BaseTools::GetRoom2State();
    if (room == 3) return BaseTools::GetRoom3State();
    return true;
}

// Whether the house shows the look of that name now (see CreateHomeScene::ShowsLook).
bool shownInHouse(const std::string& name) {
    // With no hook installed, every look counts as shown.
    return !BaseTools::houseShowsLook || BaseTools::houseShowsLook(name);
}

} // namespace

void ActionDataMgr::Init() {
    ConfigLoad::Source source;
    source.packagedPath = "Config/local_ActionInfo";
    ConfigLoad::packagedOnly(
        source, [this](const std::string& text) { return ParsingContent(text); }, true);
}

void ActionDataMgr::StartLoadConfigAsset() {
    ConfigLoad::Source source;
    // The address is copied into the request here, so url has to be set before this call.
    source.url = url;
    source.packagedPath = "Config/local_ActionInfo";
    source.fallbackLog = "testConfig == null , load local";
    source.completed = [](const LoadedResource&, const ResourceLoadCompletedEventArgs& args) {
        Log::line("HomeManager :  Download completed." + args.ResourceName);
    };
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool ActionDataMgr::ParsingContent(const std::string& text) {
    // The last argument turns exceptions off. Broken JSON then yields a discarded value, which is
    // not an object and takes the same exit as a document of the wrong kind.
    const auto document = ordered_json::parse(text, nullptr, false);
    if (!document.is_object()) {
        Log::warning(kTag, "the action data is not a JSON object; the characters have nothing to do");
        return false;
    }
    // Every section is optional, and a missing one leaves its table as it was. The completed flag
    // below is set even if none is present.
    if (auto it = document.find("Pos"); it != document.end()) readPositions(*it);
    if (auto it = document.find("Furniture"); it != document.end()) readFurniture(*it);
    if (auto it = document.find("FirstEnterGame"); it != document.end()) readFirstEnterGame(*it);
    if (auto it = document.find("RandomDialog"); it != document.end()) readPools(*it);
    isInitCompleted = true;
    return true;
}

// Reads the text before the first comma as x and the text up to a second comma as y, ignoring the
// rest: "360,640,0" gives 360 and 640. Text that is empty or has no comma returns zero silently; a
// malformed number is also logged, with the entry's name.
Vec3 ActionDataMgr::ConvertPos(const std::string& text, const std::string& entryName) {
    if (text.empty()) return {};
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return {};
    const size_t second = text.find(',', comma + 1);
    const std::string_view all(text);
    float x = 0, y = 0;
    if (!parseFloat(all.substr(0, comma), x) ||
        !parseFloat(
            all.substr(comma + 1, second == std::string::npos ? std::string_view::npos : second - comma - 1),
            y)) {
        Log::line("Pos ==> pos isError ==>" + entryName);
        return {};
    }
    return BaseTools::StartViewToWorld(x, y);
}

void ActionDataMgr::readPositions(const ordered_json& list) {
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        ActionInfo info = commonFields(entry);
        info.pos = ConvertPos(textOf(entry, "pos"), info.name);
        info.walkAnimName = textOf(entry, "animName");
        // try_emplace leaves an existing spot untouched, so the first entry with an id wins.
        // Entries without a usable id all compete for key 0.
        posDic.try_emplace(info.id, std::move(info));
    }
}

void ActionDataMgr::readFurniture(const ordered_json& list) {
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        ActionInfo info = commonFields(entry);
        const std::string pos = textOf(entry, "pos");
        if (!pos.empty()) {
            info.pos = ConvertPos(pos, info.name);
        } else if (const std::optional<const SkinsItem*> record =
                       BaseTools::houseRecord ? BaseTools::houseRecord(info.name) : std::nullopt) {
            // Reached only when the entry has no position of its own. No hook or an empty optional
            // leaves the position at its default silently, a null record is logged, and a real
            // record supplies its own position text.
            if (const SkinsItem* piece = *record)
                info.pos = ConvertPos(piece->movePostion, info.name);
            else
                Log::line("current temp is Null==>" + info.name);
        }
        info.lockAnimName = textOf(entry, "lock_animName");
        info.unlockAnimName = textOf(entry, "unlock_animName");
        info.completedAnimName = textOf(entry, "completed_animName");
        // Copied first because info is moved into the table on the next line, while the name is
        // still needed for the lists.
        const std::string name = info.name;
        // A repeated name is skipped before it reaches the lists, so each name is listed once and
        // has a table entry. GetActionInfoByType relies on that when it calls at().
        if (!furnitureDic.try_emplace(name, std::move(info)).second) continue;
        furnitureNameList.push_back(name);
        (BaseTools::FurnitureUnlockState(name) ? unlockFurnitureNameList : lockFurnitureNameList)
            .push_back(name);
    }
}

void ActionDataMgr::readFirstEnterGame(const ordered_json& list) {
    if (!list.is_array()) return;
    bool added = false;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        FirstEnterGameInfo step;
        step.id = intOf(entry, "id");
        step.name = textOf(entry, "name");
        step.roleFromPos = ConvertPos(textOf(entry, "roleFromPos"), step.name);
        step.roleToPos = ConvertPos(textOf(entry, "roleToPos"), step.name);
        // parseFloat may leave a partial value behind, so a failure resets the zoom to 0
        // explicitly.
        if (!parseFloat(textOf(entry, "cameraZoomValue"), step.cameraZoomValue)) {
            step.cameraZoomValue = 0;
            Log::line("current cameraZoomValue is Error!!!!" + step.name);
        }
        step.cameraFromPos = ConvertPos(textOf(entry, "cameraFromPos"), step.name);
        step.cameraToPos = ConvertPos(textOf(entry, "cameraToPos"), step.name);
        step.dialogID = textOf(entry, "dialogueKey");
        step.animName = textOf(entry, "animName");
        step.nextStep = intOf(entry, "nextStep");
        step.type = intOf(entry, "type");
        // The |= evaluates its right side every time; a short-circuiting || would stop inserting
        // after the first new step.
        added |= firstEnterGameDic.try_emplace(step.id, std::move(step)).second;
    }
    // A document that brings no new step leaves the stored camera view alone and raises no event.
    if (!added) return;
    // The map is sorted by id, so its last element is the final step whatever the file order: ids
    // 1, 3, 2 give step 3.
    finalStep = firstEnterGameDic.rbegin()->second;
    Settings& settings = Settings::current();
    settings.set(SettingKeys::CameraDefaultPosX, finalStep->cameraToPos.x);
    settings.set(SettingKeys::CameraDefaultPosY, finalStep->cameraToPos.y);
    settings.set(SettingKeys::CameraDefaultSize, finalStep->cameraZoomValue);
    // The settings are written and flushed before the event is raised, so a listener can already
    // read the new view from them.
    settings.flush();
    DefaultCameraStored.raise();
}

void ActionDataMgr::readPools(const ordered_json& pools) {
    if (!pools.is_object()) return;
    // An absent key keeps the earlier pool. A key that is present but holds neither text nor a
    // number replaces it with a single empty entry.
    if (pools.contains("randomAnim")) randomAnimList = splitPool(textOf(pools, "randomAnim"));
    if (pools.contains("randomDialogID")) randomDialogList = splitPool(textOf(pools, "randomDialogID"));
}

// The pointer refers to the entry inside the map, or is null for an unknown name. Later insertions
// do not move map entries, so it stays valid until that entry is erased.
const ActionInfo* ActionDataMgr::GetActionInfoByName(const std::string& _furnitureName) const {
    auto it = furnitureDic.find(_furnitureName);
    return it == furnitureDic.end() ? nullptr : &it->second;
}

const ActionInfo* ActionDataMgr::GetActionInfoByIdx(int32_t idx) const {
    auto it = posDic.find(idx);
    return it == posDic.end() ? nullptr : &it->second;
}

const FirstEnterGameInfo* ActionDataMgr::GetFirstEnterGameByIdx(int32_t idx) const {
    auto it = firstEnterGameDic.find(idx);
    return it == firstEnterGameDic.end() ? nullptr : &it->second;
}

std::optional<ActionInfo> ActionDataMgr::GetRandomInfoByType(int32_t type) {
    if (!isInitCompleted) return std::nullopt;
    // Strolling is offered: the spot picked is handed to the caller.
    if (type == 0) return pickPosition();
    // Furniture may have been unlocked since the document was read, so both lists are rebuilt
    // before each furniture pick.
    refreshLockLists();
    if (type == 1) return pickFurniture(lockFurnitureNameList);
    if (type == 2) return pickFurniture(unlockFurnitureNameList);
    return std::nullopt;
}

void ActionDataMgr::refreshLockLists() {
    lockFurnitureNameList.clear();
    unlockFurnitureNameList.clear();
    for (const std::string& name : furnitureNameList)
        (BaseTools::FurnitureUnlockState(name) ? unlockFurnitureNameList : lockFurnitureNameList)
            .push_back(name);
}

std::optional<ActionInfo> ActionDataMgr::pickPosition() {
    if (posDic.empty()) return std::nullopt;
    // This is the entry's own type field from the document, where 1 marks a stroll spot. It is not
    // the type passed to GetRandomInfoByType, where 0 asks for a spot.
    const bool lastWasSpot = lastInfo && lastInfo->type == 1;
    if (lastWasSpot && posDic.size() == 1) return std::nullopt;
    // Spot ids are 0..n-1; an id outside that range is never drawn.
    std::vector<const ActionInfo*> allowed;
    for (int32_t key = 0; key < static_cast<int32_t>(posDic.size()); ++key) {
        const ActionInfo* spot = GetActionInfoByIdx(key);
        if (!spot || (lastWasSpot && key == lastInfo->id) || !roomOpen(spot->roomID)) continue;
        allowed.push_back(spot);
    }
    if (allowed.empty()) return std::nullopt;
    // The index must stay below the vector's size, so this relies on range excluding its upper
    // bound. lastInfo keeps a copy, so the memory does not depend on the table entry.
    lastInfo = *allowed[size_t(Engine::current().random().range(0, int(allowed.size())))];
    return lastInfo;
}

// Picks among the named pieces, leaving out the last one, closed rooms and looks not on show. Only
// the latest pick is remembered, so the same piece may return once a spot has been handed out in
// between.
std::optional<ActionInfo> ActionDataMgr::pickFurniture(const std::vector<std::string>& names) {
    if (names.empty()) return std::nullopt;
    const bool lastWasFurniture = lastInfo && lastInfo->type != 1;
    if (lastWasFurniture && names.size() == 1) return std::nullopt;
    std::vector<const ActionInfo*> allowed;
    for (const std::string& name : names) {
        const ActionInfo* action = GetActionInfoByName(name);
        if (!action || (lastWasFurniture && name == lastInfo->name) || !roomOpen(action->roomID)) continue;
        // A piece is visited for the look it shows: no head-scratching at a sofa already renewed.
        if (!shownInHouse(name)) continue;
        allowed.push_back(action);
    }
    if (allowed.empty()) return std::nullopt;
    lastInfo = *allowed[size_t(Engine::current().random().range(0, int(allowed.size())))];
    return lastInfo;
}

// Leaves out every entry equal to the previous pick: from "a|b" after "a" only "b" remains.
// Duplicates weigh more, so a first draw from "a|a|b" gives "a" two times in three. An empty last
// means nothing is excluded.
std::string ActionDataMgr::pickFromPool(const std::vector<std::string>& pool, std::string& last) {
    if (pool.empty()) return {};
    std::vector<const std::string*> allowed;
    for (const std::string& entry : pool)
        if (last.empty() || entry != last) allowed.push_back(&entry);
    if (allowed.empty()) return last; // every entry equals the previous pick
    last = *allowed[size_t(Engine::current().random().range(0, int(allowed.size())))];
    return last;
}

std::string ActionDataMgr::GetRandomAnim() {
    return pickFromPool(randomAnimList, lastAnim);
}

std::string ActionDataMgr::GetRandomDialog() {
    return pickFromPool(randomDialogList, lastDialog);
}

// Copies the whole table into the queue after clearing what was left in it, without filtering by
// room, lock state or last pick. Any other type changes nothing.
void ActionDataMgr::GetActionInfoByType(int32_t type) {
    if (type == 1) {
        posQueue.clear();
        for (const auto& [id, spot] : posDic)
            posQueue.push_back(spot);
    } else if (type == 2) {
        furnitureQueue.clear();
        // Table order: the furniture table is kept in file order by furnitureNameList.
        for (const std::string& name : furnitureNameList)
            furnitureQueue.push_back(furnitureDic.at(name));
    }
}
