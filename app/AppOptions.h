#pragma once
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
    std::string dataDir;    // persistent data folder; default $XDG_DATA_HOME/mira-home
    std::string screenshot; // written at the end of the run
    std::string language;   // device language name override
    std::string server;     // one base URL for every server
    std::string settingsFile; // build settings (default: the packaged Settings/build.json)
    std::string script;     // automation script
    std::string start;      // "level": load the level scene over the home at start
    std::string autoplay;   // "level": play the level to the win by itself; "day": play the first day
    std::string ads = "ready"; // desktop ads: "ready", "none" (none available) or "fail" (videos error)
    bool demo = false;    // open the engine demo scene
    bool help = false;

    // Parses argv; returns an error text for a bad command line.
    static std::optional<std::string> parse(int argc, char** argv, AppOptions& out);
    static const char* usage();
};
