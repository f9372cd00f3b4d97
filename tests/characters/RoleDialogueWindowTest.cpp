/*
 * Checks the speech bubble of a character: how its text is typed, when it closes by itself and
 * where it sits on the canvas. show() instantiates the bubble and calls setUp with the text and
 * the character to follow. A second setUp on the same window starts both the text and the closing
 * time again.
 */
#include "CharacterFixture.h"

#include "platform/core/Utf8.h"

using namespace engine;
using namespace charactertest;

namespace {

class RoleDialogueWindowTest : public CharacterTest {
protected:
    Node* player(Vec3 at) {
        Node* n = Node::create("player");
        n->setPosition(at);
        return n;
    }
    RoleDialogueWindow* show(const std::string& text, Node* who) {
        Node* n = engine().instantiate(CharacterScene::bubblePath, nullptr);
        auto* window = n->getComponent<RoleDialogueWindow>();
        window->setUp(text, who);
        return window;
    }
    static std::string label(RoleDialogueWindow* w) { return w->contentLbl->text(); }
};

TEST_F(RoleDialogueWindowTest, TypesTwoCharactersAFrameNeverHalfACharacter) {
    const std::string text = "你好，我是米拉！这房子真旧呀。";
    RoleDialogueWindow* window = show(text, player({0, 0, 0}));
    runFor(0.55); // the pop
    size_t before = Utf8::codePointCount(label(window));
    EXPECT_LT(before, Utf8::codePointCount(text));
    while (label(window) != text) {
        frames();
        const std::string shown = label(window);
        const size_t now = Utf8::codePointCount(shown);
        // The count is compared with that of the frame before, so the limit of two holds for each
        // single frame and not just on average.
        ASSERT_LE(now - before, 2u);
        ASSERT_EQ(text.compare(0, shown.size(), shown), 0) << "a prefix of whole characters";
        ASSERT_EQ(Utf8::prefixBytes(shown, now), shown.size());
        before = now;
    }
}

TEST_F(RoleDialogueWindowTest, ClosesFiveSecondsAfterEachShowing) {
    Node* who = player({0, 0, 0});
    RoleDialogueWindow* window = show("first", who);
    runFor(4);
    // The second showing starts at 4 s. After 2 s more the first one's 5 s are over, yet the
    // bubble must remain; another 3.6 s makes 5.6 since the second showing, which leaves time for
    // the shrink.
    window->setUp("second", who);
    runFor(2);
    EXPECT_TRUE(window->node().activeSelf()) << "the first showing's hide does not close the second text";
    EXPECT_EQ(label(window), "second");
    runFor(3.6);
    EXPECT_FALSE(window->node().activeSelf()) << "5 s after the second showing, and the shrink";
}

TEST_F(RoleDialogueWindowTest, FollowsItsCharacter100PixelsAboveUnlessNearAnEdge) {
    Node* who = player({0, 0, 0});
    RoleDialogueWindow* window = show("hello", who);
    frames();
    const float unit = 1440.0f / 720; // canvas units per pixel
    // The world origin falls on pixel (360, 640) and one world unit is 100 pixels, so the later
    // move to (1, -1) gives (460, 540).
    EXPECT_FLOAT_EQ(window->ContentBg->anchoredPosition().x, 360 * unit);
    EXPECT_FLOAT_EQ(window->ContentBg->anchoredPosition().y, (640 + 100) * unit);
    who->setPosition({1, -1, 0});
    frames();
    EXPECT_FLOAT_EQ(window->ContentBg->anchoredPosition().x, 460 * unit);
    EXPECT_FLOAT_EQ(window->ContentBg->anchoredPosition().y, (540 + 100) * unit);
    // Near the left edge (screen x below 200) the bubble stays where it was.
    who->setPosition({-2, -1, 0});
    frames();
    EXPECT_FLOAT_EQ(window->ContentBg->anchoredPosition().x, 460 * unit);

    // Shown for a character at the very edge, the whole bubble stays on screen.
    RoleDialogueWindow* edge = show("edge", player({-3.55f, 0, 0}));
    // Subtracting pivot times width turns the anchored position into the bubble's left edge. At x
    // -3.55 the character itself is at pixel 5.
    const float left =
        edge->ContentBg->anchoredPosition().x - edge->ContentBg->pivot().x * edge->ContentBg->size().x;
    EXPECT_GE(left, 0);
}

} // namespace
