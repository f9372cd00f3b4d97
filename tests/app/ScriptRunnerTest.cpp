/*
 * Runs short scripts through ScriptRunner on a small canvas and command lines through AppOptions,
 * checking both results and exact error texts. The fixture's driver records pointer, text and
 * screenshot events in a log instead of acting on them. A script test adds its own verbs first,
 * then loads the text, then alternates frames and updates until the runner finishes. Some errors
 * show up at loading and others only when the step runs, and the tests keep the two apart.
 */
#include "support/EngineTest.h"

#include "app/AppOptions.h"
#include "app/ScriptRunner.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One driver event with the game time at which it came. Text and screenshot events carry their
// argument in what and leave the pointer and position at zero.
struct Recorded {
    std::string what;
    int pointer;
    Vec2 at;
    double time;
};

class ScriptRunnerTest : public mira::test::EngineTest {
protected:
    // The label is a child of the button, so a script that expects text at Canvas/Play relies on
    // the lookup reaching below the named node.
    void SetUp() override {
        EngineTest::SetUp();
        Node* canvas = Node::createUi("Canvas");
        canvas->addComponent<Canvas>();
        button_ = Node::createUi("Play", canvas, {200, 100});
        button_->setAnchoredPosition({100, 0});
        Node::createUi("Label", button_)->addComponent<Text>()->setText("Play now");
    }
    // The callbacks capture the fixture, so a runner must not outlive the test. The screenshot
    // callback reports success without writing a file.
    ScriptRunner::Driver driver() {
        ScriptRunner::Driver d;
        d.pointerDown = [this](int p, Vec2 v) { log.push_back({"down", p, v, Time::time()}); };
        d.pointerMove = [this](int p, Vec2 v) { log.push_back({"move", p, v, Time::time()}); };
        d.pointerUp = [this](int p, Vec2 v) { log.push_back({"up", p, v, Time::time()}); };
        d.textInput = [this](const std::string& t) { log.push_back({"text " + t, 0, {}, Time::time()}); };
        d.screenshot = [this](const std::string& path) {
            log.push_back({"shot " + path, 0, {}, Time::time()});
            return true;
        };
        return d;
    }
    // Runs the script to its end, at most limit seconds of game time.
    void run(ScriptRunner& r, double limit = 60) {
        // Time moves on by a frame before each update, so steps that wait can end. The limit is
        // compared with the clock itself, not with the time since this call, and reaching it is no
        // failure here: the caller's checks have to notice an unfinished script.
        while (!r.finished() && Time::time() < limit) {
            frames(1);
            r.update(Time::time());
        }
    }
    Node* button_ = nullptr;
    std::vector<Recorded> log;
};

TEST_F(ScriptRunnerTest, StepsRunInOrderInGameTime) {
    ScriptRunner r(driver());
    ASSERT_TRUE(r.loadText(
        "wait 0.5   # half a second\n\ntap Canvas/Play\nscreenshot a.png\nset-setting allStar int 3\n"
        "expect-setting allStar 3\nlong-press Canvas/Play 0.65\nexpect-text Canvas/Play Play now\n"));
    double start = Time::time();
    run(r);
    EXPECT_FALSE(r.failed()) << r.error();
    // The comment and the blank line don't count: wait, tap, screenshot, set-setting,
    // expect-setting, long-press and expect-text make seven.
    EXPECT_EQ(r.stepsRun(), 7);
    // The tap and the long press give a down and an up each, and the screenshot gives one more
    // entry.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].what, "down");
    // A wait can end only on an update, so it may run over by up to one frame at 60 frames a
    // second.
    EXPECT_NEAR(log[0].time - start, 0.5, 1.0 / 60 + 1e-6);
    // The button's centre: screen centre plus 100 canvas units at 0.5 px per unit.
    EXPECT_NEAR(log[0].at.x, 360 + 50, 0.01);
    EXPECT_NEAR(log[0].at.y, 640, 0.01);
    EXPECT_EQ(log[1].what, "up");
    EXPECT_EQ(log[2].what, "shot a.png");
    EXPECT_EQ(log[3].what, "down");
    EXPECT_NEAR(log[4].time - log[3].time, 0.65, 1.0 / 60 + 1e-6) << "held for the long press";
}

// These scripts load without error and fail only when the faulty step runs, so values such as
// "soon" or a negative time are judged at run time. The line number counts from 1, and the
// expected text in the "Play  later" case shows that words are joined again with single spaces.
TEST_F(ScriptRunnerTest, FailuresNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 0.1\nexpect-active Canvas/Missing\n", "line 2: expected Canvas/Missing to be active"},
        {"set-setting k float 2.5\nexpect-setting k 3\n", "line 2: setting k is 2.500000, expected 3"},
        {"expect-setting nothing 1\n", "line 1: setting nothing is not stored"},
        {"wait-until Canvas/Later 0.5\n", "line 1: Canvas/Later did not appear within 0.5"},
        {"tap Canvas/Nowhere\n", "line 1: no active node Canvas/Nowhere"},
        {"wait soon\n", "line 1: not a number: soon"},
        {"expect-text Canvas/Play Play  later\n",
         "line 1: Canvas/Play shows \"Play now\", expected \"Play later\""},
        {"expect-text Canvas/Missing +1\n", "line 1: no active text at Canvas/Missing"},
        {"set-setting k int 99999999999999999999\n",
         "line 1: not an int from -2147483648 to 2147483647: 99999999999999999999"},
        {"set-setting k int 2.5\n", "line 1: not an int from -2147483648 to 2147483647: 2.5"},
        {"set-setting k float 1e39\n", "line 1: not a finite float: 1e39"},
        {"wait 0.1\nwait -1\n", "line 2: a time cannot be negative: -1"},
        {"drag 10 10 50 50 -0.5\n", "line 1: a time cannot be negative: -0.5"},
        {"long-press Canvas/Play -2\n", "line 1: a time cannot be negative: -2"},
        {"key Kay\n", "line 1: unknown key name \"Kay\""},
    };
    for (auto& c : cases) {
        // A fresh runner for each case keeps an earlier failure from showing up in the next.
        ScriptRunner r(driver());
        ASSERT_TRUE(r.loadText(c.script)) << c.script;
        run(r);
        EXPECT_TRUE(r.failed()) << c.script;
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(r.exitCode(), 1);
    }
}

TEST_F(ScriptRunnerTest, WindowsLineEndsRunAndAFolderIsNoScript) {
    ScriptRunner r(driver());
    // A carriage return left on the last word would spoil the key names and the compared value, so
    // a clean run shows that it is dropped.
    ASSERT_TRUE(r.loadText(
        "set-setting k int 3\r\nkey Escape\r\nkey KeypadEnter\r\n# done\r\nexpect-setting k 3\r\n"));
    run(r);
    EXPECT_FALSE(r.failed()) << r.error();
    EXPECT_EQ(r.exitCode(), 0);

    ScriptRunner folder(driver());
    const char* tmp = std::getenv("MIRA_TEST_TMP");
    // Either choice is a folder, which is what the load below must refuse. An empty variable
    // counts as unset.
    const std::string dir = tmp && *tmp ? tmp : "/tmp";
    EXPECT_FALSE(folder.load(dir));
    EXPECT_TRUE(folder.failed());
    EXPECT_EQ(folder.error(), "script " + dir + " is not a file");
}

// An unknown verb, or too few or too many arguments, is refused before any step runs, unlike a bad
// value in an argument.
TEST_F(ScriptRunnerTest, BadLinesAreRefusedWhenLoading) {
    for (const char* bad : {"fly away\n", "wait\n", "drag 1 2 3\n", "tap a b\n"}) {
        ScriptRunner r(driver());
        EXPECT_FALSE(r.loadText(bad)) << bad;
        EXPECT_TRUE(r.failed());
    }
}

TEST_F(ScriptRunnerTest, VerbsAddedByTheGameMayTakeFrames) {
    ScriptRunner r(driver());
    int calls = 0;
    r.addVerb({"tap-item", "", 0, 0, "taps"},
              [&](const std::vector<std::string>&, bool& done) -> std::optional<std::string> {
                  // Returning no error while done is false makes the runner call the verb again on
                  // a later update, so this verb finishes on its third call.
                  done = ++calls == 3;
                  return std::nullopt;
              });
    ASSERT_TRUE(r.loadText("tap-item\nquit\nwait 100\n"));
    run(r);
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(calls, 3);
    // The three calls of tap-item count as one step, and quit is the second.
    EXPECT_EQ(r.stepsRun(), 2) << "quit ends the script, the wait after it never runs";
}

TEST_F(ScriptRunnerTest, AnAddedVerbsArgumentCountIsCheckedWhenLoading) {
    struct Case {
        const char* script;
        const char* error; // nullptr: loads
    } cases[] = {
        {"label\n", nullptr},
        {"label one\n", nullptr},
        {"label one two\n", "line 1: label takes 0 to 1 arguments"},
        {"wait 1\nnone x\n", "line 2: none takes 0 arguments"},
        {"wait 1 2\n", "line 1: wait takes 1 arguments"},
    };
    auto nothing = [](const std::vector<std::string>&, bool& done) -> std::optional<std::string> {
        done = true;
        return std::nullopt;
    };
    // Verbs are added before loading because the argument counts are checked while the text is
    // read. A verb with bounds 0 and 1 accepts both ends and refuses two arguments.
    for (const Case& c : cases) {
        ScriptRunner r(driver());
        r.addVerb({"label", "[TEXT]", 0, 1, "takes a label"}, nothing);
        r.addVerb({"none", "", 0, 0, "takes nothing"}, nothing);
        EXPECT_EQ(r.loadText(c.script), c.error == nullptr) << c.script;
        // A script that loads leaves the error text empty.
        EXPECT_EQ(r.error(), c.error ? c.error : "") << c.script;
    }
}

TEST_F(ScriptRunnerTest, TheHelpListsEveryVerbOnceWithItsArguments) {
    ScriptRunner r(driver());
    // This verb takes no arguments and fails when called, so if it replaced the built-in one, the
    // "wait 0" script below could not load and run.
    r.addVerb(
        {"wait", "NOTHING", 0, 0, "would shadow the built-in"},
        [](const std::vector<std::string>&, bool&) -> std::optional<std::string> { return "shadowed"; });
    r.addVerb(
        {"tap-item", "", 0, 0, "taps the item"},
        [](const std::vector<std::string>&, bool&) -> std::optional<std::string> { return std::nullopt; });
    const std::string help = r.verbHelp();
    EXPECT_NE(help.find("  wait S "), std::string::npos) << help;
    EXPECT_NE(help.find("  wait-until PATH [S] "), std::string::npos) << help;
    EXPECT_NE(help.find("  tap-item "), std::string::npos) << help;
    EXPECT_EQ(help.find("NOTHING"), std::string::npos) << "a built-in keeps its name";
    ASSERT_TRUE(r.loadText("wait 0\n"));
    run(r);
    EXPECT_FALSE(r.failed()) << r.error();
    size_t lines = 0;
    for (char c : help)
        lines += c == '\n';
    // Counts newlines, so the help must end with one. The refused duplicate would add a line or
    // upset the count.
    EXPECT_EQ(lines, r.verbs().size() + 1) << "a title and one line a verb";
}

TEST_F(ScriptRunnerTest, TypeJoinsItsWordsForTheFocusedFieldOnly) {
    ScriptRunner alone(driver());
    // Loading succeeds because focus is a matter of the moment when the step runs.
    ASSERT_TRUE(alone.loadText("type 张三\n"));
    run(alone);
    EXPECT_EQ(alone.error(), "line 1: type: no text field has the focus");

    auto* field = Node::createUi("Name", engine().findNode("Canvas"))->addComponent<InputField>();
    // Gives the field the focus that the first runner lacked.
    field->activate();
    ScriptRunner r(driver());
    ASSERT_TRUE(r.loadText("type Li   Lei \"a  b\"\nwait 0\n"));
    run(r);
    EXPECT_FALSE(r.failed()) << r.error();
    ASSERT_EQ(log.size(), 1u);
    // Runs of spaces between words shrink to one, while the quoted part keeps its two spaces and
    // loses its quotes.
    EXPECT_EQ(log[0].what, "text Li Lei a  b");
}

// The expected number is -1 when the program should go on, 0 when it prints and ends, and 2 for
// bad usage. The seed cases sit on the edge of 64 unsigned bits: 18446744073709551615 is the
// largest value that fits, and one more is refused. Options that contradict each other, such as
// --verbose with --quiet, are bad usage too.
TEST(AppOptionsTest, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        int exitCode; // -1: runs
    } cases[] = {
        {{"--headless", "--seconds", "5"}, -1},
        {{"--size", "1080x2340"}, -1},
        {{"--size=1080x2340"}, -1},
        {{"--seed=18446744073709551615"}, -1},
        {{"--log-level", "warning"}, -1},
        {{"--autoplay=day"}, -1},
        {{"--script-help"}, -1},
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--size", "10x10"}, 2},
        {{"--size", "1080x"}, 2},
        {{"--seconds"}, 2},
        {{"--seconds", "-1"}, 2},
        {{"--seconds", "nan"}, 2},
        {{"--seed", "-1"}, 2},
        {{"--seed", "18446744073709551616"}, 2},
        {{"--what"}, 2},
        {{"stray"}, 2},
        {{"--ads", "maybe"}, 2},
        {{"--autoplay", "week"}, 2},
        {{"--data-dir", ""}, 2},
        {{"--data-dir="}, 2},
        {{"--screenshot", ""}, 2},
        {{"--log-level", "loud"}, 2},
        {{"--verbose", "--quiet"}, 2},
        {{"--quiet", "--log-level", "info"}, 2},
        {{"--export-progress", "p.json"}, -1},
        {{"--import-progress"}, 2},
        {{"--export-progress", "a", "--import-progress", "b"}, 2},
    };
    for (auto& c : cases) {
        AppOptions o;
        auto parsed = AppOptions::parse(c.args, o);
        // Names the arguments in any failure below, as the loop's checks would otherwise look
        // alike.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        EXPECT_EQ(parsed.proceed ? -1 : parsed.exitCode, c.exitCode) << parsed.text;
        // A usage error must start with the program's name.
        if (parsed.exitCode == 2) {
            EXPECT_EQ(parsed.text.rfind("mira: ", 0), 0u) << parsed.text;
        }
    }
    AppOptions o;
    ASSERT_TRUE(
        AppOptions::parse({"--size", "1080x2340", "--headless", "--seconds=2.5", "--seed", "7", "-q"}, o)
            .proceed);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2340);
    EXPECT_TRUE(o.headless);
    // The seconds are optional, so they are dereferenced here; the option was given, so a value
    // must be present.
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 7u);
    // The short -q stands for --quiet and lowers the log to warnings.
    EXPECT_EQ(o.logLevel, engine::LogLevel::Warning);
    AppOptions verbose;
    ASSERT_TRUE(AppOptions::parse({"--verbose"}, verbose).proceed);
    EXPECT_EQ(verbose.logLevel, engine::LogLevel::Debug);
}

TEST(AppOptionsTest, HelpNamesEveryOptionAndVersionComesFromTheBuildSettings) {
    AppOptions o;
    const auto help = AppOptions::parse({"--help"}, o).text;
    for (const char* option :
         {"--headless", "--seconds", "--size", "--seed", "--data-dir", "--content-dir", "--screenshot",
          "--language", "--server", "--settings", "--script", "--start", "--autoplay", "--ads", "--log-level",
          "--verbose", "--quiet", "--version", "--script-help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The fallback "{}" keeps the parser from throwing on a file that can't be read; the version
    // check then compares against "mira ?".
    const auto build = nlohmann::json::parse(
        engine::Resources::readFile(std::string(MIRA_SOURCE_RESOURCES) + "/Settings/build.json")
            .value_or("{}"));
    // Compared in full, newline included, so the version text may hold nothing else.
    EXPECT_EQ(AppOptions::parse({"--version"}, o).text, "mira " + build.value("versionName", "?") + "\n");
}

} // namespace
