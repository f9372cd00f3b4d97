#pragma once
#include "characters/TaskEventArgs.h"
#include "content/OnResourceDownloadedEventHandler.h"
#include "core/YaSingleMono.h"
#include "home/ReplaceItemData.h"
#include "home/SelectItemData.h"

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/settings/SettingKey.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// The furniture replacement: its records (from the resource server, the packaged copy as fallback),
// the furniture selected and the task it is changed for, the automatic change with its puff of smoke,
// the floor unlocks, and the hand-back of a played task to the task manager through the relay.
class ReplaceItemManager : public YaSingleMono<ReplaceItemManager> {
public:
    static constexpr float closeAnimSeconds = 1; // smoke time before the new look shows
    static constexpr const char* blankLook = "Images/defaultSprite";

    std::string url;
    // The smoke; made from smokeTemplate under this node on first use when the scene set none.
    engine::Handle<engine::Node> smokeAnimation;
    std::string smokeTemplate = "Effects/ReplaceSmoke";
    std::vector<ReplaceItemData> replaceItemList; // MANUAL, in file order
    std::vector<ReplaceItemData> clearItemList;   // AUTOMATIC, in file order
    std::optional<SelectItemData> currentReplaceItem;
    std::string willReplaceName; // the look picked in the replacement panel; empty when none
    bool replaceLoadFinished = false;
    nlohmann::json configDocument; // the configuration as parsed
    // The task whose change is playing; null for a change started by a long press.
    std::shared_ptr<TaskEventArgs> taskEventarg;
    // The furniture object of the last automatic change.
    engine::Handle<engine::Node> targetObj;

    void StartLoadConfigAsset();
    // Takes a document with "ReplaceConfig"."item" and "ClearConfig"."item" lists of records with
    // "replaceItems"; false (logged) otherwise, keeping the records read before the fault.
    bool ParsingContent(const std::string& text);

    // Selects the record named exactly name, replace records first; false leaves the selection as it was.
    bool SetSelectItem(const std::string& name);
    // A task the player paid for and started: a furniture change (taskName is its record) or a floor unlock.
    void TaskFinished(const std::string& taskName, std::shared_ptr<TaskEventArgs> e);
    // After closeAnimSeconds hides the smoke and puts the look (stored) on the furniture object.
    void PlayCloseAnim(engine::Node* furniture, const std::string& willNameTemp);
    // The automatic change of the selected record: the camera glides to it, smoke, first look.
    void StartPlayAnimaton();
    // Ends a played task: the relay finishes it, character 1 comments on furniture, the top panel goes.
    // look (when given) is stored on furniture in the same store transaction as the task's completion and
    // payment, so a kill never leaves a finished task without its look or a paid look without its task.
    void HandBackTask(engine::Node* furniture, const std::string& look = {});
    // Moved to a world point and shown, playing; null when there is no smoke to show.
    engine::Node* ShowSmokeAt(engine::Vec3 worldPosition);

protected:
    void start() override;

private:
    static void OnDownloadCompleted(const LoadedResource& sender, const ResourceLoadCompletedEventArgs& args);
    engine::Routine playAnimation();
    engine::Routine closeAnimation(engine::Handle<engine::Node> furniture, std::string look);
    engine::Node* smoke();
    void unlockFloor(const engine::SettingKey<int>& stateKey);
};
