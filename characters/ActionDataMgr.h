#pragma once
#include "characters/ActionInfo.h"
#include "characters/FirstEnterGameInfo.h"
#include "core/YaSingleMono.h"

#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The characters' action data: stroll spots, furniture actions, the first-entry tutorial steps and the
// pools of tap animations and bubble texts; answers the random choices of the characters, honouring
// the closed rooms and never handing out the same thing twice in a row. Positions in the document are
// points of the home camera's default view (pixels, origin bottom left); the tables hold world points.
// The last instance created is the instance.
class ActionDataMgr : public YaSingleMono<ActionDataMgr> {
public:
    std::map<int32_t, ActionInfo> posDic;                    // stroll spots by id
    std::map<std::string, ActionInfo> furnitureDic;          // furniture actions by name
    std::map<int32_t, FirstEnterGameInfo> firstEnterGameDic; // tutorial steps by id
    std::vector<std::string> furnitureNameList;              // file order
    std::vector<std::string> lockFurnitureNameList, unlockFurnitureNameList;
    std::vector<std::string> randomAnimList, randomDialogList;
    std::optional<FirstEnterGameInfo> finalStep; // the step with the highest id
    std::optional<ActionInfo> lastInfo;          // the last spot or furniture handed out
    std::string lastAnim, lastDialog;
    bool isInitCompleted = false;
    std::deque<ActionInfo> posQueue, furnitureQueue; // the automatic test mode's work
    std::string url;                                 // remote address of the document; empty
    // The last tutorial step has been stored as the home camera's default view; the game root, which
    // owns that view, hears it and moves the camera there.
    static inline engine::Event<> DefaultCameraStored;

    // Parses the packaged "Config/local_ActionInfo" at once.
    void Init();
    // The remote variant: url, else the packaged copy.
    void StartLoadConfigAsset();
    // Fills the tables from a document; false (tables as they were) when it is not a JSON object.
    bool ParsingContent(const std::string& text);

    const ActionInfo* GetActionInfoByName(const std::string& _furnitureName) const;
    const ActionInfo* GetActionInfoByIdx(int32_t idx) const;
    const FirstEnterGameInfo* GetFirstEnterGameByIdx(int32_t idx) const;
    // 0 stroll spot, 1 locked furniture, 2 unlocked furniture; nothing when no candidate is allowed.
    std::optional<ActionInfo> GetRandomInfoByType(int32_t type);
    std::string GetRandomAnim();
    std::string GetRandomDialog();
    // Fills posQueue (1) or furnitureQueue (2) with the whole table, in table order.
    void GetActionInfoByType(int32_t type);

    // A position text "x,y" of the default view as a world point; (0, 0, 0) when it is not one.
    static engine::Vec3 ConvertPos(const std::string& text, const std::string& entryName);

private:
    void readPositions(const nlohmann::ordered_json& list);
    void readFurniture(const nlohmann::ordered_json& list);
    void readFirstEnterGame(const nlohmann::ordered_json& list);
    void readPools(const nlohmann::ordered_json& pools);
    void refreshLockLists();
    std::optional<ActionInfo> pickPosition();
    std::optional<ActionInfo> pickFurniture(const std::vector<std::string>& names);
    static std::string pickFromPool(const std::vector<std::string>& pool, std::string& last);
};
