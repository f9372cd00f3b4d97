/*
 * Turns the command line into ServerOptions in two stages. Validators first test the raw text
 * while the arguments are parsed, then the accepted text is converted and stored. Paths that were
 * not given are filled in last, from the installed content.
 */
#include "ServerOptions.h"

#include "platform/core/Paths.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace miraserver {

namespace {

// The whole text must be one decimal number, so "80x" and "" fail. The range is tested after the
// value is written: 70000 against 0..65535 returns false but leaves 70000 in value.
bool parseInt(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// An empty string tells CLI11 that the text is accepted; other text is the error. The bounds are
// captured by value because the validator outlives this call.
CLI::Validator intRange(int low, int high) {
    return CLI::Validator(
        [low, high](const std::string& text) {
            int value = 0;
            return parseInt(text, low, high, value)
                       ? std::string()
                       : "takes " + std::to_string(low) + ".." + std::to_string(high) + ", got " + text;
        },
        "");
}

} // namespace

engine::CommandLineResult ServerOptions::parse(const std::vector<std::string>& arguments,
                                               ServerOptions& options) {
    CLI::App app("The game's servers on one loopback port: configuration files, level packages, policy pages "
                 "and the real-name check.",
                 "mira-server");
    app.set_version_flag("--version", std::string("mira-server ") + MIRA_VERSION,
                         "Print the version and exit");
    app.get_formatter()->column_width(30);
    // Held as text so that the validators see what was typed and an empty string can mean "not
    // given", which keeps the default.
    std::string port, delay;
    app.add_option("--port", port,
                   "Port on 127.0.0.1 (default 18080; 0 picks a free one, printed first on stdout)")
        ->type_name("N")
        ->check(intRange(0, 65535));
    app.add_option("--root", options.root,
                   "The served tree (default ../share/mira-home/server beside the program)")
        ->type_name("DIR");
    app.add_option(
           "--settings", options.settingsFile,
           "Build settings with verifySecret and verifyAppId (default the packaged Settings/build.json)")
        ->type_name("FILE");
    app.add_option("--delay-ms", delay, "Hold every answer back this long, to try a slow network")
        ->type_name("N")
        ->check(intRange(0, 600000));
    std::vector<std::string> failPaths;
    // Each use takes one value, so the option does not swallow the arguments after it, and repeats
    // add up.
    app.add_option("--fail-path", failPaths,
                   "Answer STATUS (100..599) for PATH instead; repeat for more paths")
        ->type_name("/PATH=STATUS")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(CLI::Validator(
            [](const std::string& value) {
                // The last '=' splits the value, so a path may hold one itself: "/a=b=404" means
                // path "/a=b" with status 404.
                const auto equals = value.rfind('=');
                int status = 0;
                if (equals == std::string::npos || equals == 0 || value[0] != '/' ||
                    !parseInt(value.substr(equals + 1), 100, 599, status))
                    return "takes /PATH=STATUS with a status of 100..599, got " + value;
                return std::string();
            },
            ""));

    auto result = engine::CommandLine::parse(app, arguments);
    if (!result.proceed) return result;
    // The results of these conversions are ignored because the validators have already accepted
    // the same text with the same bounds.
    if (!port.empty()) parseInt(port, 0, 65535, options.port);
    if (!delay.empty()) parseInt(delay, 0, 600000, options.delayMs);
    for (const auto& value : failPaths) {
        const auto equals = value.rfind('=');
        // A path given twice keeps its last status.
        parseInt(value.substr(equals + 1), 100, 599, options.failPaths[value.substr(0, equals)]);
    }
    const std::string& content = engine::Paths::contentPath();
    if (options.root.empty()) options.root = content + "/server";
    if (options.settingsFile.empty()) options.settingsFile = content + "/resources/Settings/build.json";
    return result;
}

} // namespace miraserver
