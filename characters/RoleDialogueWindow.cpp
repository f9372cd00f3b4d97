/*
 * Shows a speech bubble over a character. setUp stores the line and the node to follow, places the
 * panel and calls Show, whose scale-up starts the typewriter when it ends, while a timer begun at
 * the same moment later calls Hide. In between, lateUpdate keeps moving the panel after the
 * character. typing_ and hideCall_ hold the ids of the running routines, 0 meaning none, so a new
 * showing can stop the earlier ones first.
 */
#include "characters/RoleDialogueWindow.h"

#include "characters/BaseTools.h"
#include "characters/Typewriter.h"
#include "core/SAUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace engine;

namespace {
// Canvas units kept free between the bubble and the screen's side.
constexpr float kEdgeMargin = 16;
} // namespace

void RoleDialogueWindow::awake() {
    if (auto* canvas = node().getComponent<Canvas>()) {
        canvas->mode = Canvas::Mode::Camera;
        BaseTools* tools = BaseTools::Instance();
        canvas->camera = tools ? tools->MainSceneCamera.get() : Camera::main();
        canvas->layout();
    }
    // Screen pixels per canvas unit: with a reference width of 1440, a screen 2880 pixels wide
    // gives 2, and placeFor divides by it.
    widthParam = float(Screen::width()) / Canvas::referenceWidth;
}

bool RoleDialogueWindow::placeFor(bool onlyInsideBounds) {
    Node* target = player.get();
    Node* panel = ContentBg.get();
    Camera* cam = BaseTools::Instance() ? BaseTools::Instance()->MainSceneCamera.get() : Camera::main();
    if (!target || !panel || !cam) return false;
    const Vec3 screen = cam->worldToScreenPoint(target->position());
    const float sx = screen.x, sy = screen.y + 100;
    // In the per-frame call, a target too near the edge leaves the panel where it last was; setUp
    // passes false so a new line gets a position even then.
    if (onlyInsideBounds &&
        !(sy > 100 && sx > 200 && sx < float(Screen::width()) - 200 && sy < float(Screen::height()) - 100))
        return false;
    // The whole bubble stays on screen, so a character near an edge still has a legible line.
    const float width = panel->size().x, left = panel->pivot().x * width;
    // A panel 400 wide with pivot 0.5 has left 200, so x stays between 216 and 1440 - 216 = 1224.
    // std::clamp needs ordered bounds, so the panel may be at most 1408 wide.
    const float x = std::clamp(sx / widthParam, kEdgeMargin + left,
                               Canvas::referenceWidth - kEdgeMargin - (width - left));
    panel->setAnchoredPosition({x, sy / widthParam});
    return true;
}

void RoleDialogueWindow::setUp(const std::string& _content, Node* _player) {
    player = _player;
    placeFor(false);
    node().setActive(true);
    if (Text* label = contentLbl.get()) label->setText({});
    content = _content;
    if (Node* panel = ContentBg.get()) panel->setLocalScale({0, 0, 0});
    if (typing_) stopRoutine(typing_);
    typing_ = 0;
    Show();
}

void RoleDialogueWindow::Show() {
    node().setActive(true);
    SAUtil::WindowScaleShow(ContentBg.get(), 0.5f, [self = Handle<RoleDialogueWindow>(this)] {
        // The bubble may have been destroyed or hidden during the half second of scaling; typing
        // then must not start.
        if (!self || !self->node().activeInHierarchy()) return;
        if (self->typing_) self->stopRoutine(self->typing_);
        self->typing_ = self->startRoutine(self->typewriter());
    });
    // Each showing gets its full time: a hide planned for an earlier text does not close this one.
    if (hideCall_) stopRoutine(hideCall_);
    hideCall_ = invoke(kShowSeconds, [this] {
        // Cleared before Hide, which would otherwise stop the very routine that is calling it.
        hideCall_ = 0;
        Hide();
    });
}

Routine RoleDialogueWindow::typewriter() {
    // The text is passed by value, so a later change of content does not alter a line already
    // being typed.
    co_await Typewriter::type(contentLbl, content, wolrdShowCount);
    typing_ = 0;
}

void RoleDialogueWindow::Hide() {
    if (hideCall_) stopRoutine(hideCall_);
    hideCall_ = 0;
    if (!node().activeSelf()) return;
    if (typing_) stopRoutine(typing_);
    typing_ = 0;
    SAUtil::HideWindowScale(ContentBg.get(), 0.5f, [self = Handle<RoleDialogueWindow>(this)] {
        if (self) self->node().setActive(false);
    });
}

void RoleDialogueWindow::lateUpdate() {
    placeFor(true);
}
