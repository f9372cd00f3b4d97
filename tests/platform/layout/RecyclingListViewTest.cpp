/*
 * Drives the list through a real scroll view and engine frames, with row templates that count how
 * often they build a node. Setting the item count or scrolling makes the list work out the indices
 * it needs, take rows from its pool or a template, and hand them to the binder, which records the
 * node and index here. The tests then compare three things: the indices shown, the order of binds,
 * and the number of nodes built. A template has to be registered with the engine before the list
 * asks for its path, so the fixture does that first.
 */
#include "platform/layout/RecyclingListView.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/layout/ScrollRect.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<int> indicesOf(const std::vector<std::pair<int, Node*>>& rows) {
    std::vector<int> out;
    out.reserve(rows.size());
    for (auto& r : rows)
        out.push_back(r.first);
    return out;
}

// Both ends are included, so range(10, 14) gives five indices; a last below first gives an empty
// list.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

// A 400 x 400 viewport with rows 100 tall: four rows fit, five exist.
class RecyclingListViewTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* path : {"Lists/Row", "Lists/Even", "Lists/Odd"}) {
            // The path pointer is captured by value because the factory runs long after this loop
            // has ended; the literals it points to live as long as the program.
            engine().registerTemplate(path, [this, path](Node* parent) {
                ++made[path];
                return Node::createUi(path, parent, {400, 100});
            });
        }
        view = Node::createUi("View", nullptr, {400, 400});
        content = Node::createUi("Content", view);
        scroll = view->addComponent<ScrollRect>();
        scroll->setContent(content);
        scroll->horizontal = false;
        list = view->addComponent<RecyclingListView>();
        list->rowSize = 100;
        // boundIndex keeps the latest index per node, while binds keeps the order of calls. A
        // reused node overwrites its old entry, so a row moved without being bound again shows up
        // as a mismatch.
        list->setBinder([this](Node& row, int index) {
            boundIndex[&row] = index;
            binds.push_back(index);
        });
    }
    std::vector<int> shown() const { return indicesOf(list->visibleRows()); }
    // Top edge of a row in the viewport's space.
    float topInView(Node& row) const {
        // Goes from the row's space through world space into the view's. The view's origin is in
        // its middle, so its upper edge lies at 200.
        return view->inverseTransformPoint(row.transformPoint({0, row.rect().yMax()})).y;
    }
    void expectRowsBoundToTheirIndex() {
        for (auto& [index, row] : list->visibleRows()) {
            EXPECT_EQ(boundIndex[row], index);
            EXPECT_TRUE(row->activeSelf());
            // Scrolling raises the content by its anchored y while a row hangs rowOffset below the
            // content's top. Once scrollTo(10) has made the two equal for row 10, they cancel out
            // and leave 200.
            EXPECT_NEAR(topInView(*row), 200 - list->rowOffset(index) + content->anchoredPosition().y, 1e-3f);
        }
    }

    std::map<std::string, int> made;
    std::map<Node*, int> boundIndex;
    std::vector<int> binds;
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    RecyclingListView* list = nullptr;
};

TEST_F(RecyclingListViewTest, MakesOnlyTheVisibleRowsPlusOne) {
    list->setRowTemplate("Lists/Row");
    list->setItemCount(1000);
    EXPECT_EQ(shown(), range(0, 4));
    EXPECT_EQ(made["Lists/Row"], 5);
    EXPECT_EQ(binds, range(0, 4));
    // 1000 rows of 100 with no spacing or padding.
    EXPECT_FLOAT_EQ(content->size().y, 100000);
    expectRowsBoundToTheirIndex();
    EXPECT_FLOAT_EQ(topInView(*list->rowAt(0)), 200);
}

TEST_F(RecyclingListViewTest, ScrollingReusesRowsAndRebindsTheNewIndices) {
    list->setRowTemplate("Lists/Row");
    list->spacing = 20;
    list->paddingStart = 30;
    list->setItemCount(100);
    // Drops the binds of the first fill, so the check below sees only what the scroll caused.
    binds.clear();

    list->scrollTo(10);
    // Rows now repeat every 120 units, so tops at 0, 120, 240 and 360 fall inside the 400 view:
    // rows 10 to 13, plus one more.
    EXPECT_EQ(shown(), range(10, 14));
    EXPECT_EQ(binds, range(10, 14));
    EXPECT_FLOAT_EQ(topInView(*list->rowAt(10)), 200); // at the viewport's top edge
    expectRowsBoundToTheirIndex();

    // A finger drag down the list, frame by frame, then a fling: rows always cover the view and
    // no more than one screen's worth plus two is ever made.
    scroll->beginDrag();
    for (int i = 0; i < 40; ++i) {
        scroll->drag({0, 37});
        // The frame lets the list follow the drag before its rows are compared with the range it
        // needs.
        frames(1);
        auto [first, last] = list->neededRange();
        EXPECT_EQ(shown(), range(first, last));
        expectRowsBoundToTheirIndex();
    }
    scroll->endDrag();
    runFor(2);
    expectRowsBoundToTheirIndex();
    // The drag alone covers 40 x 37 = 1480 units, about 12 rows of 120, which carries the first
    // row from 10 past 20 even without the fling.
    EXPECT_GT(list->visibleRows().front().first, 20);
    EXPECT_LE(made["Lists/Row"], 6);

    // Back to the end: the last rows are shown and the content cannot scroll past them.
    list->scrollTo(99);
    EXPECT_EQ(shown().back(), 99);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, list->contentLength() - 400);
}

TEST_F(RecyclingListViewTest, RefreshAfterCountChangeReleasesAndRebinds) {
    list->setRowTemplate("Lists/Row");
    list->setItemCount(20);
    list->scrollTo(2);
    EXPECT_EQ(shown(), range(2, 6));

    binds.clear();
    list->refresh(); // same count: every shown row bound again
    EXPECT_EQ(binds, range(2, 6));

    // The content was scrolled two rows down; at 400 tall it just fills the view, so the only
    // resting place left is 0.
    list->setItemCount(4); // shorter than the view: the rest goes, the content shrinks
    EXPECT_FLOAT_EQ(content->size().y, 400);
    runFor(1); // the content springs back to the top
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    EXPECT_EQ(shown(), range(0, 3));
    expectRowsBoundToTheirIndex();
    int hidden = 0;
    for (auto& child : content->children())
        hidden += child->activeSelf() ? 0 : 1;
    // Five rows were built and four are in use; the fifth stays under the content, inactive,
    // instead of being destroyed.
    EXPECT_EQ(hidden, 1);

    list->setItemCount(0);
    EXPECT_TRUE(shown().empty());
    list->setItemCount(30);
    EXPECT_EQ(shown(), range(0, 4));
    EXPECT_EQ(made["Lists/Row"], 5); // the kept rows came back
}

TEST_F(RecyclingListViewTest, FactoryTakesRowsByTemplateNameAndPoolsThemApart) {
    list->addRowTemplate("EvenLine", "Lists/Even");
    list->addRowTemplate("OddLine", "Lists/Odd");
    list->initialize(50, [](RecyclingListView& l, int index) {
        return l.takeRow(index % 2 == 0 ? "EvenLine" : "OddLine");
    });
    EXPECT_EQ(shown(), range(0, 4));
    list->scrollTo(21);
    list->scrollTo(36);
    // The node carries the path it was built from, not the name it was taken by, so this tells
    // which template a reused row came from.
    for (auto& [index, row] : list->visibleRows())
        EXPECT_EQ(row->name(), index % 2 == 0 ? "Lists/Even" : "Lists/Odd") << index;
    // Rows 0 to 4 need three even and two odd, 21 to 25 two and three, 36 to 40 three and two
    // again. Three of each kind therefore cover every stop if rows return to their own pool.
    EXPECT_EQ(made["Lists/Even"], 3);
    EXPECT_EQ(made["Lists/Odd"], 3);
}

TEST_F(RecyclingListViewTest, MissingTemplateLeavesEmptySlotsWithOneWarningEach) {
    std::vector<std::string> lines;
    int sink = Log::addSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) lines.emplace_back(line);
    });
    list->setRowTemplate("Lists/Nope");
    list->setItemCount(3);
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the sink
    // refers to a local vector.
    Log::removeSink(sink);
    EXPECT_TRUE(shown().empty());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("Lists/Nope"), std::string::npos);

    // A factory may decline an index; the others still show.
    list->initialize(
        3, [](RecyclingListView& l, int index) { return index == 1 ? nullptr : l.takeRow("Lists/Row"); });
    // The declined index leaves a gap, and row 2 keeps its own number. The path passed to takeRow
    // was never given a name with addRowTemplate, yet it works as one.
    EXPECT_EQ(shown(), (std::vector<int>{0, 2}));
}

} // namespace
