#pragma once
#include "app/AppOptions.h"

#include <memory>

namespace engine {
class Engine;
class RenderDevice;
} // namespace engine

// The game process: data folder, stored settings, log, the engine and its frame loop, in a window
// or headless with a fixed frame time.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    // Runs until quit (or --seconds of game time); the process exit code.
    int run();

private:
    void setUp();
    void frame(double deltaSeconds);
    bool pumpWindowEvents();
    void shutDown();

    AppOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::RenderDevice> device_;
    bool quit_ = false;
};
