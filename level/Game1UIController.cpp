/*
 * Puts the end-of-level windows on screen and moves the player between home and level.
 * playFromHome loads the level scene over the home and switches the home's input off; loadScene
 * undoes both. In between, GameController asks for the finish window after a win and for the
 * load-fail window when a level cannot be built, while the quit dialog is opened from here. Each
 * window is a copy of a template made under this node, and its handle is kept in a field.
 */
#include "level/Game1UIController.h"

#include "characters/BaseTools.h"
#include "characters/RoleMgr.h"
#include "content/AudioMgr.h"
#include "content/BaseStaticAnim.h"
#include "content/ConfigRoot.h"
#include "core/AnimMgr.h"
#include "core/UIManager.h"
#include "level/FailedWindowUI.h"
#include "level/FinishUI.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "level/LevelLoadFailWindow.h"
#include "level/SettingUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

using namespace engine;

namespace {
constexpr const char* kTag = "Game1UIController";
// Longest wait for the A/B group before the catalogue starts with the default group.
constexpr double kGroupWaitSeconds = 5.0;
} // namespace

void Game1UIController::awake() {
    YaSingleMono::awake();
}

// The canvas is drawn by the home scene's camera, which is reached through BaseTools; without that
// camera the canvas keeps the mode it was loaded with.
void Game1UIController::start() {
    BaseTools* tools = BaseTools::Instance();
    Camera* camera = tools ? tools->MainSceneCamera.get() : nullptr;
    if (Canvas* canvas = Canvas::of(node()); canvas && camera) {
        canvas->mode = Canvas::Mode::Camera;
        canvas->camera = camera;
    }
}

Node* Game1UIController::copyWindow(const std::string& path) {
    Node* copy = Engine::current().instantiate(path, &node());
    if (!copy) {
        Log::warning(kTag, "no window template " + path + "; register the level scene's templates");
        return nullptr;
    }
    copy->setLocalScale({1, 1, 1});
    copy->setLocalPosition({0, 0, 0});
    return copy;
}

void Game1UIController::showFinishPanel() {
    Node* copy = copyWindow(finishUIPrefeb);
    if (!copy) return;
    finishiPanel = copy;
    if (auto* finish = copy->getComponent<FinishUI>()) {
        // The wired controller comes first and the singleton is the fallback; with neither, the
        // win counts as an ordinary one. The flag is set before Init so that it is in place when
        // Init runs.
        const GameController* session = controller ? controller.get() : GameController::Instance();
        finish->replay = session && session->isReplay();
        finish->Init();
    }
}

void Game1UIController::showLevelFailPanel() {
    Node* copy = copyWindow(LoadFailPrefeb);
    if (!copy) return;
    LoadfailedPanel = copy;
    if (auto* window = copy->getComponent<LevelLoadFailWindow>()) window->Init();
}

// The work runs in the button animation's callback, so it holds a Handle instead of a bare this
// and does nothing if the screen is gone by then.
void Game1UIController::showFailedPanel() {
    Handle<Game1UIController> self(this);
    BaseStaticAnim::ButtonShiny(quitButton ? &quitButton->node() : nullptr, [self] {
        if (!self) return;
        if (SettingUI* drop = self->setting.get()) drop->HideSettingPanel();
        // The dialog opens and closes many times in a level: its one copy is shown again.
        Node* copy = self->failedPanel.get();
        if (!copy) copy = self->copyWindow(self->failedPanelPrefeb);
        if (!copy) return;
        self->failedPanel = copy;
        if (auto* dialog = copy->getComponent<FailedWindowUI>()) dialog->Init(self->controller.get());
    });
}

void Game1UIController::OnMusicButton() {
    BaseStaticAnim::ButtonShiny(musicButton ? &musicButton->node() : nullptr, nullptr);
}

void Game1UIController::OnVoiceButton() {
    BaseStaticAnim::ButtonShiny(voiceButton ? &voiceButton->node() : nullptr, nullptr);
}

void Game1UIController::OnVibrateButton() {
    BaseStaticAnim::ButtonShiny(vibrateButton ? &vibrateButton->node() : nullptr, nullptr);
}

void Game1UIController::loadScene() {
    auto& engine = Engine::current();
    // A second call finds the scene already unloaded and stops here, so the main menu is not
    // pushed twice.
    if (!engine.scene(levelScene)) return;
    if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimOpen();
    engine.unloadScene(levelScene);
    if (BaseTools* tools = BaseTools::Instance()) tools->MainSceneActivite(true);
    UIManager::Instance().PushPanel(UIPanelType::MainMenu);
    if (RoleMgr* roles = RoleMgr::Instance()) roles->ResetRoleStateWhenCompletedGame();
    Log::info(kTag, "back home");
}

Routine Game1UIController::playFromHome() {
    const double since = Time::time();
    // With no group, a wait begun at 12.0 s ends at the first check after 17.0 s.
    co_await until([since] {
        ConfigRoot* root = ConfigRoot::Instance();
        return (root && !root->CurrentAB.empty()) || Time::time() - since > kGroupWaitSeconds;
    });
    LevelDataMgr::Instance().Init();
    auto& engine = Engine::current();
    // Leaving here keeps the home's input on, since it is switched off only after the load is
    // requested.
    if (!engine.hasSceneBuilder(levelScene)) {
        Log::warning("LevelScene", "the level scene is not registered; call LevelScene::registerWith");
        co_return;
    }
    engine.loadAdditive(levelScene);
    if (BaseTools* tools = BaseTools::Instance()) tools->MainSceneActivite(false);
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(2);
}
