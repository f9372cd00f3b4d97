/*
 * Plays a story as a chain of tweens, each step starting the next from its completion callback.
 * Opening runs setUp, RoleShow, ContentShow and showDialogue; closing runs hide, RoleHide,
 * ContentHide and RealHide. setUp has to come first, because it resets the sentence index and the
 * hided flag that the later steps test. The callbacks hold a handle and check it, so a window
 * destroyed in mid-tween just ends the chain.
 */
#include "characters/DialogueWindow.h"

#include "characters/BaseTools.h"
#include "characters/DialogueMgr.h"
#include "characters/RoleMgr.h"
#include "characters/Typewriter.h"
#include "core/SAUtil.h"
#include "core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// Text colour of the story.
constexpr Color kInk{0.49f, 0.24f, 0.059f, 1};
// The panel fills to this colour; channels above 1 saturate, so it shows opaque white.
constexpr Color kPanelFill{165, 255, 252, 1};
constexpr float kPortraitOut = -866, kPortraitIn = -413;
constexpr Vec2 kMarkerAt{565, -90};
constexpr float kMarkerLow = -110;

// An empty part is kept: "a|b" gives "a" and "b", "a|" gives "a" and "", and an empty text gives
// one empty sentence, so the result always has an entry.
std::vector<std::string> sentencesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// The player's pan and zoom of the home camera.
void panAndZoom(bool on) {
    if (BaseTools* tools = BaseTools::Instance()) tools->SetCameraState(on);
}

} // namespace

void DialogueWindow::setUp(const std::shared_ptr<Sprite>& roleimg, const std::string& _content,
                           std::function<void()> _action) {
    (void)roleimg;
    node().setActive(true);
    if (Text* label = contentLbl.get()) {
        label->setText({});
        // ContentHide clears this label's colour, so each story has to set it again.
        label->setColor(kInk);
    }
    content = _content;
    dialogueArr = sentencesOf(_content);
    Log::line(std::to_string(dialogueArr.size()) + " " + content);
    if (Node* panel = contentRect.get()) panel->setLocalScale({0, 0, 0});
    sentenceIndex = 0;
    // While this is set, showDialogue and hide return at once, so a reused window would neither
    // type nor close.
    hided = false;
    action = std::move(_action);
    if (Node* marker = nextIcon.get()) {
        Tweens::kill(*marker);
        marker->setActive(false);
    }
    // A typewriter left from an earlier story would go on writing into the same label.
    if (dialogueAnim) stopRoutine(dialogueAnim);
    dialogueAnim = 0;
}

void DialogueWindow::RoleShow() {
    panAndZoom(false);
    UIManager::Instance().PopPanel();
    Handle<DialogueWindow> self(this);
    SAUtil::MoveX(roleRect.get(), kPortraitOut, kPortraitIn, 0.5f, [self] {
        if (self) self->ContentShow();
    });
}

void DialogueWindow::ContentShow() {
    SAUtil::ColorFill(ContentBg.get(), 0.5f, kPanelFill);
    Handle<DialogueWindow> self(this);
    SAUtil::WindowScaleShow(contentRect.get(), 0.5f, [self] {
        if (self) self->showDialogue();
    });
}

// The index moves on before the typing starts, so a tap in mid-sentence skips the rest of it. With
// two sentences the third call finds index 2 and closes the window.
void DialogueWindow::showDialogue() {
    if (hided) return;
    if (sentenceIndex >= dialogueArr.size()) {
        hide();
        return;
    }
    if (dialogueAnim) stopRoutine(dialogueAnim);
    if (Text* label = contentLbl.get()) label->setText({});
    const std::string sentence = dialogueArr[sentenceIndex++];
    dialogueAnim = startRoutine(typewriter(sentence));
}

// The sentence is taken by value because the coroutine outlives the call that starts it.
Routine DialogueWindow::typewriter(std::string sentence) {
    co_await Typewriter::type(contentLbl, std::move(sentence), wolrdShowCount);
    dialogueAnim = 0;
    bobMarker();
}

void DialogueWindow::bobMarker() {
    Node* marker = nextIcon.get();
    if (!marker) return;
    // The bob of the sentence before may still be running; it ends before the marker returns to
    // its start.
    Tweens::kill(*marker);
    marker->setAnchoredPosition(kMarkerAt);
    marker->setActive(true);
    Tweens::anchorPosY(*marker, kMarkerLow, 0.3f)->setLoops(-1, LoopType::Yoyo)->setMotion(Motion::Flourish);
}

void DialogueWindow::DialogueFinish() {
    hide();
}

void DialogueWindow::hide() {
    Log::line(std::string("hide: ") + (hided ? "true" : "false"));
    // Closing runs once per setUp, however many taps or DialogueFinish calls arrive during the
    // closing tweens.
    if (hided) return;
    hided = true;
    panAndZoom(true);
    RoleHide();
}

void DialogueWindow::RoleHide() {
    Handle<DialogueWindow> self(this);
    SAUtil::MoveX(roleRect.get(), kPortraitIn, kPortraitOut, 0.5f, [self] {
        if (self) self->ContentHide();
    });
}

void DialogueWindow::ContentHide() {
    SAUtil::TextColorCLear(contentLbl.get(), 0.3f);
    SAUtil::ColorCLear(ContentBg.get(), 0.5f);
    Handle<DialogueWindow> self(this);
    SAUtil::HideWindowScale(contentRect.get(), 0.5f, [self] {
        if (self) self->RealHide();
    });
}

void DialogueWindow::RealHide() {
    if (dialogueAnim) stopRoutine(dialogueAnim);
    dialogueAnim = 0;
    if (!DialogueMgr::tutorRunning()) {
        panAndZoom(true);
        UIManager::Instance().PushPanel(UIPanelType::MainMenu);
        node().setActive(false);
        if (RoleMgr* roles = RoleMgr::Instance()) roles->ResetRoleStateWhenCompletedGame();
        ClosedToMenu.raise();
        return;
    }
    node().setActive(false);
    // The completion is moved out before it runs, so it can call setUp with a new action without
    // that one being wiped afterwards.
    if (auto done = std::move(action)) {
        action = nullptr;
        done();
    }
}
