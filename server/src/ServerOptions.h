#pragma once
#include "platform/core/CommandLine.h"

#include <map>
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

    // Reads the arguments (without the program name); says whether to serve, or what to print and exit
    // with (help and --version: 0; bad usage: 2). Root and settings default to the installed content
    // beside the program (../share/mira-home/server and .../resources/Settings/build.json).
    static engine::CommandLineResult parse(const std::vector<std::string>& arguments, ServerOptions& out);
};

} // namespace miraserver
