/*
 * Loads the replacement configuration into two lists and finishes the tasks that change furniture
 * or open a floor. SetSelectItem looks a name up in the lists and marks the selection MANUAL or
 * AUTOMATIC; TaskFinished then opens the replacement panel for the first and runs the smoke
 * animation for the second. A task with a room unlocks that floor instead. The automatic and floor
 * paths end in HandBackTask, which reads taskEventarg, so that field must be set before it runs.
 */
#include "home/ReplaceItemManager.h"

#include "characters/BaseTools.h"
#include "characters/MesCallBack.h"
#include "characters/RoleMgr.h"
#include "content/ConfigLoad.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "home/CreateHomeScene.h"
#include "home/SkinItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PanController.h"
#include "platform/settings/Settings.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "ReplaceItemManager";

// Gives null when the tools, the camera or its pan controller is absent; glideTo then leaves the
// camera where it is.
PanController* homePan() {
    BaseTools* tools = BaseTools::Instance();
    Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
    return cam ? cam->node().getComponent<PanController>() : nullptr;
}

// The home camera glides to the furniture (the camera keeps its depth).
void glideTo(const Node* furniture) {
    const SkinItemData* data = furniture ? furniture->getComponent<SkinItemData>() : nullptr;
    PanController* pan = homePan();
    if (data && pan) pan->targetPosition = {data->itemPos.x, data->itemPos.y, -10};
}

// The first of several records with the same name wins. The pointer leads into the list and holds
// only until the list changes, so SetSelectItem copies the record at once.
const ReplaceItemData* findRecord(const std::vector<ReplaceItemData>& list, const std::string& name) {
    for (const ReplaceItemData& record : list)
        if (record.name == name) return &record;
    return nullptr;
}

// Appends the records of root."item"; false at the first record without "replaceItems".
bool readRecords(const nlohmann::json& document, const char* root, std::vector<ReplaceItemData>& into) {
    // Indexes without checks: the caller must first have confirmed with listOf that the root and
    // its "item" array exist.
    const auto& items = document[root]["item"];
    for (const auto& item : items) {
        if (!item.is_object() || !item.contains("replaceItems") || !item["replaceItems"].is_array()) {
            Log::warning(kTag, std::string("a record of \"") + root +
                                   "\" has no \"replaceItems\" list; give every record its looks");
            return false;
        }
        ReplaceItemData record;
        // A missing or non-text name leaves the record's name empty, and looks that are not text
        // are dropped; neither rejects the record.
        if (item.contains("name") && item["name"].is_string()) record.name = item["name"].get<std::string>();
        for (const auto& look : item["replaceItems"])
            if (look.is_string()) record.replaceItemName.push_back(look.get<std::string>());
        into.push_back(std::move(record));
    }
    return true;
}

void popTop() {
    UIManager::Instance().PopPanel();
}

} // namespace

void ReplaceItemManager::start() {
    replaceLoadFinished = false;
    url = ConfigLoad::resourceUrl("seekrow_ReplaceItemConfig.json");
    StartLoadConfigAsset();
}

void ReplaceItemManager::StartLoadConfigAsset() {
    ConfigLoad::Source source;
    source.url = url;
    source.packagedPath = "Config/ReplaceItemConfig";
    source.fallbackLog = "testConfig == null , load local";
    source.completed = &ReplaceItemManager::OnDownloadCompleted;
    startRoutine(ConfigLoad::remoteWithFallback(
        std::move(source), [this](const std::string& text) { return ParsingContent(text); }));
}

bool ReplaceItemManager::ParsingContent(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object,
    // so listOf turns it down below.
    auto document = nlohmann::json::parse(text, nullptr, false);
    // The order of the tests matters: each index is reached only after the key is known to exist,
    // because indexing a missing key would add it to the document.
    auto listOf = [&document](const char* root) {
        return document.is_object() && document.contains(root) && document[root].is_object() &&
               document[root].contains("item") && document[root]["item"].is_array();
    };
    if (!listOf("ReplaceConfig")) {
        Log::warning(kTag, "the replacement configuration needs \"ReplaceConfig\".\"item\"");
        return false;
    }
    if (!readRecords(document, "ReplaceConfig", replaceItemList)) return false;
    if (!listOf("ClearConfig")) {
        Log::warning(kTag, "the replacement configuration needs \"ClearConfig\".\"item\"");
        return false;
    }
    if (!readRecords(document, "ClearConfig", clearItemList)) return false;
    // The document is moved away only after both lists have been read from it, and the finished
    // flag is raised last, so the flag implies that both lists and the document are in place.
    configDocument = std::move(document);
    replaceLoadFinished = true;
    return true;
}

void ReplaceItemManager::OnDownloadCompleted(const LoadedResource&,
                                             const ResourceLoadCompletedEventArgs& args) {
    Log::line("ReplaceItemManager :  Download completed." + args.loggable());
}

// The replace list is searched first, so a name in both lists becomes MANUAL. With no match the
// selection is left untouched and the result is false.
bool ReplaceItemManager::SetSelectItem(const std::string& name) {
    if (const ReplaceItemData* record = findRecord(replaceItemList, name)) {
        currentReplaceItem = SelectItemData{*record, TasksType::MANUAL};
        return true;
    }
    if (const ReplaceItemData* record = findRecord(clearItemList, name)) {
        currentReplaceItem = SelectItemData{*record, TasksType::AUTOMATIC};
        return true;
    }
    return false;
}

void ReplaceItemManager::TaskFinished(const std::string& taskName, std::shared_ptr<TaskEventArgs> e) {
    // Cleared first, so a task that none of the branches below accepts leaves no earlier task
    // pending.
    taskEventarg = nullptr;
    if (!e) return;
    if (e->taskRoomID.empty()) {
        // A name without a record keeps the earlier selection, whose type then decides.
        SetSelectItem(taskName);
        const TasksType type = currentReplaceItem ? currentReplaceItem->tasksType : TasksType::Normal;
        if (type == TasksType::AUTOMATIC) {
            taskEventarg = std::move(e);
            // One panel closes here and a second in HandBackTask once the animation has begun; the
            // manual branch closes two at once before it opens its own.
            popTop();
            StartPlayAnimaton();
        } else if (type == TasksType::MANUAL) {
            taskEventarg = std::move(e);
            popTop();
            popTop();
            UIManager::Instance().PushPanel(UIPanelType::ReplaceItem);
        }
        return;
    }
    // For example, "2lou" selects room2UnlockKey. Another room gives null and returns before a
    // panel closes or a setting changes.
    const engine::SettingKey<int>* stateKey = e->taskRoomID == "2lou"   ? &SettingKeys::room2UnlockKey
                                              : e->taskRoomID == "3lou" ? &SettingKeys::room3UnlockKey
                                                                        : nullptr;
    if (!stateKey) {
        Log::info(kTag, "the floor task " + e->taskID + " names the room \"" + e->taskRoomID +
                            "\", which is neither \"2lou\" nor \"3lou\"; it stays on offer");
        return;
    }
    taskEventarg = std::move(e);
    popTop();
    popTop();
    UIManager::Instance().PushPanel(UIPanelType::MainMenu);
    Settings::Transaction unlock; // the floor and the task's completion reach the store together
    unlockFloor(*stateKey);
    HandBackTask(targetObj.get());
}

void ReplaceItemManager::unlockFloor(const engine::SettingKey<int>& stateKey) {
    // The key is written before the house refreshes, so a refresh that reads it finds the floor
    // unlocked.
    Settings::current().set(stateKey, 1);
    Settings::current().flush();
    if (CreateHomeScene* house = CreateHomeScene::Instance()) house->RefreshSkinItem();
}

// Both arguments may be absent: without furniture the dialogue gets an empty skin name, and
// without a look the stored one is kept, as in a floor task.
void ReplaceItemManager::HandBackTask(Node* furniture, const std::string& look) {
    SkinItemData* data = furniture ? furniture->getComponent<SkinItemData>() : nullptr;
    {
        // The new look and the task's completion are written under one transaction, whose block
        // closes before the dialogue starts.
        Settings::Transaction handBack;
        // The name stored is that of the loaded picture, so a look whose picture cannot be loaded
        // is not stored.
        if (auto picture = data && !look.empty() ? SpriteCache::load("Images/" + look) : nullptr)
            data->StoreLook(picture->name());
        MesCallBack::Check(taskEventarg);
    }
    if (RoleMgr* roles = RoleMgr::Instance()) {
        roles->SetDialogueByRoleID(1, data ? data->skinItem.skinName : std::string());
        // The home waits while the character speaks; the task flow gives it back when the story moves on.
        if (BaseTools* tools = BaseTools::Instance()) tools->MainSceneActivite(false);
    }
    // An empty name stops ReplaceCell::update from moving the marks, and keeps this choice from
    // carrying over to the next task.
    willReplaceName.clear();
    popTop();
}

void ReplaceItemManager::StartPlayAnimaton() {
    startRoutine(playAnimation());
}

Routine ReplaceItemManager::playAnimation() {
    CreateHomeScene* house = CreateHomeScene::Instance();
    Handle<Node> furniture = house ? house->GetTargetObject() : nullptr;
    targetObj = furniture;
    glideTo(furniture.get());
    // Copied before the wait, so a selection changed during that frame does not alter the look of
    // this run.
    const std::string firstLook =
        currentReplaceItem && !currentReplaceItem->replaceItemData.replaceItemName.empty()
            ? currentReplaceItem->replaceItemData.replaceItemName.front()
            : std::string();
    // The furniture may be destroyed during this frame, so its handle is tested again afterwards.
    co_await nextFrame();
    if (furniture) {
        auto* data = furniture->getComponent<SkinItemData>();
        if (data) {
            // Shown only: the store goes from the old look straight to the new one at the hand-back.
            data->ShowFurniture(SpriteCache::load(blankLook));
            ShowSmokeAt(data->itemPos);
        }
        if (firstLook.empty())
            Log::warning(kTag,
                         "the clear record of \"" + furniture->name() + "\" has no look; it stays blank");
        else
            PlayCloseAnim(furniture.get(), firstLook);
    }
    // The task is finished at once; the look shows when the smoke has cleared.
    if (taskEventarg) HandBackTask(furniture.get(), firstLook);
}

// Starts a separate routine and returns at once, which lets playAnimation hand the task back while
// the smoke still plays. The pointer becomes a handle there, so the routine can tell if the piece
// has gone.
void ReplaceItemManager::PlayCloseAnim(Node* furniture, const std::string& willNameTemp) {
    startRoutine(closeAnimation(furniture, willNameTemp));
}

Routine ReplaceItemManager::closeAnimation(Handle<Node> furniture, std::string look) {
    co_await seconds(closeAnimSeconds);
    // Hidden before the furniture check, so the smoke does not stay on screen when the piece has
    // gone.
    if (Node* puff = smokeAnimation.get()) puff->setActive(false);
    if (!furniture) co_return;
    if (auto* data = furniture->getComponent<SkinItemData>()) {
        data->SetFurniture(SpriteCache::load("Images/" + look));
        data->RefreshData();
    }
}

// Makes the smoke on first use, inactive and under this node, and keeps it for later calls.
// Without the template the result is null and the next call tries again.
Node* ReplaceItemManager::smoke() {
    if (!smokeAnimation && Engine::current().hasTemplate(smokeTemplate)) {
        smokeAnimation = Engine::current().instantiate(smokeTemplate, &node());
        if (smokeAnimation) smokeAnimation->setActive(false);
    }
    return smokeAnimation.get();
}

Node* ReplaceItemManager::ShowSmokeAt(Vec3 worldPosition) {
    Node* puff = smoke();
    if (!puff) return nullptr;
    // Only x and y follow the furniture; the smoke keeps its own depth.
    puff->setPosition({worldPosition.x, worldPosition.y, puff->position().z});
    puff->setActive(true);
    // Set anew on each call, since the same smoke node is reused; the last argument, false, plays
    // it once without looping.
    if (auto* skeleton = puff->getComponent<SkeletonRenderer>())
        if (skeleton->hasAnimation("animation")) skeleton->state().setAnimation(0, "animation", false);
    return puff;
}
