/*
 * Drives the home's main menu: its buttons, the settings popup with the comfort and progress
 * pages, and the guides for new players. awake finds the nodes by path and wires the buttons;
 * OnEnter refreshes what is shown and slides the pieces in, after which checkTutorials decides on
 * a guide, and OnExit slides them out. Most handlers play the press effect first and do their work
 * in its callback, guarded by a handle to the panel. The flag show tells whether the settings are
 * open, and onClickTask keeps the star counter in place while the task panel is open.
 */
#include "home/MainMenuPanel.h"

#include "characters/BaseTools.h"
#include "characters/RoleMgr.h"
#include "compliance/AntiAddictionMgr.h"
#include "content/AudioMgr.h"
#include "content/AudioSwitches.h"
#include "content/BaseStaticAnim.h"
#include "content/LanaguageManager.h"
#include "core/AnimMgr.h"
#include "core/GameDataMgr.h"
#include "core/LeftHandedMirror.h"
#include "core/ProgressDocument.h"
#include "core/SAUtil.h"
#include "core/SettingKeys.h"
#include "core/TGAEvent.h"
#include "core/UIManager.h"
#include "home/CreateHomeScene.h"
#include "home/SkinItemData.h"
#include "home/TaskManager.h"
#include "level/Game1UIController.h"
#include "level/LevelDataMgr.h"
#include "level/LevelReplayMgr.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PanController.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorEnterGame.h"
#include "tutorial/TutorMgr.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* kTag = "MainMenuPanel";

// Where each piece slides from and to (anchored x).
struct Slide {
    float out, in;
};
// For task, replay and play both ends are multiplied by sideOf, so the values here are those for a
// side of 1; star and setting use them as they stand.
constexpr Slide kStar{-180, 246.7f}, kTask{-250, 98}, kPlay{390.5f, -73}, kSetting{260.5f, -55};
constexpr Slide kReplay = kTask; // above the task button

// Without a TaskManager the answer is no, which hides the red dot and holds back the task guide.
bool canPayForATask() {
    const TaskManager* tasks = TaskManager::Instance();
    return tasks && tasks->taskRedTips();
}

void hideTutor() {
    if (TutorMgr* guide = TutorMgr::Instance()) guide->HideTutor();
}

// An empty handle and a node without a Button both give null, so callers need a single check.
Button* buttonOf(const Handle<Node>& n) {
    return n ? n->getComponent<Button>() : nullptr;
}

// What the player reads when a backup is refused.
const char* refusalKey(ProgressDocument::Problem problem) {
    // Problems without a text of their own, a failed write among them, share the last key.
    switch (problem) {
    case ProgressDocument::Problem::Unreadable:
        return "UI_progress_missing";
    case ProgressDocument::Problem::Damaged:
        return "UI_progress_damaged";
    case ProgressDocument::Problem::Foreign:
        return "UI_progress_foreign";
    case ProgressDocument::Problem::Newer:
        return "UI_progress_newer";
    case ProgressDocument::Problem::Tampered:
        return "UI_progress_tampered";
    default:
        return "UI_progress_write_failed";
    }
}

// The child named "close" is the mark for switched off; a button without it is left alone.
void showOffMarker(const Handle<Node>& button, bool off) {
    if (Node* n = button.get())
        if (Node* marker = n->find("close")) marker->setActive(off);
}

} // namespace

void MainMenuPanel::awake() {
    Node& root = node();
    TaskButton = root.find("IconPanel/TaskButton");
    SettingButton = root.find("IconPanel/SettingButton");
    PlayButton = root.find("IconPanel/PlayButton");
    MusicButton = root.find("IconPanel/SettingPanel2/settingParent/music");
    VoiceButton = root.find("IconPanel/SettingPanel2/settingParent/voice");
    VibrateButton = root.find("IconPanel/SettingPanel2/settingParent/vibrate");
    PravicyButton = root.find("IconPanel/SettingPanel2/settingParent/Pravicy");
    ContactUsButton = root.find("IconPanel/SettingPanel2/settingParent/ContactUs");
    HideSettingButton = root.find("IconPanel/SettingPanel2/settingParent/HideSettingBtn");
    TermOfUseButton = root.find("IconPanel/SettingPanel2/settingParent/termofUse");
    ComfortButton = root.find("IconPanel/SettingPanel2/settingParent/Comfort");
    ComfortPage = root.find("IconPanel/SettingPanel2/settingParent/ComfortPage");
    ComfortBackButton = root.find("IconPanel/SettingPanel2/settingParent/ComfortPage/BackButton");
    const char* comfortRows[] = {"LargeText", "ColourSafe", "ReducedMotion", "LeftHanded", "Magnifier"};
    // Row i belongs to ComfortSettings::options[i]. The assertion checks only the number of names,
    // so a change in the order of the options must be made in this list too.
    static_assert(std::size(comfortRows) == ComfortSettings::options.size());
    if (Node* page = ComfortPage.get())
        for (size_t i = 0; i < ComfortSwitches.size(); ++i)
            ComfortSwitches[i] = page->find(comfortRows[i]);
    StarObject = root.find("IconPanel/StarImage");
    StarImage = StarObject;
    ProgressButton = root.find("IconPanel/SettingPanel2/settingParent/Progress");
    ProgressPage = root.find("IconPanel/SettingPanel2/settingParent/ProgressPage");
    ProgressBackButton = root.find("IconPanel/SettingPanel2/settingParent/ProgressPage/BackButton");
    SaveProgressButton = root.find("IconPanel/SettingPanel2/settingParent/ProgressPage/SaveProgress");
    RestoreProgressButton = root.find("IconPanel/SettingPanel2/settingParent/ProgressPage/RestoreProgress");
    ReplayButton = root.find("IconPanel/ReplayButton");

    // The table refers to the handles themselves, so it has to come after the lookups above;
    // wiring earlier would find them empty.
    const struct {
        const Handle<Node>& button;
        void (MainMenuPanel::*handler)();
    } wiring[] = {
        {TaskButton, &MainMenuPanel::OnTaskButton},
        {SettingButton, &MainMenuPanel::OnSettingButton},
        {PlayButton, &MainMenuPanel::OnPlayButton},
        {MusicButton, &MainMenuPanel::OnMusicButton},
        {VoiceButton, &MainMenuPanel::OnVoiceButton},
        {PravicyButton, &MainMenuPanel::OnPravicyButton},
        {ContactUsButton, &MainMenuPanel::OnContactUsButton},
        {VibrateButton, &MainMenuPanel::OnVibrateButton},
        {HideSettingButton, &MainMenuPanel::OnHideSettingButton},
        {TermOfUseButton, &MainMenuPanel::OnTermOfUseButton},
        {ComfortButton, &MainMenuPanel::OnComfortButton},
        {ComfortBackButton, &MainMenuPanel::OnComfortBackButton},
        {ProgressButton, &MainMenuPanel::OnProgressButton},
        {ProgressBackButton, &MainMenuPanel::OnProgressBackButton},
        {SaveProgressButton, &MainMenuPanel::OnSaveProgressButton},
        {RestoreProgressButton, &MainMenuPanel::OnRestoreProgressButton},
        {ReplayButton, &MainMenuPanel::OnReplayButton},
    };
    for (const auto& w : wiring) {
        // A missing button costs only its own press: the loop warns and goes on to wire the
        // others.
        if (Button* b = buttonOf(w.button))
            b->onClick.add(this, w.handler);
        else
            Log::warning(kTag, "a menu button is missing from the template; its press does nothing");
    }
    Handle<MainMenuPanel> self(this);
    for (size_t i = 0; i < ComfortSwitches.size(); ++i) {
        Button* b = buttonOf(ComfortSwitches[i]);
        if (!b) {
            Log::warning(kTag, "a comfort switch is missing from the template; its press does nothing");
            continue;
        }
        // Copied into the callback, which runs long after this loop has ended.
        const ComfortSettings::Option option = ComfortSettings::options[i];
        b->onClick.add([self, option] {
            if (self) self->OnComfortSwitch(option);
        });
    }
    // The confirmation box is optional here: without it, or without one of its buttons, the
    // remaining wiring is unaffected.
    if (Node* confirm = restoreConfirm.get()) {
        if (Button* yes = buttonOf(confirm->find("OK")))
            yes->onClick.add(this, &MainMenuPanel::OnRestoreConfirmed);
        if (Button* no = buttonOf(confirm->find("Cancel")))
            no->onClick.add(this, &MainMenuPanel::OnRestoreCancelled);
    }
    // The task panel's stars fly from the counter's icon.
    if (BaseTools* tools = BaseTools::Instance())
        if (Node* icon = root.find("IconPanel/StarImage/Starbg")) tools->starObject = icon;
    // Sets the starting height, and x and z to 0; empty entries are skipped.
    for (auto& item : moveObj)
        if (item) item->setLocalPosition({0, InitialYPos, 0});
}

void MainMenuPanel::update() {
    // Once the catalogue is in and a level has been won.
    if (Node* replay = ReplayButton.get()) {
        // Checked on every update, so the button follows the count without being told. setActive
        // is called only when the state really changes.
        const bool won = LevelReplayMgr::wonCount() > 0;
        if (replay->activeSelf() != won) replay->setActive(won);
    }
    if (Node* marker = offlineMarker.get()) {
        // Only a last request that could not reach the network shows the marker; any other state
        // hides it.
        const bool offline = HttpClient::instance().lastReach() == HttpClient::Reach::Unreachable;
        if (marker->activeSelf() != offline) marker->setActive(offline);
    }
}

void MainMenuPanel::onDestroy() {
    for (const Handle<Node>* button : {&TaskButton, &SettingButton, &PlayButton})
        if (Button* b = buttonOf(*button)) b->onClick.removeAll(this);
}

void MainMenuPanel::OnEnter() {
    // These three flags mean "off": true shows the marker on the button. They are read anew at
    // each entry, so a change made elsewhere is picked up.
    musicBtnToggle = AudioSwitches::musicOff();
    soundBtnToggle = AudioSwitches::soundOff();
    vibrateBtnToggle = AudioSwitches::vibrateOff();
    // OnPlayButton disables the button at the first press; entering the menu again is what makes
    // it usable.
    if (Button* play = buttonOf(PlayButton)) play->setInteractable(true);
    if (AntiAddictionMgr* compliance = AntiAddictionMgr::Instance()) compliance->CheckCertifiction();
    TaskRedTips(canPayForATask());
    // Must come before onClickTask is cleared: slideIn reads the flag to tell whether the counter
    // never left. Cleared first, the counter would jump out and slide in again after the task
    // panel.
    slideIn();
    setInput(true);
    onClickTask = false;
    SetUI();
}

void MainMenuPanel::slideIn() {
    Handle<MainMenuPanel> self(this);
    if (!onClickTask) SAUtil::MoveX(StarObject.get(), kStar.out, kStar.in, slideSeconds, nullptr);
    // With a side of -1 the play button would travel from -390.5 to 73 instead of from 390.5 to
    // -73.
    const float task = sideOf(TaskButton), replay = sideOf(ReplayButton), play = sideOf(PlayButton);
    SAUtil::MoveX(TaskButton.get(), task * kTask.out, task * kTask.in, slideSeconds, nullptr);
    SAUtil::MoveX(ReplayButton.get(), replay * kReplay.out, replay * kReplay.in, slideSeconds, nullptr);
    // The guides point at the buttons, so they are left to the callback of this slide instead of
    // starting while the buttons move.
    SAUtil::MoveX(PlayButton.get(), play * kPlay.out, play * kPlay.in, slideSeconds, [self] {
        if (self) self->checkTutorials();
    });
    SAUtil::MoveX(SettingButton.get(), kSetting.out, kSetting.in, slideSeconds, nullptr);
}

void MainMenuPanel::OnExit() {
    // Closing also resets show, so the next press on the settings button opens the popup rather
    // than closing a hidden one.
    if (show) closeSettings();
    slideOut();
    setInput(false);
}

void MainMenuPanel::slideOut() {
    // The task panel's stars fly from the counter: it stays while that panel is open.
    if (!onClickTask) SAUtil::MoveX(StarObject.get(), kStar.in, kStar.out, slideSeconds, nullptr);
    const float task = sideOf(TaskButton), replay = sideOf(ReplayButton), play = sideOf(PlayButton);
    // The same distances as in slideIn with the ends exchanged, so both methods must use the same
    // side for a piece.
    SAUtil::MoveX(TaskButton.get(), task * kTask.in, task * kTask.out, slideSeconds, nullptr);
    SAUtil::MoveX(ReplayButton.get(), replay * kReplay.in, replay * kReplay.out, slideSeconds, nullptr);
    SAUtil::MoveX(PlayButton.get(), play * kPlay.in, play * kPlay.out, slideSeconds, nullptr);
    SAUtil::MoveX(SettingButton.get(), kSetting.in, kSetting.out, slideSeconds, nullptr);
}

float MainMenuPanel::sideOf(const Handle<Node>& n) {
    // A node without a mirror, or an empty handle, gives 1 and keeps the positions as written.
    const auto* mirror = n ? n->getComponent<LeftHandedMirror>() : nullptr;
    return mirror ? mirror->side() : 1.0f;
}

void MainMenuPanel::OnPause() {
    setInput(false);
}
void MainMenuPanel::OnResume() {
    setInput(true);
}

void MainMenuPanel::setInput(bool on) {
    // Input of the whole menu is switched through this one group; without it the call changes
    // nothing.
    if (CanvasGroup* group = canvasGroup.get()) {
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

void MainMenuPanel::SetUI() {
    // A snapshot: later changes of stars or level show only after the next SetUI.
    if (Text* stars = starText.get()) stars->setText(std::to_string(GameDataMgr::Instance().getStar()));
    if (Text* level = levelText.get())
        level->setText(std::to_string(LevelDataMgr::Instance().getCurrentLevelIndex()));
}

void MainMenuPanel::TaskRedTips(bool state) {
    if (Node* dot = taskRedTips.get()) dot->setActive(state);
}

void MainMenuPanel::checkTutorials() {
    TutorMgr* guide = TutorMgr::Instance();
    // Until the first-entry tutorial is completed none of the guides further down is reached,
    // whether or not the tutorial is present in the scene.
    if (!TutorEnterGame::IsCompletedEnterGameTutor()) {
        // The first-entry tutorial takes the menu from here, on this panel's node; the menu's own guides
        // come on its next entry.
        if (TutorEnterGame* tutor = TutorEnterGame::Instance()) {
            tutor->StartTutor(&node());
            return;
        }
        Log::warning("MainMenuPanel", "no first-entry tutorial in this scene; the home keeps its own camera");
        // Does for the camera what is needed when no tutorial is there to take the menu over.
        if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraShowByType(0);
        return;
    }
    auto& settings = Settings::current();
    if (!settings.hasKey(SettingKeys::tutor1) && PlayButton) {
        TGAEvent::TrackGuide(1);
        // Stored before the arrow is shown, so this guide gets one chance, even if the "pos" child
        // or TutorMgr is missing.
        settings.set(SettingKeys::tutor1, 1);
        Node* pos = PlayButton->find("pos");
        const Image* picture = PlayButton->getComponent<Image>();
        if (guide && pos)
            guide->ShowArrowWithDialogueTutor(
                pos, PlayButton->size(), LanaguageManager::Localize("UI_guide_dialogue1"),
                picture ? picture->sprite() : nullptr, {650, 430}, 1200, TutorArrow::FaceBotRight);
    }
    // Unlike the play guide, this one does not write its key here. It comes back on later entries
    // for as long as the key is absent and a task can be paid for.
    if (!settings.hasKey(SettingKeys::taskTutor) && canPayForATask() && TaskButton) {
        TGAEvent::TrackGuide(4);
        Node* pos = TaskButton->find("pos");
        const Image* picture = pos ? pos->getComponent<Image>() : nullptr;
        if (guide && pos)
            guide->ShowArrowWithDialogueTutor(
                pos, pos->size(), LanaguageManager::Localize("UI_guide_dialogue3"),
                picture ? picture->sprite() : nullptr, {650, 430}, 1200, TutorArrow::FaceBotLeft);
    }
    // Started whatever happened above; the routine checks its own conditions.
    startRoutine(longPressTutorial());
}

Routine MainMenuPanel::longPressTutorial() {
    auto& settings = Settings::current();
    // Runs only while the current level index is exactly 3, and only as long as its key has not
    // been stored.
    if (LevelDataMgr::Instance().getCurrentLevelIndex() != 3 ||
        settings.hasKey(SettingKeys::ChangeDecorateTutor))
        co_return;
    // Stored before the piece is looked up, so a house without that piece uses up the guide too.
    settings.set(SettingKeys::ChangeDecorateTutor, 1);
    CreateHomeScene* home = CreateHomeScene::Instance();
    // Held by handle because the piece may be destroyed during the wait below.
    Handle<Node> target(home ? home->GetTargetObject("1loushafa0") : nullptr);
    if (!target) co_return;
    Camera* camera = BaseTools::HomeCamera();
    // Sends the camera to the piece first. A missing camera, controller or item data skips only
    // the move; the guide still follows.
    if (auto* pan = camera ? camera->node().getComponent<PanController>() : nullptr)
        if (auto* data = target->getComponent<SkinItemData>())
            pan->targetPosition = {data->itemPos.x, data->itemPos.y, -10};
    co_await seconds(0.3);
    TutorMgr* guide = TutorMgr::Instance();
    // Checked again after the wait, in which the house or the guide manager may have gone.
    if (!guide || !target) co_return;
    guide->ChangeDecorateTutor = true;
    const auto* render = target->getComponent<SpriteRenderer>();
    guide->showLongPressHand(target.get(), {430, 355}, render ? render->sprite : nullptr,
                             LanaguageManager::Localize("UI_guide_dialogue8"), 500);
}

void MainMenuPanel::OnTaskButton() {
    // The effect's callback may run after the panel has been destroyed, when a plain this would
    // dangle; the handle is then empty and the press is dropped. The handlers below use the same
    // pattern.
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(TaskButton.get(), [self] {
        if (!self) return;
        hideTutor();
        // Has to be set before the panels change, because slideOut reads it to leave the counter
        // where it is, as the target for the task panel's stars.
        self->onClickTask = true;
        UIManager& panels = UIManager::Instance();
        // The menu goes before the new panel comes; in the opposite order the pop would take the
        // task panel.
        panels.PopPanel();
        panels.PushPanel(UIPanelType::Task);
        TGAEvent::TrackEvent("task_pageclick");
    });
}

void MainMenuPanel::OnReplayButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(ReplayButton.get(), [self] {
        if (!self) return;
        hideTutor();
        UIManager& panels = UIManager::Instance();
        // As for the task panel, pop first and push second. onClickTask stays false here, so the
        // counter slides out with the rest.
        panels.PopPanel();
        panels.PushPanel(UIPanelType::Replay);
    });
}

void MainMenuPanel::OnPlayButton() {
    Button* play = buttonOf(PlayButton);
    // The button is disabled at once, not in the callback, so a second press during the effect
    // cannot start a second level.
    if (play && !play->interactable()) return;
    if (play) play->setInteractable(false);
    BaseStaticAnim::ButtonShiny(PlayButton.get(), [] {
        hideTutor();
        if (AnimMgr* curtain = AnimMgr::Instance()) curtain->PlaySwitchSceneAnimClose();
        if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBgmByType(2);
        UIManager::Instance().PopPanel();
        // Ownerless: the menu's own node may be covered or re-entered meanwhile.
        Engine::current().startRoutine(enterLevel(), nullptr);
    });
}

Routine MainMenuPanel::enterLevel(bool trackPlay) {
    // Leaves time after the press for the curtain and the menu's slide before the level is loaded.
    co_await seconds(levelDelaySeconds);
    if (RoleMgr* roles = RoleMgr::Instance()) roles->SetDialogueHideWhenPlayGame();
    if (trackPlay) TGAEvent::TrackEvent("task_goplay");
    Routine play = Game1UIController::playFromHome();
    co_await play;
    // OnPlayButton has hidden the guides already, but one may have come up since:
    // longPressTutorial, for example, waits 0.3 seconds before it shows its hand.
    hideTutor();
}

void MainMenuPanel::OnSettingButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(SettingButton.get(), [self] {
        if (!self) return;
        // One button both opens and closes. show is read when the callback runs, not at the press.
        if (self->show)
            self->closeSettings();
        else
            self->openSettings();
    });
}

void MainMenuPanel::OnHideSettingButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(HideSettingButton.get(), [self] {
        if (self) self->closeSettings();
    });
}

void MainMenuPanel::openSettings() {
    show = true;
    // Both pages are put away first, so the popup opens on its main page wherever the player left
    // it last time.
    showComfortPage(false);
    showProgressPage(false);
    if (Node* popup = settingObj.get()) popup->setActive(true);
    if (Node* content = parent.get()) {
        // Stops a closing animation still under way; otherwise it would go on shrinking the
        // content and its end would hide the popup just opened.
        Tweens::kill(*content);
        content->setLocalScale({0, 0, 0});
        Tweens::scale(*content, {1, 1, 1}, popupOpenSeconds)->setMotion(Motion::Glide);
    }
    refreshMarkers();
    refreshComfort();
}

void MainMenuPanel::closeSettings() {
    // Cleared at the start of the animation, so a press while the popup is shrinking opens it
    // again.
    show = false;
    Node* content = parent.get();
    // With no content to animate, the popup is hidden at once.
    if (!content) {
        if (Node* popup = settingObj.get()) popup->setActive(false);
        return;
    }
    Tweens::kill(*content);
    // A copy of the handle is all the callback needs, so the popup is hidden even if the panel has
    // gone by then.
    Handle<Node> popup = settingObj;
    Tweens::scale(*content, {0, 0, 0}, popupCloseSeconds)->setMotion(Motion::Glide)->onComplete([popup] {
        if (popup) popup->setActive(false);
    });
}

void MainMenuPanel::refreshMarkers() {
    // The flags already mean "off", so they are passed on without being inverted.
    showOffMarker(MusicButton, musicBtnToggle);
    showOffMarker(VoiceButton, soundBtnToggle);
    showOffMarker(VibrateButton, vibrateBtnToggle);
}

void MainMenuPanel::refreshComfort() {
    for (size_t i = 0; i < ComfortSwitches.size(); ++i) {
        Node* row = ComfortSwitches[i].get();
        if (!row) continue;
        // Asks the settings each time instead of keeping a copy, so the marks cannot drift from
        // the stored choice. One of "On" and "Off" is shown, the other hidden.
        const bool on = ComfortSettings::isOn(ComfortSettings::options[i]);
        if (Node* mark = row->find("On")) mark->setActive(on);
        if (Node* mark = row->find("Off")) mark->setActive(!on);
    }
}

void MainMenuPanel::showComfortPage(bool on) {
    if (Node* page = ComfortPage.get()) page->setActive(on);
    if (on) refreshComfort();
}

void MainMenuPanel::OnComfortButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(ComfortButton.get(), [self] {
        if (self) self->showComfortPage(true);
    });
}

void MainMenuPanel::OnComfortBackButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(ComfortBackButton.get(), [self] {
        if (self) self->showComfortPage(false);
    });
}

void MainMenuPanel::OnComfortSwitch(ComfortSettings::Option option) {
    Handle<MainMenuPanel> self(this);
    // The option's number is used as the index of its switch, so the enumerators must be numbered
    // in the order of ComfortSwitches.
    BaseStaticAnim::ButtonShiny(ComfortSwitches[size_t(option)].get(), [self, option] {
        if (!self) return;
        // The present value is read inside the callback, so two quick presses flip the option
        // twice and end where they began.
        ComfortSettings::set(option, !ComfortSettings::isOn(option));
        self->refreshComfort();
    });
}

void MainMenuPanel::OnMusicButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(MusicButton.get(), [self] {
        if (!self) return;
        // The flag means "off", so its old value is the new "on" value: with music off it is true,
        // setMusic(true) turns music on, and the flag then becomes false and the marker
        // disappears. Inverting the flag before this call would store the state it already had.
        AudioSwitches::setMusic(self->musicBtnToggle);
        self->musicBtnToggle = !self->musicBtnToggle;
        self->refreshMarkers();
    });
}

void MainMenuPanel::OnVoiceButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(VoiceButton.get(), [self] {
        if (!self) return;
        // The old "off" value serves as the new "on" value, as in OnMusicButton; the call must
        // stay ahead of the inversion.
        AudioSwitches::setSound(self->soundBtnToggle);
        self->soundBtnToggle = !self->soundBtnToggle;
        self->refreshMarkers();
    });
}

void MainMenuPanel::OnVibrateButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(VibrateButton.get(), [self] {
        if (!self) return;
        // The same order again: store first, then invert, then redraw the markers.
        AudioSwitches::setVibrate(self->vibrateBtnToggle);
        self->vibrateBtnToggle = !self->vibrateBtnToggle;
        self->refreshMarkers();
    });
}

void MainMenuPanel::OnPravicyButton() {
    BaseStaticAnim::ButtonShiny(PravicyButton.get(), [] {
        // The two parts are joined as they are, so the slash between them must come from the
        // setting or from the path.
        Device::openUrl(BuildSettings::instance().string("policyBaseUrl") + privacyPath);
    });
}

void MainMenuPanel::OnTermOfUseButton() {
    BaseStaticAnim::ButtonShiny(TermOfUseButton.get(), [] {
        Device::openUrl(BuildSettings::instance().string("policyBaseUrl") + termsPath);
    });
}

void MainMenuPanel::OnContactUsButton() {
    // Opens at once, with no press effect in between.
    if (Node* panel = CompliancePanelObj.get()) panel->setActive(true);
}

void MainMenuPanel::showProgressPage(bool on) {
    if (Node* page = ProgressPage.get()) page->setActive(on);
    // Done on opening and on leaving alike, so neither an unanswered question nor an old result is
    // waiting at the next visit.
    if (Node* confirm = restoreConfirm.get()) confirm->setActive(false);
    showProgressStatus("");
}

void MainMenuPanel::OnProgressButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(ProgressButton.get(), [self] {
        if (self) self->showProgressPage(true);
    });
}

void MainMenuPanel::OnProgressBackButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(ProgressBackButton.get(), [self] {
        if (self) self->showProgressPage(false);
    });
}

void MainMenuPanel::showProgressStatus(const std::string& text) {
    if (Text* status = progressStatus.get()) status->setText(text);
}

void MainMenuPanel::OnSaveProgressButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(SaveProgressButton.get(), [self] {
        if (!self) return;
        const std::string path = ProgressDocument::defaultPath();
        // On success the player sees the message with the file's path on a second line; on failure
        // only a general text, while the details go to the log.
        const auto result = ProgressDocument::ExportToFile(path, Settings::current());
        Log::info(kTag, result.message);
        self->showProgressStatus(result.ok() ? LanaguageManager::Localize("UI_progress_saved") + "\n" + path
                                             : LanaguageManager::Localize("UI_progress_save_failed"));
    });
}

void MainMenuPanel::OnRestoreProgressButton() {
    Handle<MainMenuPanel> self(this);
    BaseStaticAnim::ButtonShiny(RestoreProgressButton.get(), [self] {
        if (!self) return;
        // Only a file that would be taken is offered; any other says why at once.
        const auto checked = ProgressDocument::CheckFile(ProgressDocument::defaultPath());
        // A refused file never reaches the question: the reason is shown in the player's language
        // and the full message is logged.
        if (!checked.ok()) {
            Log::info(kTag, checked.message);
            self->showProgressStatus(LanaguageManager::Localize(refusalKey(checked.problem)));
            return;
        }
        // Removes the refusal of an earlier attempt before the question appears.
        self->showProgressStatus("");
        if (Node* confirm = self->restoreConfirm.get()) confirm->setActive(true);
    });
}

void MainMenuPanel::OnRestoreConfirmed() {
    Handle<MainMenuPanel> self(this);
    Node* confirm = restoreConfirm.get();
    // Only the effect plays here; the restore itself waits for the callback and is dropped if the
    // panel has gone.
    BaseStaticAnim::ButtonShiny(confirm ? confirm->find("OK") : nullptr, [self] {
        if (self) self->restoreNow();
    });
}

void MainMenuPanel::restoreNow() {
    if (Node* confirm = restoreConfirm.get()) confirm->setActive(false);
    // Reads the file again rather than relying on the check made before the question, since it may
    // have changed in between; hence a second refusal path with the same texts.
    const auto result =
        ProgressDocument::ImportFromFile(ProgressDocument::defaultPath(), Settings::current());
    Log::info(kTag, result.message);
    if (!result.ok()) {
        showProgressStatus(LanaguageManager::Localize(refusalKey(result.problem)));
        return;
    }
    // Stars, level, tasks, looks and floors are held in memory all over the home: a new start reads them
    // all from the restored store. Nothing may be pressed meanwhile.
    showProgressStatus(LanaguageManager::Localize("UI_progress_restored"));
    setInput(false);
    // The delay keeps the message on screen for a moment before the app restarts.
    invoke(restartDelaySeconds, [] { Device::restart(); });
}

void MainMenuPanel::OnRestoreCancelled() {
    // The callback needs only the box, so it holds that handle and not the panel. Cancelling
    // changes no progress: up to here the file has only been checked.
    Handle<Node> confirm = restoreConfirm;
    BaseStaticAnim::ButtonShiny(confirm ? confirm->find("Cancel") : nullptr, [confirm] {
        if (confirm) confirm->setActive(false);
    });
}
