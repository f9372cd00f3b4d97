#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/DragHandler.h"

#include <functional>
#include <vector>

namespace engine {

class Node;

// Scrolls a content node inside a viewport node. A finger drags it (Input delivers a drag that starts
// on a picture of its node or under it), or a caller drives beginDrag, drag and endDrag; after a drag the
// content keeps moving with inertia and, at the content's edges, is either held (Clamped) or pulled back
// (Elastic). Moves run in lateUpdate in game time. The content's anchoredPosition is what moves, so the
// content should be a child of the viewport (or of a node that does not move with it).
class ScrollRect : public Component, public DragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    using ValueChanged = std::function<void(Vec2 normalizedPosition)>;

    Node* content() const { return content_.get(); }
    void setContent(Node* content);
    // The visible window; null means this component's own node.
    Node* viewport() const;
    void setViewport(Node* viewport);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the elastic pull-back takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed left after one second of coasting.
    float decelerationRate = 0.135f;

    void beginDrag();
    // Moves the content by a pointer movement in screen pixels (origin bottom left).
    void drag(Vec2 deltaPixels);
    void endDrag();
    bool isDragging() const { return dragging_; }
    void onBeginDrag() override { beginDrag(); }
    void onDrag(Vec2 deltaPixels) override { drag(deltaPixels); }
    void onEndDrag() override { endDrag(); }

    // Content speed in its parent's units per second.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }

    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);

    // How far the content must move (in its parent's units) to sit inside its allowed range.
    Vec2 edgeOffset() const;
    // Sets the content's anchoredPosition and tells the listeners.
    void setContentPosition(Vec2 anchoredPosition);

    // Called whenever the content moved. Returns an id for removeValueChangedListener.
    int addValueChangedListener(ValueChanged fn);
    void removeValueChangedListener(int id);

protected:
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    // Both rects in the content's parent space; the content's grows to the viewport's size
    // around its pivot, so a short content rests on its pivot side.
    Bounds viewBounds() const;
    Bounds contentBounds() const;
    Vec2 offsetFor(Vec2 delta) const;
    Vec2 pixelsToContentUnits(Vec2 deltaPixels) const;
    void notify();

    Handle<Node> content_;
    Handle<Node> viewport_;
    bool dragging_ = false;
    Vec2 dragStartPosition_;
    Vec2 dragDelta_;
    Vec2 velocity_;
    Vec2 previousPosition_;
    bool havePrevious_ = false;
    struct Listener {
        int id;
        ValueChanged fn;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

} // namespace engine
