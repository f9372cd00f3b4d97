// Building a level from its downloaded package (unzip, picture decode, node creation) against the bare
// decode of the same pictures, and frames as the game draws them: the busiest level while its items fly
// over the home scene, and the home with every floor built and one locked. The frames run as shipped (/0),
// with every comfort option on (/1) and, for the level, with the loupe held over the map as well (/2). Each
// frame is reported beside a fill-rate baseline measured in the same run: SDL's fastest blit (an opaque copy
// in the target's own format) of as many pixels as the frame drew.
#include "core/ComfortSettings.h"
#include "core/SettingKeys.h"
#include "home/CreateHomeScene.h"
#include "home/HomeManager.h"
#include "level/Chip.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "level/Magnifier.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/net/AssetPackage.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Loupe.h"
#include "platform/ui/SceneRenderer.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <span>
#include <string>

using namespace engine;

namespace {

const std::string kPackages = std::string(MIRA_CONTENT_DIR) + "/server/resource/inookfind/test/Android/";

std::string packageBytes(const std::string& name) {
    return Resources::readFile(kPackages + name).value_or("");
}

void decodeAll(AssetPackage& package) {
    for (const auto& entry : package.entryNames()) {
        const bool picture = entry.size() >= 4 && (entry.compare(entry.size() - 4, 4, ".png") == 0 ||
                                                   entry.compare(entry.size() - 4, 4, ".jpg") == 0);
        if (!picture) continue;
        std::string bytes = package.readBytes(entry).value_or("");
        auto texture = Texture::loadBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), entry);
        benchmark::DoNotOptimize(texture);
    }
}

constexpr int kScreenWidth = 720, kScreenHeight = 1280;

// The home scene as the game has it: the packaged layout read by the home manager, every piece of
// furniture built, floor 2 unlocked and floor 3 locked (shaded).
struct HomeWorld {
    std::unique_ptr<Engine> engine;

    HomeWorld() {
        Log::setEchoToStderr(false);
        Screen::setSize(kScreenWidth, kScreenHeight);
        Settings::setCurrent(nullptr);
        Settings::current().set(SettingKeys::room2UnlockKey, 1);
        engine = std::make_unique<Engine>();
        HomeScene::registerWith(*engine);
        LevelScene::registerWith(*engine);
        Node::create("HomeManager", &engine->persistentScene().root())->addComponent<HomeManager>();
        engine->step(1.0 / 60.0);
        engine->loadScene(HomeScene::name);
        // The house is built a few pieces a frame.
        for (int i = 0; i < 60 && !(CreateHomeScene::Instance() && CreateHomeScene::Instance()->loadFinished);
             ++i)
            engine->step(1.0 / 60.0);
    }
    std::size_t furniture() const {
        CreateHomeScene* house = CreateHomeScene::Instance();
        return house ? house->homeObjectDic.size() : 0;
    }
};

// A level scene over the home, its session not yet started. Given a device, the home is drawn on it once
// first, as a player comes to a level from the home: its pictures are on the device by then.
struct LevelWorld : HomeWorld {
    GameController* controller = nullptr;

    explicit LevelWorld(const std::string& level, RenderDevice* shownOn = nullptr) {
        if (shownOn) {
            SceneRenderer renderer;
            renderer.render(*shownOn, engine->time());
            shownOn->endFrame();
        }
        engine->loadAdditive(LevelScene::name);
        controller = GameController::Instance();
        controller->packageName = level;
    }
    ~LevelWorld() {
        // Torn down before the session's own frames, so it never starts its own download.
        engine.reset();
    }
};

// SDL's fastest way to put pixels on the target: an opaque copy of a picture in the target's format.
class FillBaseline {
public:
    FillBaseline()
        : target_(
              SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          picture_(
              SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(picture_, nullptr, 0xFF806040u);
        SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
    }
    ~FillBaseline() {
        SDL_FreeSurface(target_);
        SDL_FreeSurface(picture_);
    }
    // Copies as many pixels as given: whole screens, then the rest as full-width rows.
    void fill(double pixels) {
        const double screen = double(kScreenWidth) * kScreenHeight;
        for (; pixels >= screen; pixels -= screen)
            SDL_BlitSurface(picture_, nullptr, target_, nullptr);
        SDL_Rect rest{0, 0, kScreenWidth, int(pixels / kScreenWidth)};
        if (rest.h > 0) SDL_BlitSurface(picture_, &rest, target_, &rest);
        benchmark::DoNotOptimize(target_->pixels);
    }

private:
    SDL_Surface* target_;
    SDL_Surface* picture_;
};

// Every comfort option on or off, as the settings popup stores them; for as long as it lives.
struct ComfortOptions {
    explicit ComfortOptions(bool on) {
        for (auto option : ComfortSettings::options)
            ComfortSettings::set(option, on);
    }
    ~ComfortOptions() {
        for (auto option : ComfortSettings::options)
            ComfortSettings::set(option, false);
    }
};

// The thread's own CPU time: other work on the machine does not count.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

// Frames of a world on the game's own target (the headless device), each followed by the baseline fill of
// the pixels it drew. Times are the thread's CPU time. The device has drawn the world once before, as the
// game's has by the time a player taps: the first frame's uploads of every picture are measured with the
// level's build, not as a share of these frames.
void measureFrames(benchmark::State& state, Engine& engine, std::unique_ptr<RenderDevice> device) {
    SceneRenderer renderer;
    FillBaseline baseline;
    renderer.render(*device, engine.time());
    device->endFrame();
    baseline.fill(device->frameStats().pixels);
    using Clock = ThreadClock;
    double update = 0, render = 0, fill = 0, pixels = 0, draws = 0, baked = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine.step(1.0 / 60.0);
        auto t1 = Clock::now();
        renderer.render(*device, engine.time());
        device->endFrame();
        auto t2 = Clock::now();
        baseline.fill(device->frameStats().pixels);
        auto t3 = Clock::now();
        update += std::chrono::duration<double, std::milli>(t1 - t0).count();
        render += std::chrono::duration<double, std::milli>(t2 - t1).count();
        fill += std::chrono::duration<double, std::milli>(t3 - t2).count();
        pixels += device->frameStats().pixels;
        draws += device->frameStats().draws;
        baked += device->frameStats().bakedDraws;
    }
    double n = double(state.iterations());
    double frame = update + render;
    state.counters["updateMs"] = update / n;
    state.counters["renderMs"] = render / n;
    state.counters["frameMs"] = frame / n;
    state.counters["draws"] = draws / n;
    state.counters["bakedDraws"] = baked / n;
    state.counters["screensDrawn"] = pixels / n / (double(kScreenWidth) * kScreenHeight);
    state.counters["fillMs"] = fill / n;
    state.counters["ratioToFill"] = fill > 0 ? frame / fill : 0;
    state.counters["within6ms"] = frame / n <= 6 ? 1 : 0;
    state.counters["within1.5xFill"] = fill > 0 && frame / fill <= 1.5 ? 1 : 0;
}

void BM_DecodeLevelPictures(benchmark::State& state) {
    std::string bytes = packageBytes("g1-01-kitchen");
    auto package = AssetPackage::open(bytes, "g1-01-kitchen");
    if (!package) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    for (auto _ : state)
        decodeAll(*package);
}
BENCHMARK(BM_DecodeLevelPictures)->Unit(benchmark::kMillisecond);

void BM_BuildLevelFromPackage(benchmark::State& state) {
    std::string bytes = packageBytes("g1-01-kitchen");
    if (bytes.empty()) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<LevelWorld>("g1-01-kitchen");
        state.ResumeTiming();
        auto package = AssetPackage::open(bytes, "g1-01-kitchen");
        bool built = world->controller->GameInit(std::shared_ptr<AssetPackage>(std::move(package)));
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLevelFromPackage)->Unit(benchmark::kMillisecond);

// Both in one loop, so the machine's drift hits them alike. The build counts up to the level on screen:
// the session's set-up, then its first frame, which uploads the pictures. The goal is a ratio of at
// most 1.1.
void BM_RatioBuildToDecode(benchmark::State& state) {
    std::string bytes = packageBytes("g1-01-kitchen");
    auto decodeOnly = AssetPackage::open(bytes, "g1-01-kitchen");
    if (!decodeOnly) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    auto device = RenderDevice::createOffscreen(kScreenWidth, kScreenHeight);
    using Clock = std::chrono::steady_clock;
    double build = 0, decode = 0, firstFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<LevelWorld>("g1-01-kitchen");
        SceneRenderer renderer;
        state.ResumeTiming();
        auto t0 = Clock::now();
        world->controller->GameInit(
            std::shared_ptr<AssetPackage>(AssetPackage::open(bytes, "g1-01-kitchen")));
        auto t1 = Clock::now();
        renderer.render(*device, world->engine->time());
        device->endFrame();
        auto t2 = Clock::now();
        decodeAll(*decodeOnly);
        auto t3 = Clock::now();
        build += std::chrono::duration<double, std::milli>(t2 - t0).count();
        firstFrame += std::chrono::duration<double, std::milli>(t2 - t1).count();
        decode += std::chrono::duration<double, std::milli>(t3 - t2).count();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["buildMs"] = build / n;
    state.counters["firstFrameMs"] = firstFrame / n;
    state.counters["decodeMs"] = decode / n;
    state.counters["ratio"] = decode > 0 ? build / decode : 0;
    state.counters["within1.1x"] = decode > 0 && build / decode <= 1.1 ? 1 : 0;
}
BENCHMARK(BM_RatioBuildToDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The busiest level with every item tapped and flying, over the home scene: one frame's update and render.
// The items are tapped once the level takes taps, after its opening zoom.
void BM_BusiestLevelFrameWhileItemsFly(benchmark::State& state) {
    const std::string level = "g1-25-aquarium";
    std::string bytes = packageBytes(level);
    if (bytes.empty()) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    auto device = RenderDevice::createOffscreen(kScreenWidth, kScreenHeight);
    LevelWorld world(level, device.get());
    if (world.furniture() == 0) {
        state.SkipWithError("the home was not built: build the content first");
        return;
    }
    ComfortOptions comfort(state.range(0) > 0);
    // One frame first: the session's own start runs and then waits for a level catalogue, which the bench
    // does not load, so the level it builds from the package below stays the one played.
    world.engine->step(1.0 / 60.0);
    world.controller->GameInit(std::shared_ptr<AssetPackage>(AssetPackage::open(bytes, level)));
    // Items take taps once the map's opening zoom has ended, as the game's input does.
    for (int i = 0; i < 600 && !world.controller->isPlayable(); ++i)
        world.engine->step(1.0 / 60.0);
    if (!world.controller->isPlayable()) {
        state.SkipWithError("the level did not become playable");
        return;
    }
    if (state.range(0) == 2)
        if (auto* magnifier = world.controller->node().getComponent<Magnifier>())
            if (Node* glass = magnifier->loupe.get()) {
                // As a finger held at the screen's centre shows it.
                glass->setActive(true);
                glass->setAnchoredPosition(Magnifier::placeFor({0, 0}, glass->parent()->size() / 2));
                if (auto* lens = glass->getComponent<Loupe>())
                    lens->focusScreen = {kScreenWidth / 2.0f, kScreenHeight / 2.0f};
            }
    int items = 0;
    for (auto& item : world.controller->allFIndItems)
        if (Node* n = item.get())
            if (auto* chip = n->getComponent<Chip>()) {
                chip->OnClick();
                ++items;
            }
    state.counters["items"] = items;
    measureFrames(state, *world.engine, std::move(device));
}
BENCHMARK(BM_BusiestLevelFrameWhileItemsFly)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

// The home with every floor built, floor 3 locked.
void BM_HomeFrame(benchmark::State& state) {
    HomeWorld world;
    if (world.furniture() == 0) {
        state.SkipWithError("the home was not built: build the content first");
        return;
    }
    ComfortOptions comfort(state.range(0) > 0);
    state.counters["furniture"] = double(world.furniture());
    measureFrames(state, *world.engine, RenderDevice::createOffscreen(kScreenWidth, kScreenHeight));
}
BENCHMARK(BM_HomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace

BENCHMARK_MAIN();
