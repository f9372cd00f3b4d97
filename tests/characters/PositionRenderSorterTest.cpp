/*
 * Checks that a renderer's sorting order is its base minus the node's world height, with the
 * height rounded up, so that lower things are drawn over higher ones. sorted() builds a node with
 * a sprite and a sorter, frames() lets the sorter write the order, and order() reads it back.
 */
#include "support/EngineTest.h"

#include "characters/PositionRenderSorter.h"
#include "platform/core/Node.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/SpriteRenderer.h"

using namespace engine;

namespace {

class PositionRenderSorterTest : public mira::test::EngineTest {
protected:
    // A node at world height y under a parent that is itself raised, so world and local differ.
    PositionRenderSorter* sorted(const char* name, float y, int base) {
        Node* parent = Node::create(std::string(name) + "Parent");
        parent->setLocalPosition({0, 1, 0});
        Node* n = Node::create(name, parent);
        // The parent adds 1, so y - 1 here gives a world height of y. A sorter that read the local
        // height would give 2990 instead of 2989 for the first case.
        n->setLocalPosition({0, y - 1, 0});
        n->addComponent<SpriteRenderer>();
        auto* sorter = n->addComponent<PositionRenderSorter>();
        sorter->sortingOrderBase = base;
        return sorter;
    }
    static int order(PositionRenderSorter* s) {
        return s->node().getComponent<SpriteRenderer>()->sortingOrder;
    }
};

TEST_F(PositionRenderSorterTest, LowerOnTheScreenIsDrawnInFront) {
    // The height is rounded up before it is subtracted: 10.2 becomes 11, so 3000 gives 2989, and
    // -3.5 becomes -3, which gives 3003. A whole 4.0 stays 4, so 1000 gives 996.
    struct Case {
        float worldY;
        int base, order;
    } cases[] = {
        {10.2f, 3000, 2989}, {-3.5f, 3000, 3003}, {0, 2000, 2000}, {4.0f, 1000, 996}, {0.3f, 5000, 4999}};
    std::vector<PositionRenderSorter*> sorters;
    for (const Case& c : cases)
        sorters.push_back(sorted("piece", c.worldY, c.base));
    frames();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(order(sorters[i]), cases[i].order) << cases[i].worldY;

    // The order follows the node as it moves.
    sorters[0]->node().setPosition({0, -2.5f, 0});
    frames();
    EXPECT_EQ(order(sorters[0]), 3002);
}

TEST_F(PositionRenderSorterTest, TheExtraSpriteAndASkeletonFollowTheSameOrder) {
    PositionRenderSorter* sprite = sorted("sprite", 2.5f, 3000);
    auto* extra = Node::create("shadow")->addComponent<SpriteRenderer>();
    sprite->SetSpriteRenderer(extra);

    Node* character = Node::create("character");
    character->setPosition({0, 1.5f, 0});
    auto* skeleton = character->addComponent<SkeletonRenderer>();
    auto* characterSorter = character->addComponent<PositionRenderSorter>();
    characterSorter->sortingOrderBase = 2002;
    frames();
    EXPECT_EQ(extra->sortingOrder, 2997);
    EXPECT_EQ(skeleton->sortingOrder, 2000);

    sprite->SetSpriteRenderer(nullptr);
    // A sorter that still held this renderer would overwrite the 7 with 2997 on the next frame.
    extra->sortingOrder = 7;
    frames();
    EXPECT_EQ(extra->sortingOrder, 7) << "a released extra renderer is left alone";
}

} // namespace
