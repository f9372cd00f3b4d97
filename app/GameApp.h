#pragma once
#include "app/AppOptions.h"

#include "platform/core/Object.h"
#include "platform/core/Services.h"

#include <chrono>
#include <memory>
#include <string>

namespace engine {
class DesktopAds;
class Engine;
class RenderDevice;
class SceneRenderer;
} // namespace engine
class DayAutoplay;
class LevelAutoplay;
class ScriptRunner;

// The game process: data folder, stored settings, log, the process-wide services, the engine and its
// frame loop, in a window or headless with a fixed frame time.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    // Runs until quit (or --seconds of game time); the process exit code.
    int run();
    // The verbs a --script may use, one line each (what --script-help prints); starts nothing.
    std::string scriptHelp();
    // The game asked to start again (a restored backup) and run() has shut everything down.
    bool restartWanted() const { return restart_; }

private:
    // False (logged) when the game cannot start: its content is missing.
    bool setUp();
    // --export-progress / --import-progress: the store of the data folder and the file, no game.
    int transferProgress();
    void frame(double deltaSeconds);
    // Draws the current frame and writes it as a PNG.
    bool screenshot(const std::string& path);
    bool pumpWindowEvents();
    bool setUpScript();
    // The script runner with the game's verbs, no script loaded.
    void createScript();
    void shutDown();
    // Runs one frame and keeps the longest wall time a frame took since the last report.
    void timedFrame(double deltaSeconds);

    AppOptions options_;
    // The HTTP client, audio, build settings, native bridge and store; they end after everything below.
    engine::Services services_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderDevice> device_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
    std::unique_ptr<ScriptRunner> script_;
    std::shared_ptr<engine::DesktopAds> ads_; // the desktop ad stand-in, for the overlay and the script verbs
    engine::Handle<LevelAutoplay> autoplay_;
    engine::Handle<DayAutoplay> dayAutoplay_;
    engine::Handle<LevelAutoplay> scriptPlayer_; // the script's play-level
    int exitCode_ = 0;
    bool quit_ = false;
    bool restart_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    long framesSinceReport_ = 0;
    long longestFrameIndex_ = 0;
    double longestFrameMs_ = 0;
};
