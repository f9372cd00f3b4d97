/*
 * Turns the exceptions CLI11 uses for control flow into a plain result value. A caller parses, and
 * when proceed is false passes the result to finish and exits with the code it returns.
 */
#include "platform/core/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

namespace engine {

CommandLineResult CommandLine::parse(CLI::App& app, std::vector<std::string> arguments) {
    // CLI11 takes the arguments last first.
    std::reverse(arguments.begin(), arguments.end());
    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must stand before the general one, or they would be reported as usage errors.
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, app.help()};
    } catch (const CLI::CallForAllHelp&) {
        return {false, 0, app.help("", CLI::AppFormatMode::All)};
    } catch (const CLI::CallForVersion& version) {
        return {false, 0, std::string(version.what()) + "\n"};
    } catch (const CLI::ParseError& error) {
        return {false, usageExitCode,
                app.get_name() + ": " + error.what() + "\nRun '" + app.get_name() +
                    " --help' for the options.\n"};
    }
    return {};
}

int CommandLine::finish(const CommandLineResult& result) {
    std::fputs(result.text.c_str(), result.exitCode == 0 ? stdout : stderr);
    return result.exitCode;
}

std::vector<std::string> CommandLine::arguments(int argc, char** argv) {
    // argc may be 0, and argv + 1 would then lie beyond the end of the range.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

} // namespace engine
