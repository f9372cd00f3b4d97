#include "tutorial/TutorFocus.h"

#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using namespace engine;

void TutorFocus::Show(Vec2 screenPoint, Vec2 size, std::shared_ptr<Sprite> sp, std::function<void()> complete,
                      bool needCircleAnim) {
    node().setActive(true);
    Node* area = tutorShowArea.get();
    const Canvas* canvas = Canvas::of(node());
    if (!area || !canvas) {
        if (complete) complete();
        return;
    }
    Node* frame = area->parent() ? area->parent() : &node();
    area->setAnchoredPosition(frame->inverseTransformPoint(canvas->screenToWorld(screenPoint)));
    area->setSize(size);
    if (auto* picture = area->getComponent<Image>(); picture && sp) picture->setSprite(std::move(sp));
    Tweens::kill(*area);
    area->setLocalScale({startScale, startScale, 1});
    Tweens::scale(*area, {1, 1, 1}, shrinkSeconds)->onComplete([complete = std::move(complete)] {
        if (complete) complete();
    });
    if (Node* r = ring.get()) {
        Tweens::kill(*r);
        r->setActive(needCircleAnim);
        r->setAnchoredPosition(area->anchoredPosition());
        r->setSize(size);
        r->setLocalScale({1, 1, 1});
        if (needCircleAnim)
            Tweens::scale(*r, {ringScale, ringScale, 1}, ringSeconds)->setLoops(-1, LoopType::Yoyo);
    }
    followArea();
}

void TutorFocus::Hide() {
    if (Node* area = tutorShowArea.get()) Tweens::kill(*area);
    if (Node* r = ring.get()) Tweens::kill(*r);
    clearHole();
    node().setActive(false);
}

bool TutorFocus::hitTest(Vec2 screenPoint) const {
    if (!hasHole) return true;
    const Canvas* canvas = Canvas::of(node());
    const Vec2 p = canvas ? canvas->screenToWorld(screenPoint) : screenPoint;
    const Vec2 d = p - holeCenter;
    return !(d.x * 2 <= holeSize.x && -d.x * 2 <= holeSize.x && d.y * 2 <= holeSize.y &&
             -d.y * 2 <= holeSize.y);
}

void TutorFocus::lateUpdate() {
    followArea();
}

void TutorFocus::followArea() {
    Node* area = tutorShowArea.get();
    if (!area) return;
    const Rect r = area->rect();
    const Vec2 a = area->transformPoint({r.xMin(), r.yMin()});
    const Vec2 b = area->transformPoint({r.xMax(), r.yMax()});
    setHole((a + b) * 0.5f, {b.x > a.x ? b.x - a.x : a.x - b.x, b.y > a.y ? b.y - a.y : a.y - b.y});
}
