#pragma once
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Command line of mira.
struct AppOptions {
    bool headless = false;
    std::optional<double> seconds; // stop after this much game time
    int width = 720, height = 1280;
    uint64_t seed = 1;
    std::string
        dataDir; // persistent data folder; default SDL's preferences folder ($XDG_DATA_HOME/mira-home)
    std::string contentDir; // installed content (packaged/, resources/, server/); default ../share/mira-home
    std::string screenshot; // written at the end of the run
    std::string language;   // device language name override
    std::string server;     // one base URL for every server
    std::string settingsFile;   // build settings (default: the packaged Settings/build.json)
    std::string script;         // automation script
    std::string start;          // "level": load the level scene over the home at start
    std::string autoplay;       // "level": play the level to the win by itself; "day": play the first day
    std::string ads = "ready";  // desktop ads: "ready", "none" (none available) or "fail" (videos error)
    std::string exportProgress; // write the stored progress to this file and exit
    std::string importProgress; // restore the stored progress from this file and exit
    engine::LogLevel logLevel = engine::LogLevel::Info; // lowest level written to standard error and the file
    bool demo = false;                                  // open the engine demo scene
    bool scriptHelp = false;                            // print the verbs of --script and exit

    // Reads the arguments (without the program name); says whether to run, or what to print and exit with
    // (help and --version: 0; bad usage: 2).
    static engine::CommandLineResult parse(const std::vector<std::string>& arguments, AppOptions& out);
    // "mira VERSION", the version of the build settings.
    static std::string versionText();
};
