/*
 * Covers two static animation helpers that report their end through a callback. The jelly moves
 * and scales a node over time, so the test runs the clock and samples it midway and after the end.
 * The shiny button calls back at once and may play a sound through AudioMgr, which is observed
 * only by its refusal line in the captured log.
 */
#include "core/SettingKeys.h"
#include "support/EngineTest.h"

#include "content/AudioMgr.h"
#include "content/BaseStaticAnim.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class BaseStaticAnimTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        sink = Log::addSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::removeSink(sink);
        EngineTest::TearDown();
    }
    // Counts lines containing the text, not occurrences: each line adds 0 or 1.
    int count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }
    int sink = 0;
    std::vector<std::string> lines;
};

// At 0.2 s the node is at its peak: y goes from 3 to 3.2, with scale 1.1 in height and 0.9 in
// width. The second 0.2 s brings it back to exactly the start values.
TEST_F(BaseStaticAnimTest, JellyBouncesUpAndBackInTwoSteps) {
    Node* n = Node::create("sofa");
    n->setLocalPosition({0, 3, 0});
    bool done = false;
    double start = Time::time();
    double at = -1;
    BaseStaticAnim::FurnitureJelly(n, 3, [&] {
        done = true;
        at = Time::time() - start;
    });
    runFor(0.2);
    EXPECT_NEAR(n->localPosition().y, 3.2f, 1e-4);
    EXPECT_NEAR(n->localScale().y, 1.1f, 1e-4);
    EXPECT_NEAR(n->localScale().x, 0.9f, 1e-4);
    runFor(0.25);
    EXPECT_TRUE(done);
    // Completion falls on a frame, so it may be one 60th of a second off 0.4 s.
    EXPECT_NEAR(at, 0.4, 1.0 / 60 + 1e-6);
    EXPECT_EQ(n->localPosition().y, 3.0f);
    EXPECT_EQ(n->localScale(), Vec3(1, 1, 1));
}

TEST_F(BaseStaticAnimTest, ButtonShinyPlaysOnlyWithSoundsOnAndAlwaysCompletes) {
    // An audio manager whose table never loaded answers every play with its refusal line.
    auto saved = Resources::roots();
    // Without resource roots the manager's first frame finds no table, so it stays uninitialised.
    // The roots are restored only after that frame.
    Resources::setRoots({});
    Node::create("AudioMgr")->addComponent<AudioMgr>();
    frames(1);
    Resources::setRoots(saved);
    struct Case {
        const char* setting;
        int value;
        int plays;
    } cases[] = {{nullptr, 0, 0}, {"sound_on", 0, 0}, {"sound_on", 1, 1}};
    for (auto c : cases) {
        // Clearing first makes the nullptr case a truly absent key, which counts as sounds off
        // here, unlike the full default volume in AudioMgr.
        Settings::current().deleteAll();
        if (c.setting) Settings::current().set(SettingKeys::Sound_on, c.value);
        lines.clear();
        int completes = 0;
        BaseStaticAnim::ButtonShiny(nullptr, [&] { ++completes; });
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(count("Init not Complete!!!!!!!"), c.plays) << (c.setting ? c.value : -1);
    }
}

} // namespace
