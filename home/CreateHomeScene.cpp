/*
 * Builds the house's furniture out of HomeManager's registry and answers which looks are on show.
 * awake gives BaseTools its callbacks, and start launches a routine that waits for the registry,
 * makes the pieces in small batches and raises loadFinished at the end. Finished pieces are held
 * twice, by exact name in homeObjectDic and in creation order in creationOrder_ for searches by
 * part of a name. The callbacks look up Instance() at each call, so they also answer when there is
 * no house.
 */
#include "home/CreateHomeScene.h"

#include "characters/BaseTools.h"
#include "home/HomeManager.h"
#include "home/ReplaceItemManager.h"
#include "home/SkinItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PinchZoomController.h"
#include "platform/ui/Camera.h"

using namespace engine;

void CreateHomeScene::awake() {
    YaSingleMono::awake();
    // True means that no object of that name is in homeObjectDic, so a piece still waiting for its
    // turn in CreateHome gives true as well.
    BaseTools::houseFurnitureUnlocked = [](const std::string& name) {
        const CreateHomeScene* house = Instance();
        return !house || house->homeObjectDic.find(name) == house->homeObjectDic.end();
    };
    BaseTools::houseShowsLook = &CreateHomeScene::ShowsLook;
    BaseTools::houseBuilt = [] {
        const HomeManager* home = HomeManager::Instance();
        const CreateHomeScene* house = Instance();
        return home && home->homeLoadFinished && house && house->loadFinished;
    };
    // A later instance takes over Instance(), so an older one that is still alive ignores the
    // request.
    keepConnection(BaseTools::RefreshSkinRequested.connect([this] {
        if (Instance() == this) RefreshSkinItem();
    }));
}

void CreateHomeScene::start() {
    startRoutine(CreateHome());
}

Routine CreateHomeScene::CreateHome() {
    co_await until([] {
        HomeManager* home = HomeManager::Instance();
        return home && home->homeLoadFinished;
    });
    HomeManager* home = HomeManager::Instance();
    if (!home) co_return;
    Engine& engine = Engine::current();
    // A few pieces every sixtieth of a second of game time: each waits for its picture from the workers
    // (HomeManager started them all), and a frame that waited for all of them would freeze the screen.
    // Game time, not a count of frames, so a window that draws faster still gives the workers their
    // time; with the fixed frame time of a headless run the build's frames are the same in every run.
    constexpr int piecesPerStep = 4;
    constexpr double stepSeconds = 1.0 / 60.0;
    int built = 0;
    const std::vector<SkinsItem> records = home->skinsItemList; // the registry may be read anew meanwhile
    for (const SkinsItem& record : records) {
        if (!record.isDefault) continue;
        // Pieces 1 to 4 raise built to 4; the fifth finds 4, waits one step and restarts the count
        // at 1, counting itself.
        if (built++ == piecesPerStep) {
            built = 1;
            co_await seconds(stepSeconds);
            // The home may have gone during the wait. Ending here leaves loadFinished false, so
            // houseBuilt does not report a finished house.
            if (!HomeManager::Instance()) co_return;
        }
        Node* object = engine.instantiate(furnitureTemplate, &node());
        SkinItemData* data = object ? object->getComponent<SkinItemData>() : nullptr;
        // Every record uses the same template, so one unusable object ends the whole build rather
        // than logging a warning per piece.
        if (!data) {
            Log::warning("CreateHomeScene",
                         "the template " + furnitureTemplate +
                             " makes no furniture object with SkinItemData; register it with the home scene");
            if (object) object->destroy();
            co_return;
        }
        object->setName(record.skinName);
        data->InitData(record);
        // When a skinName repeats, the map points to the later object, while creationOrder_ holds
        // both.
        homeObjectDic[record.skinName] = object;
        creationOrder_.emplace_back(object);
    }

    BaseTools* tools = BaseTools::Instance();
    if (Camera* cam = tools ? tools->MainSceneCamera.get() : nullptr;
        cam && cam->orthographicSize > kTallScreenCameraSize)
        if (auto* zoom = cam->node().getComponent<PinchZoomController>()) {
            zoom->idealZoom = 4;
            zoom->minimumZoom = 4;
        }
    loadFinished = true;
}

Node* CreateHomeScene::GetTargetObject() const {
    const ReplaceItemManager* replace = ReplaceItemManager::Instance();
    if (!replace || !replace->currentReplaceItem) return nullptr;
    const std::string& name = replace->currentReplaceItem->replaceItemData.name;
    // A part of the name is enough, so "sofa" also finds "sofa2" if that was made first. Handles
    // of destroyed objects are skipped.
    for (const auto& object : creationOrder_)
        if (object && object->name().find(name) != std::string::npos) return object.get();
    return nullptr;
}

Node* CreateHomeScene::GetTargetObject(const std::string& name) const {
    for (const auto& object : creationOrder_)
        if (object && object->name().find(name) != std::string::npos) return object.get();
    Log::line("get scene object failed!");
    return nullptr;
}

void CreateHomeScene::RefreshSkinItem() {
    for (const auto& [name, object] : homeObjectDic)
        if (SkinItemData* data = object ? object->getComponent<SkinItemData>() : nullptr) data->RefreshData();
}

bool CreateHomeScene::ShowsLook(const std::string& name) {
    const CreateHomeScene* house = Instance();
    if (!house) return true;
    bool known = false;
    for (const auto& [objectName, object] : house->homeObjectDic) {
        const SkinItemData* data = object ? object->getComponent<SkinItemData>() : nullptr;
        if (!data) continue;
        if (data->currentItemName == name) return true;
        // Only noted, not returned, because an object later in the map may be wearing the look
        // asked for.
        if (data->defaultItemName == name) known = true;
    }
    if (known) return false;
    const HomeManager* home = HomeManager::Instance();
    // Nobody wears the look and it is nobody's default. A name with a record in the registry then
    // counts as hidden, and one without a record as shown.
    return !home || !home->GetFurnitureByName(name);
}
