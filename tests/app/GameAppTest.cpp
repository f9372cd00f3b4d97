/*
 * Checks that the README's automation section shows each verb usage that the script help prints.
 * The help text is the source: it is walked line by line and each usage is looked up in the
 * section, wrapped in backquotes.
 */
#include "app/GameApp.h"
#include "app/AppOptions.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The README's automation section names each verb the way the help writes it, so neither can drift.
TEST(GameAppTest, ScriptHelpListsEveryVerbAsTheReadmeDoes) {
    AppOptions options;
    ASSERT_TRUE(AppOptions::parse({"--script-help"}, options).proceed);
    ASSERT_TRUE(options.scriptHelp);
    const std::string help = GameApp(options).scriptHelp();

    const std::string readme =
        engine::Resources::readFile(std::string(MIRA_SOURCE_RESOURCES) + "/../README.md").value_or("");
    const size_t start = readme.find("## Automation");
    ASSERT_NE(start, std::string::npos);
    // The search starts one character on, at the next second-level heading. If there is none, the
    // huge count makes substr take the rest.
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    EXPECT_NE(section.find("`mira --script-help`"), std::string::npos);

    int verbs = 0;
    // Starts at the first newline, which skips the title line. A last line without a newline sets
    // at to npos and ends the loop.
    for (size_t at = help.find('\n'); at != std::string::npos && at + 1 < help.size();) {
        const size_t end = help.find('\n', at + 1);
        const std::string line = help.substr(at + 1, end - at - 1);
        at = end;
        ASSERT_EQ(line.rfind("  ", 0), 0u) << line;
        // "  usage   what it does": the usage holds single spaces only.
        const std::string usage = line.substr(2, line.find("  ", 2) - 2);
        EXPECT_NE(section.find("`" + usage + "`"), std::string::npos)
            << "the README does not show `" << usage << "`";
        ++verbs;
    }
    // Keeps a help text with few or no verbs from passing unnoticed.
    EXPECT_GE(verbs, 27) << help;
    for (const char* verb : {"wait", "quit", "tap-item", "play-level", "wait-role-state", "report-memory"})
        EXPECT_NE(help.find(std::string("\n  ") + verb + " "), std::string::npos) << verb;
}

} // namespace
