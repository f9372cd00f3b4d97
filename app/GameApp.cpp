/*
 * Runs the whole program, from the parsed options to the exit code. run() either copies the stored
 * progress in or out without starting the engine, or calls setUp(), steps frames until something
 * asks to quit, takes the final screenshot and shuts down. Headless runs use a fixed time step and
 * draw only for screenshots; windowed runs follow the wall clock. Each frame steps the engine
 * first and then lets the script and the autoplayers decide through quit_ and exitCode_ whether
 * the run is over, with a script's result taking precedence. The order in setUp() and shutDown()
 * matters, as paths, log, settings and engine build on one another.
 */
#include "app/GameApp.h"

#include "app/DayAutoplay.h"
#include "app/GameRoot.h"
#include "app/LevelAutoplay.h"
#include "app/LevelVerbs.h"
#include "app/RoleVerbs.h"
#include "app/ScriptRunner.h"
#include "core/ProgressDocument.h"
#include "level/Game1UIController.h"
#include "level/LevelDataMgr.h"
#include "scenes/PersistentContent.h"

#include "app/SplashScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/native/DesktopAds.h"
#include "platform/native/DesktopNative.h"
#include "platform/native/NativeMessages.h"
#include "platform/net/HttpClient.h"
#include "platform/render/RenderDevice.h"
#include "platform/settings/Settings.h"
#include "platform/ui/SceneRenderer.h"
#include "scenes/ActionScene.h"
#include "scenes/AdScenes.h"
#include "scenes/ComplianceScene.h"
#include "scenes/DemoScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ReplaceScene.h"
#include "scenes/TaskScene.h"
#include "scenes/TipScene.h"
#include "scenes/TutorialScene.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
// Longest frame the game clock takes from the wall clock (a stalled window must not jump the game).
constexpr double kMaxFrameSeconds = 0.1;
// A script that has not ended after this much game time has hung.
constexpr double kScriptLimitSeconds = 1800;
} // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

// After a normal run() this does nothing more, since shutDown() returns at once when the engine is
// gone.
GameApp::~GameApp() {
    shutDown();
}

// Fails only when the content folder has no resources/; other trouble, such as an unreadable
// settings file or no window, falls back and goes on. On failure engine_ is still null.
bool GameApp::setUp() {
    Log::setLevel(options_.logLevel);
    if (!options_.contentDir.empty()) Paths::setContentPath(options_.contentDir);
    if (!options_.dataDir.empty()) {
        // A run with a data folder of its own keeps its log there too.
        Paths::setPersistentDataPath(options_.dataDir);
        Paths::setStatePath(options_.dataDir);
    }
    // The state path decides where the log goes, so the folders from the options have to be set
    // before this.
    const auto logFile = (std::filesystem::path(Paths::statePath()) / "mira.log").string();
    Log::openFile(logFile);
    Log::info("MIRA", AppOptions::versionText() + ", data folder " + Paths::persistentDataPath());
    Log::debug("MIRA", "log file " + logFile + ", content folder " + Paths::contentPath());
    std::error_code ec;
    // The error_code overload does not throw: a folder that cannot be examined counts as missing
    // and gets the same message.
    if (!std::filesystem::is_directory(std::filesystem::path(Paths::contentPath()) / "resources", ec)) {
        Log::error("MIRA", "no game content in " + Paths::contentPath() +
                               " (resources/ is missing); reinstall the game or pass --content-dir DIR");
        return false;
    }
    // Also depends on the data folder chosen above. The store has to be in place before the first
    // frame, because a system added below flushes it from the frame loop.
    Settings::setCurrent(std::make_unique<Settings>(
        (std::filesystem::path(Paths::persistentDataPath()) / "settings.db").string()));

    auto& build = BuildSettings::instance();
    if (options_.settingsFile.empty()) {
        build.loadDefault();
    } else if (!build.loadFile(options_.settingsFile)) {
        Log::warning("MIRA", "using the packaged build settings instead");
        build.loadDefault();
    }
    // Comes after either way of loading the build settings, so that the command line has the last
    // word.
    if (!options_.server.empty()) build.setAllServers(options_.server);
    if (!options_.language.empty()) Device::setLanguageOverride(options_.language);

    // Decoded on the worker threads while the rest is set up.
    if (!options_.demo) SplashScene::preloadPictures();
    Engine::Options engineOptions;
    engineOptions.seed = options_.seed;
    engine_ = std::make_unique<Engine>(engineOptions);
    Input::install(*engine_);
    NativeMessages::install(*engine_);
    auto native = std::make_unique<DesktopNative>();
    // Done while native is still owned here; the move into the bridge below leaves the local
    // pointer empty. ads_ stays behind as the handle through which script verbs finish or close an
    // ad.
    ads_ = DesktopAds::plugInto(
        *native, DesktopAds::parseAvailability(options_.ads).value_or(DesktopAds::Availability::Ready));
    NativeBridge::setCurrent(std::move(native));
    // Headless runs keep time with clips but make no sound.
    AudioSystem::instance().setSilent(options_.headless);
    // The sound device answers while the window opens.
    AudioSystem::instance().openAhead();
    // Headless frames run faster than real time: while a transfer is pending each frame waits up to 2 ms
    // for it, so game time does not race far ahead of a download.
    const int networkWaitMs = options_.headless ? 2 : 0;
    // The wait is captured by value because the system runs long after setUp() has returned.
    engine_->addSystem(Engine::Phase::Network,
                       [networkWaitMs] { HttpClient::instance().poll(networkWaitMs); });
    engine_->addSystem(Engine::Phase::PreRender, [this] { Settings::current().flushIfDue(engine_->time()); });

    if (!options_.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            device_ = RenderDevice::createWindow("Mira's home", options_.width, options_.height, true);
            if (device_) device_->setWindowIcon("Icon/appIcon");
        } else {
            Log::warning("MIRA", std::string("no video: ") + SDL_GetError());
        }
        // Reached both when SDL has no video and when the window itself fails. From here the run
        // counts as headless: it gets an offscreen device, logs pages instead of opening them and
        // uses the fixed-step loop in run().
        if (!device_) {
            Log::warning("MIRA", "no window could be opened; running headless (use --headless to say so)");
            options_.headless = true;
        }
    }
    if (!device_) device_ = RenderDevice::createOffscreen(options_.width, options_.height);
    // Even the offscreen device can be missing. The game then lays itself out for the requested
    // size, frame() skips drawing and screenshot() reports failure.
    Screen::setSize(device_ ? device_->width() : options_.width,
                    device_ ? device_->height() : options_.height);
    renderer_ = std::make_unique<SceneRenderer>();

    // A headless run shows no browser: a page it would open is only logged.
    if (options_.headless)
        Device::setUrlOpener([](const std::string& url) {
            Log::line("DEVICE: would open " + url);
            return true;
        });

    // The scenes are registered before loadScene() below, which asks for one by name.
    DemoScene::registerWith(*engine_);
    HomeScene::registerWith(*engine_);
    LevelScene::registerWith(*engine_);
    AdScenes::registerWith(*engine_);
    TutorialScene::registerWith(*engine_);
    TipScene::registerWith(*engine_);
    SplashScene::registerWith(*engine_);
    ComplianceScene::registerWith(*engine_);
    MainMenuScene::registerWith(*engine_);
    ActionScene::registerWith(*engine_);
    ReplaceScene::registerWith(*engine_);
    TaskScene::registerWith(*engine_);
    if (!options_.demo) {
        PersistentContent::create();
        AdScenes::createOverlay(ads_);
    }
    engine_->loadScene(options_.demo ? DemoScene::name : HomeScene::name);
    // Made with the first scene: it opens the splash screen when it starts.
    if (!options_.demo) GameRoot::create();
    // --start level and --autoplay level enter the level the same way; only the second also gets a
    // driver that plays it.
    if (!options_.demo && (options_.start == "level" || options_.autoplay == "level"))
        engine_->startRoutine(Game1UIController::playFromHome(), nullptr);
    if (!options_.demo && options_.autoplay == "level") {
        Node* driver = Node::create("LevelAutoplay", &engine_->persistentScene().root());
        autoplay_ = driver->addComponent<LevelAutoplay>();
    }
    // No level is started here: the day begins at home, and its driver presses the play button
    // itself.
    if (!options_.demo && options_.autoplay == "day")
        dayAutoplay_ =
            Node::create("DayAutoplay", &engine_->persistentScene().root())->addComponent<DayAutoplay>();
    return true;
}

bool GameApp::pumpWindowEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Returning false makes run() leave its loop without another frame; events still in the
        // queue are left unread.
        if (event.type == SDL_QUIT) return false;
        Input::handleSdlEvent(event);
        // The size is asked of the device, as in setUp(), rather than read from the event, so both
        // places measure the same thing.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && device_)
            Screen::setSize(device_->width(), device_->height());
    }
    return true;
}

// Can be called without setUp(): createScript() only stores the verbs, and those that use engine_
// or ads_ look at them when they run.
std::string GameApp::scriptHelp() {
    createScript();
    return script_->verbHelp();
}

bool GameApp::setUpScript() {
    createScript();
    return script_->load(options_.script);
}

// Builds a new runner each time, replacing an earlier one. Several of the callbacks capture this,
// which holds because the runner is a member of the object they point to.
void GameApp::createScript() {
    ScriptRunner::Driver driver;
    driver.pointerDown = [](int id, Vec2 p) { Input::pointerDown(id, p); };
    driver.pointerMove = [](int id, Vec2 p) { Input::pointerMove(id, p); };
    driver.pointerUp = [](int id, Vec2 p) { Input::pointerUp(id, p); };
    // Press and release go out together, so a script cannot hold a key down across frames.
    driver.keyDown = [](const std::string& key) {
        Input::keyDown(key);
        Input::keyUp(key);
    };
    driver.textInput = [](const std::string& text) { Input::textInput(text); };
    driver.screenshot = [this](const std::string& path) { return screenshot(path); };
    script_ = std::make_unique<ScriptRunner>(std::move(driver));
    // The two numbers in a verb's description are the fewest and the most arguments it takes: 0
    // and 0 here, 0 and 1 for report-frames with its optional label.
    script_->addVerb({"tap-item", "", 0, 0,
                      "taps the earliest remaining hidden item of the level, panned into view first"},
                     LevelAutoplay::tapItemVerb());
    script_->addVerb(
        {"expect-scan", "N", 1, 1, "after the scan sweep of the level, fails unless N items glow"},
        LevelAutoplay::expectScanVerb());
    script_->addVerb({"expect-spotlight", "", 0, 0,
                      "fails unless the find spotlight has closed on the earliest remaining item"},
                     LevelAutoplay::expectSpotlightVerb());
    script_->addVerb({"tap-role", "ID", 1, 1, "taps the body of character ID in the home"},
                     RoleVerbs::tapRole());
    script_->addVerb({"expect-role-state", "ID STATE", 2, 2,
                      "fails unless character ID is in STATE (Idle, Moving, Play, ...)"},
                     RoleVerbs::expectRoleState());
    script_->addVerb(
        {"wait-role-state", "ID STATE S", 3, 3, "waits at most S seconds for character ID to be in STATE"},
        RoleVerbs::waitRoleState());
    script_->addVerb(
        {"wait-playable", "S", 1, 1, "waits at most S seconds until the level on screen takes taps"},
        LevelVerbs::waitPlayable());
    script_->addVerb({"expect-package", "SOURCE", 1, 1,
                      "fails unless the level on screen came from SOURCE (cache, server or packaged)"},
                     LevelVerbs::expectPackage());
    script_->addVerb({"wait-next-kept", "S", 1, 1,
                      "waits at most S seconds until the next level's package is in the package cache"},
                     LevelVerbs::waitNextKept());
    // The simulated ad on screen: watched to the end, or closed now.
    auto adVerb = [this](bool watch) {
        // watch is copied into the inner lambda because adVerb() has returned by the time the verb
        // runs. A verb returns an error text to fail the script, or nullopt when nothing went
        // wrong.
        return [this, watch](const std::vector<std::string>&, bool& done) -> std::optional<std::string> {
            done = true;
            if (!ads_ || !(watch ? ads_->finish() : ads_->close())) return std::string("no ad is showing");
            return std::nullopt;
        };
    };
    script_->addVerb({"ad-finish", "", 0, 0, "watches the simulated ad on screen to its end"}, adVerb(true));
    script_->addVerb({"ad-close", "", 0, 0, "closes the simulated ad on screen now"}, adVerb(false));
    // "set-level N": the next level played is number N of the catalogue.
    script_->addVerb({"set-level", "N", 1, 1, "makes number N of the level catalogue the next level played"},
                     [](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
                         done = true;
                         // atoi gives 0 for text that does not start with a number, so "abc" is
                         // refused by the same test as "0" and "-3".
                         int level = args.empty() ? 0 : std::atoi(args[0].c_str());
                         if (level <= 0) return std::string("set-level: give a level number from 1");
                         LevelDataMgr::Instance().curLevel = level;
                         LevelDataMgr::Instance().setCurrentLevelIndex(level);
                         return std::nullopt;
                     });
    // The level on screen played to the win by the autoplayer, then back home.
    script_->addVerb({"play-level", "", 0, 0,
                      "plays the level on screen to the win and waits until the game is home again"},
                     [this](const std::vector<std::string>&, bool& done) -> std::optional<std::string> {
                         // The runner calls the verb again while done is false. The first call
                         // creates the player, later calls poll it, and the last one removes it,
                         // so that a second play-level in the same script starts with a new
                         // player.
                         if (!scriptPlayer_) {
                             Node* driver = Node::create("LevelAutoplay", &engine_->persistentScene().root());
                             scriptPlayer_ = driver->addComponent<LevelAutoplay>();
                             done = false;
                             return std::nullopt;
                         }
                         done = scriptPlayer_->finished();
                         if (!done) return std::nullopt;
                         // Read before the node is destroyed, since the player goes with it.
                         int code = scriptPlayer_->exitCode();
                         scriptPlayer_->node().destroy();
                         scriptPlayer_ = {};
                         if (code != 0) return std::string("play-level: the level was not won");
                         return std::nullopt;
                     });
    // Measurements for the maintainers: the wall time of frames and the process's memory, as log lines.
    script_->addVerb(
        {"report-frames", "[LABEL]", 0, 1,
         "logs the longest frame since the last report and the time since start"},
        [this](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
            done = true;
            double sinceStart =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
                    .count();
            Log::info("MIRA", "frames " + (args.empty() ? std::string() : args[0]) + ": " +
                                  std::to_string(framesSinceReport_) + " since the last report, longest " +
                                  std::to_string(int(std::lround(longestFrameMs_))) + " ms (frame " +
                                  std::to_string(longestFrameIndex_) + "), " +
                                  std::to_string(int(std::lround(sinceStart))) + " ms since start");
            // Starts a new span. The frame that runs this verb is counted in the next report,
            // because timedFrame() adds it only after frame() returns.
            framesSinceReport_ = 0;
            longestFrameIndex_ = 0;
            longestFrameMs_ = 0;
            return std::nullopt;
        });
    script_->addVerb({"report-memory", "[LABEL]", 0, 1, "logs the resident and peak memory of the process"},
                     [](const std::vector<std::string>& args, bool& done) -> std::optional<std::string> {
                         done = true;
                         // This file exists on Linux only. Elsewhere the stream does not open, the
                         // loop reads no line and both values stay "?".
                         std::ifstream status("/proc/self/status");
                         std::string line, resident = "?", peak = "?";
                         // "VmRSS:     123456 kB"
                         auto megabytes = [](const std::string& l) {
                             // Starts at the first digit and stops at the space before the unit.
                             // The division drops the rest: 123456 kB is logged as 120 MB.
                             return std::to_string(
                                 std::strtol(l.c_str() + l.find_first_of("0123456789"), nullptr, 10) / 1024);
                         };
                         while (std::getline(status, line)) {
                             // VmRSS is the memory resident now, VmHWM the highest it has been.
                             if (line.rfind("VmRSS:", 0) == 0) resident = megabytes(line);
                             if (line.rfind("VmHWM:", 0) == 0) peak = megabytes(line);
                         }
                         Log::info("MIRA", "memory " + (args.empty() ? std::string() : args[0]) +
                                               ": resident " + resident + " MB, peak " + peak + " MB");
                         return std::nullopt;
                     });
}

void GameApp::frame(double deltaSeconds) {
    engine_->step(deltaSeconds);
    // The game itself asked to close (a minor's notice, for one).
    if (Device::quitRequested()) quit_ = true;
    // Runs after the engine's step, so the script's checks see the state this frame has produced.
    // Once the script has finished it is not updated again.
    if (script_ && !script_->finished()) {
        script_->update(engine_->time());
        // Only a script that is still unfinished after its update can time out; one that ends in
        // this very frame keeps its own exit code.
        if (!script_->finished() && engine_->time() > kScriptLimitSeconds) {
            engine::Log::line("script: timed out after " + std::to_string(int(kScriptLimitSeconds)) + " s");
            exitCode_ = 1;
            quit_ = true;
        }
        if (script_->finished()) {
            exitCode_ = script_->exitCode();
            quit_ = true;
        }
    }
    // An autoplayed level ends a headless run once it is back home, unless a script still runs.
    if (autoplay_ && autoplay_->finished() && options_.headless && !(script_ && !script_->finished())) {
        // With a script present its exit code is already set and stands, whatever the autoplayer
        // reports.
        if (!script_) exitCode_ = autoplay_->exitCode();
        quit_ = true;
    }
    // An autoplayed day ends the run when it is done, in a window too.
    if (dayAutoplay_ && dayAutoplay_->finished() && !(script_ && !script_->finished())) {
        if (!script_) exitCode_ = dayAutoplay_->exitCode();
        quit_ = true;
    }
    // Headless runs draw only what a screenshot needs.
    if (device_ && device_->isWindow()) {
        renderer_->render(*device_, engine_->time());
        device_->endFrame();
    }
}

// Wraps frame() to feed report-frames. The time covers everything in the frame, including drawing
// and endFrame() in a window.
void GameApp::timedFrame(double deltaSeconds) {
    auto start = std::chrono::steady_clock::now();
    frame(deltaSeconds);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++framesSinceReport_;
    if (ms > longestFrameMs_) {
        longestFrameMs_ = ms;
        // The counter has already been raised, so the first frame after a report is number 1. Of
        // equally long frames the earliest is kept.
        longestFrameIndex_ = framesSinceReport_;
    }
}

bool GameApp::screenshot(const std::string& path) {
    if (!device_) return false;
    // Drawn anew because headless frames are not rendered at all. In a window the picture is saved
    // before endFrame(), since the contents of a back buffer cannot be relied on once it has been
    // presented.
    renderer_->render(*device_, engine_->time());
    bool ok = device_->saveScreenshot(path);
    if (!ok) Log::error("MIRA", "screenshot failed: " + path);
    if (device_->isWindow()) device_->endFrame();
    return ok;
}

// Works without setUp(), so it applies the data folder itself and reports on the standard streams
// instead of the log.
int GameApp::transferProgress() {
    if (!options_.dataDir.empty()) Paths::setPersistentDataPath(options_.dataDir);
    const std::string store = (std::filesystem::path(Paths::persistentDataPath()) / "settings.db").string();
    // A mistyped data folder would give an empty backup, and restoring that one wipes the progress.
    std::error_code ec;
    // Only an export needs an existing store; an import goes ahead without one.
    if (!options_.exportProgress.empty() && !std::filesystem::is_regular_file(store, ec)) {
        std::fprintf(stderr,
                     "mira: no stored progress in %s (there is no settings.db); nothing was written\n",
                     Paths::persistentDataPath().c_str());
        return 1;
    }
    int code = 0;
    {
        Settings settings(store);
        // The command line refuses both options together, so an empty export path means that an
        // import was asked for.
        const auto result = options_.exportProgress.empty()
                                ? ProgressDocument::ImportFromFile(options_.importProgress, settings)
                                : ProgressDocument::ExportToFile(options_.exportProgress, settings);
        // Success goes to standard output with exit code 0, failure to standard error with 1.
        std::fprintf(result.ok() ? stdout : stderr, "mira: %s\n", result.message.c_str());
        code = result.ok() ? 0 : 1;
    }
    return code;
}

int GameApp::run() {
    // Run with the game closed: a running game keeps its own copy of the progress in memory.
    if (!options_.exportProgress.empty() || !options_.importProgress.empty()) return transferProgress();
    if (!setUp()) {
        // setUp() failed before the engine existed, so shutDown() would return without doing
        // anything; its last log step is repeated here.
        Log::openFile("");
        return 1;
    }
    if (!options_.script.empty() && !setUpScript()) {
        // Here setUp() has succeeded, so the full shutdown is needed.
        shutDown();
        return 1;
    }
    if (options_.headless) {
        // Fixed frame time: a run is reproducible and faster than real time.
        // A script or an autoplayed level ends the run itself (bounded); otherwise 10 s of game time.
        double limit =
            options_.seconds.value_or(script_ || autoplay_ || dayAutoplay_ ? kScriptLimitSeconds + 1 : 10.0);
        // Adding up 1/60 can land just below the limit; the small slack avoids an extra frame
        // then. The default 10 s makes 600 frames.
        while (!quit_ && engine_->time() + 1e-9 < limit)
            timedFrame(kHeadlessFrameSeconds);
        // Reached when the time ran out before the level ended. With a script the level's outcome
        // does not decide the run, so nothing is reported.
        if (autoplay_ && !autoplay_->finished() && !script_) {
            Log::line("autoplay: the level did not end within " + std::to_string(int(limit)) + " s");
            exitCode_ = 1;
        }
    } else {
        auto last = std::chrono::steady_clock::now();
        while (!quit_) {
            if (!pumpWindowEvents()) break;
            auto now = std::chrono::steady_clock::now();
            // After a stall of 250 ms the game advances by only 100 ms. last still moves to now,
            // so the lost time is dropped and not made up in later frames.
            double dt = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
            timedFrame(dt);
            // Tested after the frame, so --seconds 0 still shows one frame in a window, while the
            // headless loop runs none.
            if (options_.seconds && engine_->time() >= *options_.seconds) break;
            // SDL_GetHint gives null when the hint is not set. The short sleep then keeps the loop
            // from using a whole processor core.
            if (!SDL_GetHint(SDL_HINT_RENDER_VSYNC)) SDL_Delay(1);
        }
    }
    // A requested picture that could not be written fails the run.
    if (!options_.screenshot.empty() && !screenshot(options_.screenshot) && exitCode_ == 0) exitCode_ = 1;
    if (Device::restartRequested()) {
        // A headless run is driven from outside (a script, a test): it ends here, and the next run reads
        // what the game stored.
        restart_ = !options_.headless;
        Log::info("MIRA",
                  restart_ ? "starting again" : "the game asked to start again; a headless run ends here");
    }
    shutDown();
    return exitCode_;
}

void GameApp::shutDown() {
    // engine_ serves as the mark that there is something to shut down, which makes a second call,
    // as from the destructor, do nothing.
    if (!engine_) return;
    // Transfers are dropped first, so none is still pending while the engine goes away.
    HttpClient::instance().cancelAll();
    // The engine goes before the settings store because one of its systems uses
    // Settings::current() in each frame.
    engine_.reset();
    renderer_.reset();
    device_.reset();
    // Flush and close the store while the log still works.
    Settings::setCurrent(nullptr);
    Log::info("MIRA", "quit");
    Log::openFile("");
}
