#include "tutorial/TutorDIalogue.h"

#include "core/SAUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorArrow.h"

#include <algorithm>

using namespace engine;

Vec2 TutorDIalogue::panelPosition(Vec2 targetPos, float offset, int arrowDirection) {
    const Vec2 d = TutorArrow::directionOf(arrowDirection);
    return {std::clamp(targetPos.x - d.x * offset, minX, maxX), targetPos.y - d.y * offset};
}

void TutorDIalogue::awake() {
    if (!SelfRect) SelfRect = &node();
}

void TutorDIalogue::Show(const std::string& _content, Vec2 targetPos, float offset, int arrowDirection) {
    Node* self = SelfRect ? SelfRect.get() : &node();
    if (!self) return;
    self->setActive(true);
    Text* label = content.get();
    if (label) label->setText(_content);
    self->setAnchoredPosition(panelPosition(targetPos, offset, arrowDirection));
    SAUtil::WindowScaleShow(self, popSeconds, nullptr);
    Log::info("TutorDIalogue", "Show: " + (label ? label->node().name() + " \"" + label->text() + "\""
                                                 : std::string("no label")));
}
