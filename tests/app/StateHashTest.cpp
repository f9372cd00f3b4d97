/*
 * Builds a small node tree and a few settings, then checks the text that StateHash::describe()
 * makes of them and the hash that StateHash::of() makes of that text. Values that vary from run to
 * run, such as positions in motion and dates, must appear as fixed words, or equal states would
 * hash differently.
 */
#include "support/EngineTest.h"

#include "app/StateHash.h"
#include "platform/core/Clock.h"
#include "platform/core/Node.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

#include <string>

using namespace engine;

namespace {

class StateHashTest : public mira::test::EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
};

TEST_F(StateHashTest, TheTextIsCanonicalAndTheHashFollowsIt) {
    Node* root = Node::create("Root");
    // One decimal is kept: 1.04 gives 1.0 and -0.04 gives 0.0.
    root->setLocalPosition({1.04f, -0.04f, 2.25f}); // 2.25 is a tie: rounded away from zero
    Node* label = Node::create("Label", root);
    label->addComponent<Text>()->setText("Hi");
    Node* hidden = Node::create("Hidden", root);
    hidden->setActive(false);
    Node* moving = Node::create("Moving", root);
    // The tween is still running after three of its frames, so the node is described without a
    // position.
    Tweens::moveLocalX(*moving, 10, 1);
    frames(3);

    auto& s = Settings::current();
    // The keys are stored out of order on purpose; the text must list them alphabetically.
    s.set(SettingKey<std::string>{"zStamp"}, Clock::format(Clock::now()));
    s.set(SettingKey<float>{"ratio"}, 0.1f + 0.2f);
    s.set(SettingKey<int>{"allStar"}, 3);
    s.set(SettingKey<std::string>{"name"}, "Mira");

    const std::string text = StateHash::describe();
    const std::string tree = "    Root @1.0,0.0,2.3\n" // no negative zero
                             "      Label @0.0,0.0,0.0 \"Hi\"\n"
                             "      Hidden (off) @0.0,0.0,0.0\n"
                             "      Moving (moving)\n";
    EXPECT_NE(text.find(tree), std::string::npos) << text;
    const std::string stored = "settings\n"
                               "  allStar = 3\n"
                               "  name = \"Mira\"\n"
                               "  ratio = 0.300\n"
                               "  zStamp = (a date)\n";
    EXPECT_NE(text.find(stored), std::string::npos) << text;

    // Fixed results pin the hash function itself, independently of the text.
    EXPECT_EQ(StateHash::of(""), "cbf29ce484222325");
    EXPECT_EQ(StateHash::of("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(StateHash::of(text), StateHash::of(StateHash::describe())) << "looking changes nothing";
    s.set(SettingKey<int>{"allStar"}, 4);
    EXPECT_NE(StateHash::of(text), StateHash::of(StateHash::describe()));
}

} // namespace
