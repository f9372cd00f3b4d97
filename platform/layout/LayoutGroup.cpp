/*
 * Places a node's active children in a row or column from their sizes and pivots. layoutNow first
 * fits the group's own length if asked, then sums the children's lengths, finds the start of the
 * row from the alignment and moves a cursor from child to child. It picks children with the same
 * test as preferredLength, so a fitted group has exactly the room they use.
 */
#include "platform/layout/LayoutGroup.h"

#include "platform/core/Node.h"

#include <vector>

namespace engine {

namespace {

bool takesPart(const Node& child) {
    return child.activeSelf() && child.hasRect();
}

// 0 = start (left / top), 0.5 = centre, 1 = end (right / bottom) of the free room.
float horizontalShare(LayoutGroup::Alignment a) {
    // Relies on the enum's order, three values to a row: LowerCenter is 7, so its column is 7 % 3
    // = 1 (share 0.5) and its row 7 / 3 = 2 (share 1).
    int column = int(a) % 3;
    return column * 0.5f;
}
float verticalShare(LayoutGroup::Alignment a) {
    int row = int(a) / 3;
    return row * 0.5f;
}

} // namespace

float LayoutGroup::preferredLength() const {
    bool horizontal = axis_ == Axis::Horizontal;
    float total = horizontal ? padding_.left + padding_.right : padding_.top + padding_.bottom;
    int count = 0;
    for (auto& child : node().children()) {
        if (!takesPart(*child)) continue;
        Vec2 s = child->size();
        total += horizontal ? s.x : s.y;
        ++count;
    }
    if (count > 1) total += spacing_ * float(count - 1);
    return total;
}

void LayoutGroup::layoutNow() {
    Node& group = node();
    if (!group.hasRect()) return;
    bool horizontal = axis_ == Axis::Horizontal;

    // Resizing comes first, because the inner rect below is read from the group's new size.
    if (fitContentSize_) {
        Vec2 s = group.size();
        float length = preferredLength();
        group.setSize(horizontal ? Vec2{length, s.y} : Vec2{s.x, length});
    }

    struct Entry {
        Node* node;
        Vec2 size;
    };
    std::vector<Entry> entries;
    float used = 0;
    for (auto& child : group.children()) {
        if (!takesPart(*child)) continue;
        Vec2 s = child->size();
        used += horizontal ? s.x : s.y;
        entries.push_back({child.get(), s});
    }
    if (entries.empty()) return;
    // At least one entry exists here, so the unsigned size() - 1 cannot wrap around.
    used += spacing_ * float(entries.size() - 1);

    // Inner rect in the group's local space; y grows upwards.
    Rect r = group.rect();
    float left = r.xMin() + padding_.left;
    float right = r.xMax() - padding_.right;
    float top = r.yMax() - padding_.top;
    float bottom = r.yMin() + padding_.bottom;
    float hShare = horizontalShare(alignment_);
    float vShare = verticalShare(alignment_);

    // Main axis cursor: the left edge (horizontal) or the top edge (vertical) of the next child.
    float cursor = horizontal ? left + (right - left - used) * hShare : top - (top - bottom - used) * vShare;
    // For example, an inner width of 300 with two children of 100 and spacing 20 leaves 80 free,
    // so a centred row starts at 40 and its second child at 160.
    for (const Entry& e : entries) {
        float xMin, yMin;
        if (horizontal) {
            xMin = cursor;
            // The share counts from the top while y grows upwards, hence 1 - vShare.
            yMin = bottom + (top - bottom - e.size.y) * (1 - vShare);
            cursor += e.size.x + spacing_;
        } else {
            xMin = left + (right - left - e.size.x) * hShare;
            yMin = cursor - e.size.y;
            cursor -= e.size.y + spacing_;
        }
        Vec2 pivot = e.node->pivot();
        float z = e.node->localPosition().z;
        e.node->setLocalPosition({xMin + pivot.x * e.size.x, yMin + pivot.y * e.size.y, z});
    }
}

} // namespace engine
