/*
 * Moves a content node inside a viewport by changing its anchoredPosition, either from a drag or
 * from leftover speed. Viewport and content are both measured as boxes in the content's parent
 * space; offsetFor compares the two and returns the correction that dragging, the spring and
 * clamping all use. While a drag runs, drag places the content and lateUpdate only measures its
 * speed; after endDrag, lateUpdate takes over and uses that speed. Position changes go through
 * setContentPosition, which tells the listeners.
 */
#include "platform/layout/ScrollRect.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Returns a reference, so the per-axis loops can both read and write a component; 0 is x, any
// other index is y.
float& axisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Overstretch felt through the finger: grows ever slower towards one viewport size.
float rubberDelta(float overStretching, float viewSize) {
    // Without a size there is nothing to scale the stretch by, and the division below would fail.
    if (viewSize <= 0) return 0;
    // With a view of 100 and a stretch of 100 this is (1 - 1 / 1.55) * 100, about 35.5; a larger
    // stretch nears 100 but does not reach it.
    float pulled = (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
    return overStretching < 0 ? -pulled : pulled;
}

// Critically damped spring towards target; smoothSeconds is about the time to get there.
float smoothDamp(float current, float target, float& velocity, float smoothSeconds, float dt) {
    // A zero time would make omega infinite.
    smoothSeconds = std::max(0.0001f, smoothSeconds);
    float omega = 2 / smoothSeconds;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for large time steps.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        // The first comparison tells the side the move started from, so the test catches a
        // crossing in either direction.
        result = target;
        velocity = 0;
    }
    return result;
}

} // namespace

void ScrollRect::setContent(Node* content) {
    content_ = content;
    // Makes lateUpdate sample the new content's position first, so the jump between two contents
    // is not measured as speed.
    havePrevious_ = false;
}

Node* ScrollRect::viewport() const {
    if (Node* v = viewport_.get()) return v;
    return &node();
}

void ScrollRect::setViewport(Node* viewport) {
    viewport_ = viewport;
}

// Converts the viewport's corners through world space into the content's parent space, the space
// contentBounds uses; without a parent they stay in world space. All four corners are needed
// because rotation or a negative scale can make any of them the outermost.
ScrollRect::Bounds ScrollRect::viewBounds() const {
    Node* view = viewport();
    Node* space = content_ ? content_->parent() : nullptr;
    Rect r = view->rect();
    Vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}};
    // Inverted infinite bounds let the first corner set both min and max.
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (Vec2 c : corners) {
        Vec2 world = view->transformPoint(c);
        Vec2 p = space ? space->inverseTransformPoint(world) : world;
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Gives the content's box in its parent's space, widened to at least the viewport's size on each
// axis. That widening lets offsetFor and the normalized position treat short content like content
// that exactly fits.
ScrollRect::Bounds ScrollRect::contentBounds() const {
    Node* c = content_.get();
    if (!c) return {};
    Rect r = c->rect();
    Affine2 m = c->localMatrix();
    Vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}};
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (Vec2 corner : corners) {
        Vec2 p = m.apply(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    Bounds view = viewBounds();
    Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess =
            (axisOf(view.max, axis) - axisOf(view.min, axis)) - (axisOf(b.max, axis) - axisOf(b.min, axis));
        if (excess > 0) {
            // The missing size is split by the pivot. With a view 100 high, content 60 high and
            // pivot y 1, the excess of 40 all goes below, so the content rests at the top.
            axisOf(b.min, axis) -= excess * axisOf(pivot, axis);
            axisOf(b.max, axis) += excess * (1 - axisOf(pivot, axis));
        }
    }
    return b;
}

// Tells how far the content would have to be corrected after moving by delta, without moving it.
// Disabled axes and Unrestricted movement give zero.
Vec2 ScrollRect::offsetFor(Vec2 delta) const {
    Vec2 offset;
    if (!content_ || movementType == MovementType::Unrestricted) return offset;
    Bounds view = viewBounds();
    Bounds content = contentBounds();
    bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        float cMin = axisOf(content.min, axis) + axisOf(delta, axis);
        float cMax = axisOf(content.max, axis) + axisOf(delta, axis);
        float vMin = axisOf(view.min, axis), vMax = axisOf(view.max, axis);
        // A gap at the low side: with a view of 0..100 and content at 10..210 the offset is -10.
        // The content box is never smaller than the view, so closing one gap does not open the
        // other; the tolerance keeps rounding from counting as a gap.
        if (cMin > vMin + 0.001f)
            axisOf(offset, axis) = vMin - cMin;
        else if (cMax < vMax - 0.001f)
            axisOf(offset, axis) = vMax - cMax;
    }
    return offset;
}

Vec2 ScrollRect::edgeOffset() const {
    return offsetFor({});
}

Vec2 ScrollRect::pixelsToContentUnits(Vec2 deltaPixels) const {
    Canvas* canvas = Canvas::of(node());
    Vec2 a = canvas ? canvas->screenToWorld({0, 0}) : Vec2{};
    Vec2 b = canvas ? canvas->screenToWorld(deltaPixels) : deltaPixels;
    Node* space = content_ ? content_->parent() : nullptr;
    if (!space) return b - a;
    // Subtracting two converted points cancels the translation and leaves only scale and rotation,
    // which is what a movement needs.
    return space->inverseTransformPoint(b) - space->inverseTransformPoint(a);
}

// Does nothing without content or while inactive; dragging_ then stays as it was, and drag ignores
// movements unless it is set.
void ScrollRect::beginDrag() {
    Node* c = content_.get();
    if (!c || !isActiveAndEnabled()) return;
    // The finger takes over from a scroll that was gliding the content somewhere.
    Tweens::kill(*c);
    dragging_ = true;
    dragStartPosition_ = c->anchoredPosition();
    dragDelta_ = {};
    velocity_ = {};
    previousPosition_ = dragStartPosition_;
    havePrevious_ = true;
}

// Works from the start position plus the whole movement so far, not from the last shown position.
// The rubber effect is thus applied once to the total stretch rather than piling up with each
// event, and the content meets the finger again when it comes back.
void ScrollRect::drag(Vec2 deltaPixels) {
    Node* c = content_.get();
    if (!dragging_ || !c) return;
    dragDelta_ += pixelsToContentUnits(deltaPixels);
    Vec2 current = c->anchoredPosition();
    Vec2 pos = dragStartPosition_ + dragDelta_;
    if (!horizontal) pos.x = current.x;
    if (!vertical) pos.y = current.y;
    Vec2 offset = offsetFor(pos - current);
    // Puts the content exactly at the edge, which is the final result for Clamped.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view = viewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            float over = axisOf(offset, axis);
            // Lets the content go back past the edge by the damped amount; over points inwards, so
            // subtracting moves outwards.
            if (over != 0)
                axisOf(pos, axis) -= rubberDelta(over, axisOf(view.max, axis) - axisOf(view.min, axis));
        }
    }
    setContentPosition(pos);
}

// Leaves velocity_ alone, so lateUpdate can coast or spring back from the speed measured during
// the drag.
void ScrollRect::endDrag() {
    dragging_ = false;
}

void ScrollRect::setContentPosition(Vec2 anchoredPosition) {
    Node* c = content_.get();
    if (!c) return;
    // An unchanged position does not reach the listeners.
    if (c->anchoredPosition() == anchoredPosition) return;
    c->setAnchoredPosition(anchoredPosition);
    notify();
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 out;
    if (!content_) return out;
    Bounds view = viewBounds();
    Bounds content = contentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = (axisOf(content.max, axis) - axisOf(content.min, axis)) -
                       (axisOf(view.max, axis) - axisOf(view.min, axis));
        float fromStart = axisOf(view.min, axis) - axisOf(content.min, axis);
        // Nothing is hidden, so there is no range to divide by; the result is just one end or the
        // other.
        if (hidden <= 0.001f)
            axisOf(out, axis) = fromStart > 0.001f ? 1.0f : 0.0f;
        else
            axisOf(out, axis) = fromStart / hidden;
    }
    return out;
}

// Inverse of normalizedPosition: for 0.25 with 200 hidden, the content's low edge goes 50 below
// the view's. The position is not clamped, and both axes are set even if scrolling is disabled on
// one.
void ScrollRect::setNormalizedPosition(Vec2 position) {
    Node* c = content_.get();
    if (!c) return;
    Bounds view = viewBounds();
    Bounds content = contentBounds();
    Vec2 pos = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = (axisOf(content.max, axis) - axisOf(content.min, axis)) -
                       (axisOf(view.max, axis) - axisOf(view.min, axis));
        float wantedMin = axisOf(view.min, axis) - axisOf(position, axis) * std::max(hidden, 0.0f);
        axisOf(pos, axis) += wantedMin - axisOf(content.min, axis);
    }
    setContentPosition(pos);
    // Restarts the running drag from here; otherwise the next drag call would return to the old
    // start position plus its movement.
    if (dragging_) {
        dragStartPosition_ = pos;
        dragDelta_ = {};
    }
}

void ScrollRect::setHorizontalNormalizedPosition(float x) {
    setNormalizedPosition({x, normalizedPosition().y});
}
void ScrollRect::setVerticalNormalizedPosition(float y) {
    setNormalizedPosition({normalizedPosition().x, y});
}

int ScrollRect::addValueChangedListener(ValueChanged fn) {
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    int id = nextListenerId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void ScrollRect::removeValueChangedListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ScrollRect::notify() {
    if (listeners_.empty()) return;
    Vec2 normalized = normalizedPosition();
    // A listener may add or remove listeners; call a copy.
    auto calls = listeners_;
    for (auto& l : calls)
        if (l.fn) l.fn(normalized);
}

void ScrollRect::lateUpdate() {
    Node* c = content_.get();
    if (!c) return;
    float dt = Time::deltaTime();
    // Paused time moves nothing, and the speed measurement below divides by dt.
    if (dt <= 0) return;
    if (!havePrevious_) {
        previousPosition_ = c->anchoredPosition();
        havePrevious_ = true;
    }
    Vec2 pos = c->anchoredPosition();
    Vec2 offset = offsetFor({});
    // At rest inside the range there is nothing to do, so the content is left to whoever else
    // moves it.
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        bool enabled[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axisOf(velocity_, axis);
            float& p = axisOf(pos, axis);
            if (enabled[axis] && movementType == MovementType::Elastic && axisOf(offset, axis) != 0) {
                float off = axisOf(offset, axis);
                // The spring only nears its target; the last sliver is taken at once.
                if (std::fabs(off) < 0.05f) {
                    p += off;
                    v = 0;
                } else {
                    p = smoothDamp(p, p + off, v, elasticity, dt);
                    if (std::fabs(v) < 1) v = 0;
                }
            } else if (enabled[axis] && inertia) {
                // Raising to dt makes the slowdown independent of the frame rate: at 0.135 a speed
                // of 1000 is 135 after one second, however many frames that took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the planned position before it is applied, so the content is not shown beyond
            // the edge.
            Vec2 clampOffset = offsetFor(pos - c->anchoredPosition());
            pos += clampOffset;
            // Stopped by the edge: the speed into it is gone.
            if (clampOffset.x != 0) velocity_.x = 0;
            if (clampOffset.y != 0) velocity_.y = 0;
        }
        setContentPosition(pos);
    }
    if (dragging_ && inertia) {
        Vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        // Smooths the measured speed over several frames: at dt 0.02 it moves a fifth of the way,
        // from 0.1 up it takes the new value whole. Holding the finger still lets the speed fade,
        // so a late release does not fling the content.
        float blend = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (measured - velocity_) * blend;
    }
    previousPosition_ = c->anchoredPosition();
}

// Drops the drag and its speed, so enabling again does not resume an old movement; further drag
// calls are ignored until beginDrag.
void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
    havePrevious_ = false;
}

} // namespace engine
