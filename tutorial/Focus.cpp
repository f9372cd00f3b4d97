/*
 * Runs a spotlight that closes in on a target and then reports back. Showing it converts the
 * target to a place in the overlay, sets the hole to its final size but an enlarged scale, and
 * stores the callback. Each update eases the scale towards 1 until it is close enough, then fires
 * the callback. After that step the hole's transformed rectangle is copied to the darkening, so
 * the hole node is the single source for the drawn hole.
 */
#include "tutorial/Focus.h"

#include "characters/BaseTools.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Image.h"
#include "tutorial/SearchLight.h"

#include <algorithm>
#include <sstream>

using namespace engine;

// Starts hidden; showing the spotlight activates the node again.
void Focus::awake() {
    if (auto* canvas = node().getComponent<Canvas>()) {
        canvas->mode = Canvas::Mode::Camera;
        canvas->camera = BaseTools::HomeCamera();
    }
    node().setActive(false);
}

void Focus::Show(Vec3 pos, Vec2 size, std::shared_ptr<Sprite> targetSp, std::function<void()> complete,
                 bool needCircleAnim) {
    const Camera* camera = BaseTools::HomeCamera();
    // Without a home camera the position's x and y are taken as the screen point itself.
    const Vec2 screen = camera ? camera->worldToScreenPoint(pos).xy() : pos.xy();
    std::ostringstream line;
    line << "anchore pos: (" << screen.x << ", " << screen.y << ")";
    Log::info("Focus", line.str());
    ShowAtScreenPoint(screen, size, std::move(targetSp), std::move(complete), needCircleAnim);
}

// A call during a running close restarts it from the start scale and replaces the stored callback,
// so the earlier one is not called.
void Focus::ShowAtScreenPoint(Vec2 screenPoint, Vec2 size, std::shared_ptr<Sprite> targetSp,
                              std::function<void()> complete, bool needCircleAnim) {
    focusLocal = true;
    scaleParam = startScale;
    Node* area = tutorShowArea.get();
    if (area)
        if (Node* dark = area->child(0))
            if (auto* light = dark->getComponent<SearchLight>()) light->setColor(darkening);
    node().setActive(true);

    // The hole's place: the screen point in the overlay's own frame.
    Vec2 anchored = screenPoint;
    const Canvas* canvas = Canvas::of(node());
    if (area && canvas) {
        // A hole node without a parent is placed in this component's own node.
        const Node* frame = area->parent() ? area->parent() : &node();
        anchored = frame->inverseTransformPoint(canvas->screenToWorld(screenPoint));
    }
    if (needCircleAnim)
        startRings(anchored, size);
    else
        hideRings();

    completeAction = std::move(complete);
    // The closing state is already set, so update still counts scaleParam down and calls the
    // callback even without a hole node.
    if (!area) {
        Log::warning("Focus", "the overlay has no hole node; the spotlight closes at once");
        return;
    }
    area->setLocalScale({startScale, startScale, 1});
    area->setSize(size);
    area->setAnchoredPosition(anchored);
    if (targetSp)
        if (auto* picture = area->getComponent<Image>()) picture->setSprite(std::move(targetSp));
    // Matches the darkening to the new hole now instead of waiting for the next lateUpdate.
    followArea();
}

// Hiding during a close does not call completeAction; it and focusLocal stay as they are.
void Focus::Hide() {
    hideRings();
    node().setActive(false);
}

void Focus::update() {
    if (!focusLocal) return;
    // Covers a share of the remaining distance per frame: at 60 frames a second, 5 becomes 4.33,
    // then 3.78, and closedScale is passed after 30 frames. The cap makes a frame of 0.1 s or
    // longer land on 1 instead of overshooting.
    scaleParam = math::lerp(scaleParam, 1.0f, std::min(1.0f, float(Time::deltaTime()) * closeRate));
    if (scaleParam <= closedScale) {
        // The close is fully ended before the action runs, so a new show started by the action is
        // not overwritten.
        focusLocal = false;
        scaleParam = 1;
        if (Node* area = tutorShowArea.get()) area->setLocalScale({1, 1, 1});
        // Taken first: the action may show the spotlight again with a new one.
        auto action = std::move(completeAction);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        completeAction = nullptr;
        if (action) action();
        return;
    }
    if (Node* area = tutorShowArea.get()) area->setLocalScale({scaleParam, scaleParam, 1});
}

void Focus::lateUpdate() {
    followArea();
}

void Focus::startRings(Vec2 anchored, Vec2 size) {
    // Rings are square, from the longer side: a 120 by 80 hole gets rings of 120 that grow from
    // 108 to 156.
    const float side = std::max(size.x, size.y);
    for (size_t k = 0; k < circles.size(); ++k) {
        Node* ring = circles[k].get();
        if (!ring) continue;
        ring->setActive(true);
        ring->setSize({side, side});
        auto* picture = ring->getComponent<Image>();
        // Loops from an earlier show would otherwise keep writing the scale against the new ones.
        // The colour tween belongs to the picture and is killed separately.
        Tweens::kill(*ring);
        if (picture) {
            Tweens::kill(*picture);
            // An earlier fade may have left the picture nearly transparent.
            picture->setColor(Color::white());
        }
        ring->setLocalScale({ringStartScale, ringStartScale, 1});
        ring->setAnchoredPosition(anchored);
        const float delay = ringStaggerSeconds * float(k);
        // With reduced motion the rings stay still around the hole.
        Tweens::scale(*ring, {ringEndScale, ringEndScale, 1}, ringSeconds)
            ->setDelay(delay)
            ->setLoops(-1)
            ->setMotion(Motion::Flourish);
        if (picture)
            GraphicTweens::color(*picture, Color(1, 1, 1, 0.1f), ringSeconds)
                ->setDelay(delay)
                ->setLoops(-1)
                ->setMotion(Motion::Flourish);
    }
}

void Focus::hideRings() {
    for (const auto& handle : circles) {
        Node* ring = handle.get();
        if (!ring) continue;
        Tweens::kill(*ring);
        if (auto* picture = ring->getComponent<Image>()) Tweens::kill(*picture);
        ring->setActive(false);
    }
}

void Focus::followArea() {
    Node* area = tutorShowArea.get();
    Node* dark = area ? area->child(0) : nullptr;
    auto* light = dark ? dark->getComponent<SearchLight>() : nullptr;
    if (!light) return;
    // The corners pass through the node's transform, so the closing scale is already in the hole's
    // size.
    const Rect r = area->rect();
    const Vec2 a = area->transformPoint({r.xMin(), r.yMin()});
    const Vec2 b = area->transformPoint({r.xMax(), r.yMax()});
    // Corners (10, 20) and (110, 80) give centre (60, 50) and size 100 by 60; abs keeps the size
    // positive when the node is mirrored.
    light->setHole((a + b) * 0.5f, {std::abs(b.x - a.x), std::abs(b.y - a.y)});
    const auto* picture = area->getComponent<Image>();
    light->holeSprite = picture ? picture->sprite() : nullptr;
}
