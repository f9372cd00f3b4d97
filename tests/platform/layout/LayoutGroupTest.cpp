/*
 * Places children of known sizes in horizontal and vertical layout groups and compares their edges
 * with numbers worked out by hand. A parameterized test runs one body over both axes, turning the
 * sizes and padding so that the same arithmetic applies; separate tests cover fitting the group to
 * its content, a disabled group, and children that cannot be laid out. Layout happens either on an
 * explicit layoutNow() or in the course of a frame.
 */
#include "platform/layout/HorizontalLayoutGroup.h"
#include "platform/layout/VerticalLayoutGroup.h"

#include "platform/core/Node.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

using Alignment = LayoutGroup::Alignment;

// Three children of lengths 100, 200, 300 along the axis and 50 across, with different pivots so
// placement must go through each child's pivot.
struct ArrangeCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold only letters
    // and digits.
    const char* name;
    LayoutGroup::Axis axis;
    Alignment alignment;
    int hidden;                   // -1: all shown
    // Holds one entry per shown child in child order, with none for the hidden one.
    std::vector<float> leadEdges; // left edges (horizontal) or top edges (vertical), shown children
    float crossMin;               // bottom edge (horizontal) or left edge (vertical), every child
};

class LayoutGroupArrange : public mira::test::EngineTest,
                           public ::testing::WithParamInterface<ArrangeCase> {};

// Worked example, a centred row with the first child hidden: the content is 200 + 5 + 300 = 505 of
// 970, so half the spare 465 goes in front and the edges are -490 + 232.5 = -257.5 and -257.5 +
// 205 = -52.5. Across, the room runs from -97 to 93 with its centre at -2, so a child 50 high
// starts at -27.
TEST_P(LayoutGroupArrange, PlacesShownChildrenWithPaddingAndSpacing) {
    const ArrangeCase& c = GetParam();
    bool horizontal = c.axis == LayoutGroup::Axis::Horizontal;
    Node* group = Node::createUi("Group", nullptr, horizontal ? Vec2{1000, 200} : Vec2{200, 1000});
    LayoutGroup* layout = horizontal ? static_cast<LayoutGroup*>(group->addComponent<HorizontalLayoutGroup>())
                                     : static_cast<LayoutGroup*>(group->addComponent<VerticalLayoutGroup>());
    // Main-axis padding 10 at the start, 20 at the end; cross-axis 7 at the start, 3 at the end.
    layout->setPadding(horizontal ? LayoutGroup::Padding{10, 20, 7, 3} : LayoutGroup::Padding{7, 3, 10, 20});
    layout->setSpacing(5);
    layout->setChildAlignment(c.alignment);

    const float lengths[3] = {100, 200, 300};
    const Vec2 pivots[3] = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    std::vector<Node*> children;
    for (int i = 0; i < 3; ++i) {
        Vec2 size = horizontal ? Vec2{lengths[i], 50} : Vec2{50, lengths[i]};
        Node* child = Node::createUi("Child", group, size);
        child->setPivot(pivots[i]);
        child->setAnchoredPosition({123, -77}); // wherever it was, the group moves it
        // The hidden child stays in the group and is only inactive, so the layout itself has to
        // skip it and its spacing. With hidden at -1 no index matches.
        if (i == c.hidden) child->setActive(false);
        children.push_back(child);
    }
    layout->layoutNow();

    size_t shown = 0;
    for (int i = 0; i < 3; ++i) {
        if (i == c.hidden) continue;
        Node* child = children[size_t(i)];
        Rect r = child->rect();
        Vec2 p = child->localPosition().xy();
        // The position is that of the pivot and the rect is relative to it, so their sum is the
        // edge whatever the pivot. The 200 long child with a centred pivot has xMin -100 and must
        // sit at -285 for its edge to be at -385. Columns fill from the top, hence yMax.
        float lead = horizontal ? p.x + r.xMin() : p.y + r.yMax();
        float cross = horizontal ? p.y + r.yMin() : p.x + r.xMin();
        // Guards the index on the next line; the check after the loop catches too few shown
        // children.
        ASSERT_LT(shown, c.leadEdges.size());
        EXPECT_FLOAT_EQ(lead, c.leadEdges[shown]) << "child " << i;
        EXPECT_FLOAT_EQ(cross, c.crossMin) << "child " << i;
        ++shown;
    }
    EXPECT_EQ(shown, c.leadEdges.size());
}

// Group rect: horizontal x -500..500, y -100..100; vertical the same turned. Inner room 970 along
// the axis, 190 across.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGroupArrange,
    ::testing::Values(
        ArrangeCase{
            "RowAllShown", LayoutGroup::Axis::Horizontal, Alignment::UpperLeft, -1, {-490, -385, -180}, 43},
        ArrangeCase{"RowMiddleHiddenClosesGap",
                    LayoutGroup::Axis::Horizontal,
                    Alignment::UpperLeft,
                    1,
                    {-490, -385},
                    43},
        ArrangeCase{"RowCentredFirstHidden",
                    LayoutGroup::Axis::Horizontal,
                    Alignment::MiddleCenter,
                    0,
                    {-257.5f, -52.5f},
                    -27},
        ArrangeCase{"RowLowerRightLastHidden",
                    LayoutGroup::Axis::Horizontal,
                    Alignment::LowerRight,
                    2,
                    {175, 280},
                    -97},
        ArrangeCase{
            "ColumnAllShown", LayoutGroup::Axis::Vertical, Alignment::UpperLeft, -1, {490, 385, 180}, -93},
        ArrangeCase{"ColumnMiddleHiddenClosesGap",
                    LayoutGroup::Axis::Vertical,
                    Alignment::UpperLeft,
                    1,
                    {490, 385},
                    -93},
        ArrangeCase{"ColumnLowerCentreFirstHidden",
                    LayoutGroup::Axis::Vertical,
                    Alignment::LowerCenter,
                    0,
                    {25, -180},
                    -23},
        ArrangeCase{"ColumnMiddleRightAllShown",
                    LayoutGroup::Axis::Vertical,
                    Alignment::MiddleRight,
                    -1,
                    {310, 205, 0},
                    47}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutGroupTest : public mira::test::EngineTest {};

// The item bar: slots 200 wide, a bar that grows to the right from its left edge.
TEST_F(LayoutGroupTest, FitContentSizeFollowsShownChildrenEachLateUpdate) {
    Node* bar = Node::createUi("Bar", nullptr, {50, 200});
    // With the pivot on the left edge, x = 0 stays the bar's left end while its width changes, so
    // slot positions can be compared across resizes.
    bar->setPivot({0, 0.5f});
    auto* layout = bar->addComponent<HorizontalLayoutGroup>();
    layout->setPadding({10, 10, 0, 0});
    layout->setSpacing(20);
    layout->setFitContentSize(true);
    std::vector<Node*> slots;
    slots.reserve(3);
    for (int i = 0; i < 3; ++i)
        slots.push_back(Node::createUi("Slot", bar, {200, 200}));

    frames(1);
    EXPECT_FLOAT_EQ(bar->size().x, 10 + 200 * 3 + 20 * 2 + 10);
    EXPECT_FLOAT_EQ(bar->size().y, 200); // the cross axis is left alone
    // Slot 1 is centred at 10 + 200 + 20 + 100 = 330, the place slot 2 must take once slot 1 is
    // hidden.
    float secondX = slots[1]->localPosition().x;

    slots[1]->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(bar->size().x, 10 + 200 * 2 + 20 + 10);
    EXPECT_FLOAT_EQ(slots[2]->localPosition().x, secondX);

    // Switched off, the group leaves everything where it is until asked.
    layout->setEnabled(false);
    // Hiding another slot would shrink the bar to 220 if the group were still on; it keeps the 440
    // of the last layout.
    slots[0]->setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(bar->size().x, 440);
    // An explicit call works on a disabled group too, and slot 2, now the only one shown, moves to
    // the front.
    layout->layoutNow();
    EXPECT_FLOAT_EQ(bar->size().x, 10 + 200 + 10);
    EXPECT_FLOAT_EQ(slots[2]->localPosition().x, 10 + 100);
}

TEST_F(LayoutGroupTest, ChildWithoutRectOrNoChildrenIsHarmless) {
    Node* group = Node::createUi("Group", nullptr, {300, 300});
    auto* layout = group->addComponent<VerticalLayoutGroup>();
    layout->setFitContentSize(true);
    layout->setPadding({0, 0, 4, 6});
    layout->layoutNow();
    // With no children only the padding is left, 4 + 6 = 10, and no spacing is counted.
    EXPECT_FLOAT_EQ(group->size().y, 10);

    // A node made with create() has no rect, so the group neither moves it nor counts it: the
    // height is 10 + 40 = 50 from the row alone.
    Node* plain = Node::create("Plain", group);
    plain->setLocalPosition({5, 5, 0});
    Node* row = Node::createUi("Row", group, {100, 40});
    layout->layoutNow();
    EXPECT_EQ(plain->localPosition(), (Vec3{5, 5, 0}));
    EXPECT_FLOAT_EQ(group->size().y, 50);
    // Measured against the group's own rect, since fitting has just changed its height: the row's
    // top edge lies the top padding of 4 below the group's.
    EXPECT_FLOAT_EQ(row->localPosition().y + row->rect().yMax(), group->rect().yMax() - 4);
}

} // namespace
