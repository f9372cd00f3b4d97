#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// Places the active UI children of its node one after another along an axis, in child order, each
// at its own size. Inactive children take no room, so hiding one closes the gap. Runs every
// lateUpdate while enabled, and on demand with layoutNow(). Children are moved, never resized.
class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    // Where the row of children sits inside the padded rect, on both axes.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    // Insets from the node's rect edges, in the node's units.
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Axis axis() const { return axis_; }
    Padding padding() const { return padding_; }
    void setPadding(Padding p) { padding_ = p; }
    // Gap between two neighbouring active children, in the node's units.
    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; }
    Alignment childAlignment() const { return alignment_; }
    void setChildAlignment(Alignment a) { alignment_ = a; }
    // When on, the node's own size along the axis becomes padding + children + spacing.
    bool fitContentSize() const { return fitContentSize_; }
    void setFitContentSize(bool on) { fitContentSize_ = on; }

    // Lays the children out now (also when the component is disabled).
    void layoutNow();
    // Padding plus active children plus spacing along the axis: the size fitContentSize gives.
    float preferredLength() const;

protected:
    explicit LayoutGroup(Axis axis) : axis_(axis) {}
    void lateUpdate() override { layoutNow(); }

private:
    Axis axis_;
    Padding padding_;
    float spacing_ = 0;
    Alignment alignment_ = Alignment::UpperLeft;
    bool fitContentSize_ = false;
};

} // namespace engine
