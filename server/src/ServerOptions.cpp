#include "ServerOptions.h"

#include "platform/core/Paths.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace miraserver {

namespace {

bool parseInt(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

} // namespace

const char* ServerOptions::usage() {
    return "usage: mira-server [--port N] [--root DIR] [--settings FILE] [--delay-ms N] "
           "[--fail-path PATH=STATUS]...\n"
           "  --port 0 picks a free port; the first line on stdout names it.\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    ServerOptions options;
    options.root = engine::Paths::contentPath() + "/server";
    options.settingsFile = engine::Paths::contentPath() + "/resources/Settings/build.json";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            options.showHelp = true;
            continue;
        }
        static const char* const kWithValue[] = {"--port", "--root", "--settings", "--delay-ms",
                                                 "--fail-path"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), name) == std::end(kWithValue)) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (name == "--port") {
            if (!parseInt(value, 0, 65535, options.port)) {
                error = "--port takes 0..65535, got " + value;
                return std::nullopt;
            }
        } else if (name == "--root") {
            options.root = value;
        } else if (name == "--settings") {
            options.settingsFile = value;
        } else if (name == "--delay-ms") {
            if (!parseInt(value, 0, 600000, options.delayMs)) {
                error = "--delay-ms takes 0..600000, got " + value;
                return std::nullopt;
            }
        } else if (name == "--fail-path") {
            const auto equals = value.rfind('=');
            int status = 0;
            if (equals == std::string::npos || equals == 0 || value[0] != '/' ||
                !parseInt(value.substr(equals + 1), 100, 599, status)) {
                error = "--fail-path takes /PATH=STATUS with a status of 100..599, got " + value;
                return std::nullopt;
            }
            options.failPaths[value.substr(0, equals)] = status;
        }
    }
    return options;
}

} // namespace miraserver
