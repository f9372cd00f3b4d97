#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace miraserver {

// Command line of mira-server.
struct ServerOptions {
    int port = 18080;                     // 0 picks a free port
    std::string root;                     // the served tree
    std::string settingsFile;             // JSON settings of the build (verification secret and app id)
    int delayMs = 0;                      // added before every answer, to try slow networks by hand
    std::map<std::string, int> failPaths; // decoded path -> HTTP status answered instead
    bool showHelp = false;

    // Root and settings default to the installed content beside the program. nullopt with `error` set on a bad line.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* usage();
};

} // namespace miraserver
