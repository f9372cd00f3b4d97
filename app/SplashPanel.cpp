/*
 * Runs the start-up screen: it shows the title and the compliance notice, downloads a package,
 * waits for the configuration and then hands over to the story panel or the main menu. OnEnter()
 * starts loading(), which starts waiting() once the download has ended, and waiting() replaces
 * this panel with the next. Home panning is off from OnEnter() to OnExit().
 */
#include "app/SplashPanel.h"

#include "characters/BaseTools.h"
#include "compliance/AntiAddictionMgr.h"
#include "compliance/ConfigCN.h"
#include "content/DownloadProgress.h"
#include "content/LanaguageManager.h"
#include "content/NetConfigManager.h"
#include "core/CommonUtils.h"
#include "core/EventMgr.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/PanController.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteCache.h"
#include "tutorial/TutorEnterGame.h"

#include <string>

using namespace engine;

namespace {

// The stored setting wins, then the manager's value; with neither the switch counts as 1, so the
// notice is shown.
int storedSwitch() {
    const AntiAddictionMgr* mgr = AntiAddictionMgr::Instance();
    return Settings::current().get(SettingKeys::fcmSystemSwitch, mgr ? mgr->systemSwitch() : 1);
}

// Polled by waiting(). A manager that does not exist yet counts as not arrived, as does an empty
// list.
bool configurationArrived() {
    const ConfigCN* compliance = ConfigCN::Instance();
    const NetConfigManager* groups = NetConfigManager::Instance();
    return compliance && !compliance->configItemsList.empty() && groups && !groups->netItemsList.empty();
}

} // namespace

void SplashPanel::awake() {
    if (!canvasGroup) canvasGroup = node().getComponent<CanvasGroup>();
    CommonUtils::getChannelName();
    if (Image* picture = title.get()) picture->setSprite(SpriteCache::load(titlePicture()));
    // A URL set beforehand is kept; only an empty one is built from the build settings.
    if (testUrl.empty()) testUrl = BuildSettings::instance().string("packageBaseUrl") + packagePath;
    // Shows the state known now; the event connected next refreshes it when the switch changes.
    showCompliance();
    keepConnection(
        EventMgr::GetAntiAddictionSwitchAction.connect(this, &SplashPanel::getAntiAddictionSwitch));
}

std::string SplashPanel::titlePicture() {
    // The title in the language of the texts.
    return LanaguageManager::usesChinese(Device::systemLanguage()) ? "Title/titleCN" : "Title/titleEN";
}

void SplashPanel::showCompliance() {
    // Any value other than 1 hides both the certificate text and the button.
    const bool shown = storedSwitch() == 1;
    if (Node* text = certificate.get()) text->setActive(shown);
    if (Node* button = FcmBtn.get()) button->setActive(shown);
}

void SplashPanel::getAntiAddictionSwitch() {
    const AntiAddictionMgr* mgr = AntiAddictionMgr::Instance();
    Log::line("getAntiAddictionSwitch: " + std::to_string(mgr ? mgr->systemSwitch() : 1));
    showCompliance();
}

void SplashPanel::OnEnter() {
    BaseTools::SetHomePan(false);
    startRoutine(loading());
}

Routine SplashPanel::loading() {
    std::shared_ptr<AssetPackage> package;
    if (DownloadProgress* download = progress.get())
        package = co_await download->StartAsyncResources(testUrl);
    else
        Log::warning("SplashPanel", "no progress bar to download the start-up package with");
    // Only the download's outcome matters here: the package itself is not used.
    Log::line(package ? "Splash panel:       assetBundle used finished ------------ "
                      : "assetBundle == null");
    // Reached after a failed download or without a progress bar too, so the game still opens.
    startRoutine(waiting());
}

Routine SplashPanel::waiting() {
    // Taken after the download, so the minimum display time does not include it.
    startLoadTime = float(Time::time());
    // Its pictures decode on the workers during the wait, so the frame that opens it does not.
    if (preloadStory && Settings::current().get(SettingKeys::ComletedAction) == 0) preloadStory();
    // Has no time limit: the panel stays until both lists have entries.
    co_await until(configurationArrived);
    const double waited = Time::time() - startLoadTime;
    // Only the rest is waited for: with a minimum of 3 s and 1.2 s gone, 1.8 s remain.
    if (waited < minimumSeconds) co_await seconds(minimumSeconds - waited);

    UIManager& panels = UIManager::Instance();
    // OnExit() destroys this panel's node, so the lines after this use only locals and shared
    // managers, not the panel's members.
    panels.PopPanel();
    if (Settings::current().get(SettingKeys::ComletedAction) == 0) {
        panels.PushPanel(UIPanelType::ActionPanel);
        co_return;
    }
    // The first-entry tutorial shows the home through its own camera until it is done.
    if (!TutorEnterGame::IsCompletedEnterGameTutor())
        if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraShowByType(1);
    panels.PushPanel(UIPanelType::MainMenu);
}

void SplashPanel::OnExit() {
    Log::line("Exit----");
    BaseTools::SetHomePan(true);
    node().destroy();
}

void SplashPanel::ClickOnFcm() {
    if (AntiAddictionMgr* mgr = AntiAddictionMgr::Instance()) mgr->ShowWarning();
}
