/*
 * Checks where the tutorial's text panel is placed and how it opens. The first test feeds
 * panelPosition a table of targets, offsets and directions without building a scene; the second
 * builds a small panel and checks that Show applies the same placement, fills the text and starts
 * the pop.
 */
#include "tutorial/TutorDIalogue.h"

#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"
#include "tutorial/TutorArrow.h"

using namespace engine;

namespace {

// The expected point is target minus direction times offset, with x then held between -142 and
// 155. For the bottom right case, (0, 0) - (0.5, -0.5) * 1200 = (-600, 600), which becomes (-142,
// 600).
TEST(TutorDIalogueTest, PanelSitsBeforeTheTargetWithXClampedAndYFree) {
    struct Case {
        const char* what;
        Vec2 target;
        float offset;
        int direction;
        Vec2 expected;
    } cases[] = {
        {"down, inside", {100, -300}, 600, TutorArrow::FaceBot, {100, 300}},
        {"up, inside", {-50, 400}, 500, TutorArrow::FaceUp, {-50, -100}},
        {"bottom right pushes left", {0, 0}, 1200, TutorArrow::FaceBotRight, {-142, 600}},
        {"bottom left pushes right", {0, 0}, 1200, TutorArrow::FaceBotLeft, {155, 600}},
        {"target far left", {-900, 0}, 600, TutorArrow::FaceBot, {-142, 600}},
        {"target far right", {900, 0}, 600, TutorArrow::FaceBot, {155, 600}},
        {"on the left edge", {-142, 0}, 0, TutorArrow::FaceUp, {-142, 0}},
        {"on the right edge", {155, 0}, 0, TutorArrow::FaceUp, {155, 0}},
        {"y is never clamped", {0, -5000}, 2000, TutorArrow::FaceBot, {0, -3000}},
        {"unknown direction is up", {10, 10}, 100, 9, {10, -90}},
    };
    for (const auto& c : cases) {
        const Vec2 at = TutorDIalogue::panelPosition(c.target, c.offset, c.direction);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.what;
    }
}

class TutorDIalogueShowTest : public mira::test::EngineTest {};

TEST_F(TutorDIalogueShowTest, ShowSetsTheTextPlacesThePanelAndPopsItOpen) {
    Node* panel = Node::createUi("TutorDialogue", nullptr, {760, 260});
    auto* label = Node::createUi("Content", panel)->addComponent<Text>();
    auto* dialogue = panel->addComponent<TutorDIalogue>();
    dialogue->content = label;
    // Starts hidden so that the activeSelf check proves Show itself switches the panel on.
    panel->setActive(false);
    frames();

    // Unclamped, the place would be (400, -200 + 600) = (400, 400); x is cut to 155.
    dialogue->Show("Tap the item", {400, -200}, 600, TutorArrow::FaceBot);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text(), "Tap the item");
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 155);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 400);
    EXPECT_FLOAT_EQ(panel->localScale().x, 0) << "the pop starts closed";
    // The extra 0.05 s carries the run past the last frame of the pop.
    runFor(TutorDIalogue::popSeconds + 0.05);
    EXPECT_FLOAT_EQ(panel->localScale().x, 1);
    EXPECT_FLOAT_EQ(panel->localScale().y, 1);
}

} // namespace
