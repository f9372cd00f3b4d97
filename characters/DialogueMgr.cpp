/*
 * Finds dialogue entries by key, localises one of their texts and shows it in a speech bubble or
 * in the story window. Both windows are spawned from templates when first needed and kept in
 * handles for reuse. The story path also freezes the home camera's pan and zoom outside the
 * tutorial and picks the camera that draws the window. Lookups find nothing until dataMgr is set,
 * which Init does, and its table has loaded.
 */
#include "characters/DialogueMgr.h"

#include "platform/core/Services.h"

#include "characters/BaseTools.h"
#include "characters/DialogueDataMgr.h"
#include "characters/DialogueWindow.h"
#include "characters/RoleDialogueWindow.h"
#include "content/LanaguageManager.h"
#include "core/PrefebSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {
constexpr const char* kTag = "DialogueMgr";
}

DialogueMgr& DialogueMgr::Instance() {
    return engine::Services::current().get<DialogueMgr>();
}

void DialogueMgr::resetForTests() {
    Instance() = DialogueMgr();
}

void DialogueMgr::Init() {
    if (!dataMgr) {
        // The table's owner lives in the engine's persistent scene, so without an engine there is
        // nowhere to put it and a later Init has to try again.
        if (!Engine::exists()) return;
        Node* holder = Node::create("DialogueDataMgr", &Engine::current().persistentScene().root());
        dataMgr = holder->addComponent<DialogueDataMgr>();
    }
    // Reached with an existing owner too, so calling Init again starts the load afresh.
    dataMgr->Init();
}

const DialogueData* DialogueMgr::entry(const std::string& key) const {
    const DialogueDataMgr* data = dataMgr.get();
    if (!data) return nullptr;
    auto it = data->dialogueDatas.find(key);
    // The pointer leads into the live table, which is replaced when a load succeeds; use it at
    // once and do not keep it.
    return it == data->dialogueDatas.end() ? nullptr : &it->second;
}

std::string DialogueMgr::getMultiLanguage(const std::string& key) {
    return LanaguageManager::Localize(key);
}

// The member pointer lets the four getters share one lookup. An unknown key logs a warning, while
// an entry whose field is empty gives an empty text silently and is not sent for translation.
std::string DialogueMgr::localized(const std::string& key, std::string DialogueData::*field) const {
    const DialogueData* found = entry(key);
    if (!found) {
        Log::warning(kTag, "the dialogue \"" + key + "\" has no entry in the dialogue table");
        return {};
    }
    const std::string& textKey = found->*field;
    return textKey.empty() ? std::string() : getMultiLanguage(textKey);
}

std::string DialogueMgr::getUnlockContent(const std::string& key) const {
    return localized(key, &DialogueData::unlockText);
}

std::string DialogueMgr::getLockContent(const std::string& key) const {
    return localized(key, &DialogueData::lockText);
}

std::string DialogueMgr::getCompleteTaskContent(const std::string& key) const {
    return localized(key, &DialogueData::completeTaskText);
}

std::string DialogueMgr::getDialogueContent(const std::string& key) const {
    return localized(key, &DialogueData::dialogueContent);
}

void DialogueMgr::showRoleDialogue(const std::string& key, int type, Node* player) {
    const std::string text = type == 2   ? getLockContent(key)
                             : type == 1 ? getUnlockContent(key)
                                         : getCompleteTaskContent(key);
    // Leaves before a window is made; a bubble already on screen stays as it is.
    if (text.empty()) return;
    if (!RoleDialogueUI) {
        PrefebSpawner* spawner = PrefebSpawner::Instance();
        const std::string path = spawner ? spawner->RoleDialogueWindow : std::string("UI/RoleDialogueWindow");
        Node* window = PrefebSpawner::spawn(path, player ? &player->scene()->root() : nullptr);
        RoleDialogueUI = window ? window->getComponent<RoleDialogueWindow>() : nullptr;
        if (!RoleDialogueUI) {
            Log::warning(kTag, "the template " + path + " makes no bubble");
            // A spawned template without the bubble component is removed, otherwise each further
            // attempt would leave one more node in the scene.
            if (window) window->destroy();
            return;
        }
    }
    RoleDialogueUI->setUp(text, player);
}

void DialogueMgr::HideRoleDialogue() {
    if (RoleDialogueWindow* bubble = RoleDialogueUI.get()) bubble->Hide();
}

namespace {

// The scene root of the home, where the windows live (the engine's default parent without it).
Node* homeRoot() {
    BaseTools* tools = BaseTools::Instance();
    Scene* scene = tools ? tools->node().scene() : nullptr;
    return scene ? &scene->root() : nullptr;
}

} // namespace

void DialogueMgr::ShowDialogueUI(const std::string& key, std::function<void()> _action) {
    // Outside the tutorial the player must not pan or zoom the home behind the story; during it
    // this call leaves the camera input alone.
    if (!tutorRunning())
        if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(false);
    if (!dialogueUI) {
        PrefebSpawner* spawner = PrefebSpawner::Instance();
        const std::string path = spawner ? spawner->dialogueWindow : std::string("UI/DialogueWindow");
        Node* window = PrefebSpawner::spawn(path, homeRoot());
        dialogueUI = window ? window->getComponent<DialogueWindow>() : nullptr;
        if (!dialogueUI) {
            Log::warning(kTag, "the template " + path + " makes no story window");
            if (window) window->destroy();
        }
    }
    const std::string text = getDialogueContent(key);
    DialogueWindow* window = dialogueUI.get();
    if (!window) {
        // No window to read in: the story counts as read.
        if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(true);
        // The callback still runs, so a caller waiting for the story to end is not left hanging
        // when the template fails.
        if (_action) _action();
        return;
    }
    // The camera is chosen at each showing, not just at creation, because the window is reused and
    // the tutorial may have started or ended in between. Without an instance or the wanted camera,
    // the main camera serves.
    if (auto* canvas = window->node().getComponent<Canvas>()) {
        BaseTools* tools = BaseTools::Instance();
        Camera* cam =
            tools ? (tutorRunning() ? tools->TutorCamera.get() : tools->MainSceneCamera.get()) : nullptr;
        canvas->camera = cam ? cam : Camera::main();
    }
    // _action is moved into this call and must not be used below it. setUp also comes before
    // RealHide, so that even an empty story has handed over its callback when the window closes.
    window->setUp(nullptr, text, std::move(_action));
    if (text.empty()) {
        // Nothing to tell: the window closes as if the story had been read.
        window->RealHide();
        return;
    }
    window->RoleShow();
}

void DialogueMgr::HideDialogueUI() {
    if (DialogueWindow* window = dialogueUI.get()) window->hide();
}

void DialogueMgr::DestoryObj() {
    if (DialogueWindow* window = dialogueUI.get()) window->node().destroy();
    // Cleared at once, so the test in ShowDialogueUI sees no window and spawns a new one.
    dialogueUI.reset();
}
