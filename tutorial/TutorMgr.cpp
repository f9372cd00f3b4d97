#include "tutorial/TutorMgr.h"

#include "characters/BaseTools.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "tutorial/Focus.h"
#include "tutorial/TutorArrow.h"
#include "tutorial/TutorDIalogue.h"

using namespace engine;

namespace {

constexpr const char* kTag = "TutorMgr";

std::string describe(Vec2 v) {
    // Appended in place: GCC 12 warns falsely (-Wrestrict) about the operator+ chain at -O2.
    std::string text = "(";
    text.append(std::to_string(v.x)).append(", ").append(std::to_string(v.y)).append(")");
    return text;
}

} // namespace

void TutorMgr::awake() {
    if (!parent) parent = &node();
}

void TutorMgr::start() {
    YaSingleMono::start();
    ChangeDecorateTutor = false;
}

Vec2 TutorMgr::screenPointOf(const Node& target) {
    const Vec2 world = target.position().xy();
    if (const Canvas* canvas = Canvas::of(target)) return canvas->worldToScreen(world);
    const Camera* camera = BaseTools::HomeCamera();
    return camera ? camera->worldToScreenPoint(target.position()).xy() : world;
}

Vec2 TutorMgr::highlightPosition() const {
    const Focus* f = focus.get();
    const Node* area = f ? f->tutorShowArea.get() : nullptr;
    return area ? area->anchoredPosition() : Vec2{};
}

void TutorMgr::InitWindow() {
    Log::info(kTag, "show tutor: ");
    if (Node* p = parent.get()) p->setActive(true);
    for (Node* part : {Arrow.get(), tutorDialogue.get(), LongPressHand.get()}) {
        if (!part) continue;
        Tweens::kill(*part);
        if (Node* head = part->child(0)) Tweens::kill(*head);
        part->setActive(false);
    }
}

void TutorMgr::showFocus(Node* target, Vec2 size, std::shared_ptr<Sprite> sp, void (TutorMgr::*complete)(),
                         bool needCircleAnim) {
    Focus* f = focus.get();
    if (Node* n = focusObj.get()) n->setActive(true);
    if (!f || !target) {
        Log::warning(kTag, std::string(!f ? "no highlight in the overlay" : "no target") +
                               "; the guide shows without a highlight");
        (this->*complete)();
        return;
    }
    Handle<TutorMgr> self(this);
    f->ShowAtScreenPoint(
        screenPointOf(*target), size, sp ? std::move(sp) : defalutHighLightSp,
        [self, complete] {
            if (TutorMgr* mgr = self.get()) (mgr->*complete)();
        },
        needCircleAnim);
}

void TutorMgr::lockHomeCamera() {
    if (BaseTools* tools = BaseTools::Instance()) tools->MoveZoomActivite(false);
}

void TutorMgr::ShowArrowTutor(Node* target, Vec2 size, Vec2 _Arrowoffset, std::shared_ptr<Sprite> sp,
                              Vec2 _ArrowPosoffset, int _arrowDirection, bool needCircleAnim) {
    InitWindow();
    offset = _Arrowoffset;
    // Stored before the highlight starts, so a completion at once still sees this guide's values.
    arrowPosOffset = _ArrowPosoffset;
    arrowDirection = _arrowDirection;
    showFocus(target, size, std::move(sp), &TutorMgr::ArrowFocusComplete, needCircleAnim);
}

void TutorMgr::ArrowFocusComplete() {
    lockHomeCamera();
    if (auto* arrow = Arrow ? Arrow->getComponent<TutorArrow>() : nullptr)
        arrow->Show(highlightPosition() + arrowPosOffset, offset, arrowDirection);
}

void TutorMgr::ShowArrowWithDialogueTutor(Node* target, Vec2 size, const std::string& content,
                                          std::shared_ptr<Sprite> sp, Vec2 _Arrowoffset,
                                          float _dialogueOffset, int _arrowDirection) {
    InitWindow();
    arrowDirection = _arrowDirection;
    curContent = content;
    offset = _Arrowoffset;
    dialogueOffset = _dialogueOffset;
    Log::info(kTag, "pos: " + (target ? describe(target->position().xy()) : std::string("no target")));
    showFocus(target, size, std::move(sp), &TutorMgr::ArrowFocusComplete2, true);
}

void TutorMgr::ArrowFocusComplete2() {
    lockHomeCamera();
    const Vec2 at = highlightPosition();
    if (auto* arrow = Arrow ? Arrow->getComponent<TutorArrow>() : nullptr)
        arrow->Show(at, offset, arrowDirection);
    if (auto* panel = tutorDialogue ? tutorDialogue->getComponent<TutorDIalogue>() : nullptr)
        panel->Show(curContent, at, dialogueOffset, arrowDirection);
}

void TutorMgr::showLongPressHand(Node* target, Vec2 size, std::shared_ptr<Sprite> sp,
                                 const std::string& content, float _dialogueOffset) {
    InitWindow();
    curContent = content;
    dialogueOffset = _dialogueOffset;
    arrowDirection = TutorArrow::FaceUp;
    showFocus(target, size, std::move(sp), &TutorMgr::LongPressFocusComplete, true);
}

void TutorMgr::LongPressFocusComplete() {
    lockHomeCamera();
    const Vec2 at = highlightPosition();
    if (Node* hand = LongPressHand.get()) {
        hand->setActive(true);
        hand->setAnchoredPosition(at - handOffset);
        if (auto* skeleton = hand->getComponentInChildren<SkeletonGraphic>(); skeleton && skeleton->isValid())
            skeleton->state().setAnimation(0, "animation", true);
    }
    if (auto* panel = tutorDialogue ? tutorDialogue->getComponent<TutorDIalogue>() : nullptr)
        panel->Show(curContent, at, dialogueOffset, TutorArrow::FaceUp);
}

void TutorMgr::HideTutor() {
    Log::info(kTag, "HideTutor: ");
    if (BaseTools* tools = BaseTools::Instance()) tools->MoveZoomActivite(true);
    if (Arrow) Tweens::kill(*Arrow);
    if (Arrow && Arrow->child(0)) Tweens::kill(*Arrow->child(0));
    if (Focus* f = focus.get()) f->Hide();
    if (Node* p = parent.get()) p->setActive(false);
}
