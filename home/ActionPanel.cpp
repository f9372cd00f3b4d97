#include "home/ActionPanel.h"

#include "characters/BaseTools.h"
#include "core/SettingKeys.h"
#include "core/UIManager.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/PanController.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "tutorial/TutorEnterGame.h"

#include <string>

using namespace engine;

namespace {

// Stored and written at once, so a story cut short by a kill is never shown again.
void storeCompleted() {
    Settings& store = Settings::current();
    store.set(SettingKeys::ComletedAction, 1);
    store.flush();
}

} // namespace

void ActionPanel::awake() {
    if (!canvasGroup) canvasGroup = node().getComponent<CanvasGroup>();
}

void ActionPanel::OnEnter() {
    BasePanel::OnEnter();
    BaseTools::SetHomePan(false);
    ended_ = false;
    storeCompleted();

    const std::string language = Device::systemLanguage();
    currentImages =
        language == "ChineseSimplified" || language == "ChineseTraditional" ? cn_images : en_images;
    if (!currentImages.empty() && (!image1 || !image2))
        Log::warning("ActionPanel",
                     "the panel template has no image1 or image2; give it both to show the story");
    if (currentImages.empty() || !image1 || !image2) {
        // The stack takes this panel only after OnEnter returns, so the end waits for the next frame.
        startRoutine(endNextFrame());
        return;
    }
    idx = 0;
    image1->setSprite(currentImages[0]);
    image2->setSprite(currentImages[0]);
    startRoutine(waitThenFade());
}

Routine ActionPanel::waitThenFade() {
    co_await seconds(waitTime);
    if (ended_) co_return;
    Image* top = image2.get();
    if (!top || idx >= int32_t(currentImages.size()) - 1) {
        OnClickBtnSkipCallback();
        co_return;
    }
    ++idx;
    const Color opaque = top->color().withAlpha(1);
    top->setColor(opaque.withAlpha(0));
    top->setSprite(currentImages[size_t(idx)]);
    Handle<ActionPanel> self(this);
    tween = GraphicTweens::color(*top, opaque, animTime);
    // The next wait starts from the fade's own end, so the story keeps its length to the frame.
    tween->onComplete([self] {
        if (ActionPanel* panel = self.get()) panel->fadeEnded();
    });
}

Routine ActionPanel::endNextFrame() {
    co_await nextFrame();
    OnClickBtnSkipCallback();
}

void ActionPanel::fadeEnded() {
    tween.reset();
    if (ended_) return;
    if (Image* bottom = image1.get()) bottom->setSprite(currentImages[size_t(idx)]);
    startRoutine(waitThenFade());
}

void ActionPanel::OnClickBtnSkipCallback() {
    if (ended_) return;
    ended_ = true;
    if (tween) tween->kill();
    tween.reset();
    storeCompleted();
    // The first-entry tutorial shows the home through its own camera until it is done.
    if (!TutorEnterGame::IsCompletedEnterGameTutor())
        if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraShowByType(1);
    UIManager& panels = UIManager::Instance();
    panels.PopPanel();
    panels.PushPanel(UIPanelType::MainMenu);
}

void ActionPanel::OnExit() {
    // Closed from outside the story as well: nothing of it may run on after this.
    ended_ = true;
    if (tween) tween->kill();
    tween.reset();
    BaseTools::SetHomePan(true);
    node().destroy();
}
