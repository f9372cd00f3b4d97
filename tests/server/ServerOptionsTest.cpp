#include "ServerOptions.h"
#include "ServerSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace miraserver {
namespace {

TEST(ServerOptionsTest, ReadsEveryOption) {
    std::string error;
    const auto options =
        ServerOptions::parse({"--port", "0", "--root", "/srv/tree", "--settings", "s.json", "--delay-ms",
                              "250", "--fail-path", "/a.json=503", "--fail-path", "/b=c=404"},
                             error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->root, "/srv/tree");
    EXPECT_EQ(options->settingsFile, "s.json");
    EXPECT_EQ(options->delayMs, 250);
    EXPECT_EQ(options->failPaths.at("/a.json"), 503);
    EXPECT_EQ(options->failPaths.at("/b=c"), 404); // the status follows the last '='
}

TEST(ServerOptionsTest, RefusesBadLines) {
    const std::vector<std::vector<std::string>> lines = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "80x"},
        {"--delay-ms", "-5"},
        {"--fail-path", "/a"},
        {"--fail-path", "a=404"},
        {"--fail-path", "/a=99"},
        {"--fail-path", "/a=600"},
        {"--bogus", "1"},
        {"--root"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.front() + (line.size() > 1 ? " " + line[1] : ""));
        std::string error;
        EXPECT_FALSE(ServerOptions::parse(line, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerOptionsTest, SettingsNeedSecretAndAppId) {
    EXPECT_TRUE(ServerSettings::parse(R"({"verifySecret": "s", "verifyAppId": "a", "channel": "x"})", "t"));
    for (const char* text : {R"({"verifyAppId": "a"})", R"({"verifySecret": "s"})",
                             R"({"verifySecret": "", "verifyAppId": "a"})",
                             R"({"verifySecret": 5, "verifyAppId": "a"})", "[]", "not json"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ServerSettings::parse(text, "t"));
    }
    const auto shipped = ServerSettings::load(std::string(MIRA_SOURCE_RESOURCES) + "/Settings/build.json");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->verifySecret.size(), 32u);
    EXPECT_EQ(shipped->verifyAppId, "com.mirahome.find.hidden.object.house.cn");
}

} // namespace
} // namespace miraserver
