/*
 * Feeds argument lists to the server's command line parser and JSON text to its settings parser,
 * then checks what comes back. The parser reports through proceed, exitCode and text, while the
 * option values land in the ServerOptions passed in. Three outcomes are told apart: carry on, stop
 * with code 0 for help and version, and refuse with code 2. The last test also reads the
 * build.json of the source resources, so editing that file can fail it.
 */
#include "ServerOptions.h"
#include "ServerSettings.h"

#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace miraserver {
namespace {

TEST(ServerOptionsTest, ReadsEveryOption) {
    ServerOptions options;
    // A value may be the next argument or follow '='. In "--fail-path=/b=c=404" the first '=' ends
    // the option's name, which leaves "/b=c=404" to be split into path and status.
    const auto parsed =
        ServerOptions::parse({"--port", "0", "--root=/srv/tree", "--settings", "s.json", "--delay-ms=250",
                              "--fail-path", "/a.json=503", "--fail-path=/b=c=404"},
                             options);
    ASSERT_TRUE(parsed.proceed) << parsed.text;
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.root, "/srv/tree");
    EXPECT_EQ(options.settingsFile, "s.json");
    EXPECT_EQ(options.delayMs, 250);
    EXPECT_EQ(options.failPaths.at("/a.json"), 503);
    EXPECT_EQ(options.failPaths.at("/b=c"), 404); // the status follows the last '='
}

TEST(ServerOptionsTest, DefaultsComeFromTheContentBesideTheProgram) {
    ServerOptions options;
    ASSERT_TRUE(ServerOptions::parse({}, options).proceed);
    EXPECT_EQ(options.port, 18080);
    EXPECT_EQ(options.root, engine::Paths::contentPath() + "/server");
    EXPECT_EQ(options.settingsFile, engine::Paths::contentPath() + "/resources/Settings/build.json");
    // The test program sits in the build tree, which has the installed layout.
    EXPECT_TRUE(std::filesystem::is_regular_file(options.settingsFile)) << options.settingsFile;
}

TEST(ServerOptionsTest, HelpAndVersionExitAtOnce) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        ServerOptions options;
        const auto parsed = ServerOptions::parse({flag}, options);
        EXPECT_FALSE(parsed.proceed) << flag;
        EXPECT_EQ(parsed.exitCode, 0) << flag;
    }
    ServerOptions options;
    EXPECT_NE(ServerOptions::parse({"--help"}, options).text.find("--fail-path /PATH=STATUS"),
              std::string::npos);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(ServerOptions::parse({"--version"}, options).text.rfind("mira-server ", 0), 0u);
}

TEST(ServerOptionsTest, RefusesBadLines) {
    // Several entries sit just outside a limit: port 65536 is one past the 16-bit range, and
    // statuses 99 and 600 enclose 100 to 599. A path to fail must begin with '/'.
    const std::vector<std::vector<std::string>> lines = {
        {"--port"},
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "80x"},
        {"--port=80x"},
        {"--delay-ms", "-5"},
        {"--fail-path", "/a"},
        {"--fail-path", "a=404"},
        {"--fail-path", "/a=99"},
        {"--fail-path", "/a=600"},
        {"--bogus", "1"},
        {"--root"},
        {"stray"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.front() + (line.size() > 1 ? " " + line[1] : ""));
        ServerOptions options;
        const auto parsed = ServerOptions::parse(line, options);
        EXPECT_FALSE(parsed.proceed);
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_EQ(parsed.text.rfind("mira-server: ", 0), 0u) << parsed.text;
    }
}

TEST(ServerOptionsTest, SettingsNeedSecretAndAppId) {
    EXPECT_TRUE(ServerSettings::parse(R"({"verifySecret": "s", "verifyAppId": "a", "channel": "x"})", "t"));
    // Both keys must be present and hold strings, and the secret must not be empty; a number, a
    // top-level array or text that is not JSON is refused.
    for (const char* text : {R"({"verifyAppId": "a"})", R"({"verifySecret": "s"})",
                             R"({"verifySecret": "", "verifyAppId": "a"})",
                             R"({"verifySecret": 5, "verifyAppId": "a"})", "[]", "not json"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ServerSettings::parse(text, "t"));
    }
    const auto shipped = ServerSettings::load(std::string(MIRA_SOURCE_RESOURCES) + "/Settings/build.json");
    ASSERT_TRUE(shipped);
    // Only the secret's length is compared, so another one of 32 characters passes, while the app
    // id has to match exactly.
    EXPECT_EQ(shipped->verifySecret.size(), 32u);
    EXPECT_EQ(shipped->verifyAppId, "com.mirahome.find.hidden.object.house.cn");
}

} // namespace
} // namespace miraserver
