// Building a level from its downloaded package (unzip, picture decode, node creation) against the bare
// decode of the same pictures, and a frame of the busiest level while its items fly (update, render).
#include "level/Chip.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/net/AssetPackage.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/settings/Settings.h"
#include "platform/ui/SceneRenderer.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <span>
#include <string>

using namespace engine;

namespace {

const std::string kPackages = std::string(MIRA_CONTENT_DIR) + "/server/resource/inookfind/test/Android/";

std::string packageBytes(const std::string& name) { return Resources::readFile(kPackages + name).value_or(""); }

void decodeAll(AssetPackage& package) {
    for (const auto& entry : package.entryNames()) {
        if (entry.size() < 4 || entry.compare(entry.size() - 4, 4, ".png") != 0) continue;
        std::string bytes = package.readBytes(entry).value_or("");
        auto texture = Texture::loadBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), entry);
        benchmark::DoNotOptimize(texture);
    }
}

// The home scene with a level scene over it, its session not yet started.
struct LevelWorld {
    std::unique_ptr<Engine> engine;
    GameController* controller = nullptr;

    explicit LevelWorld(const std::string& level) {
        Log::setEchoToStderr(false);
        Screen::setSize(720, 1280);
        Settings::setCurrent(nullptr);
        engine = std::make_unique<Engine>();
        HomeScene::registerWith(*engine);
        LevelScene::registerWith(*engine);
        engine->loadScene(HomeScene::name);
        engine->loadAdditive(LevelScene::name);
        controller = GameController::Instance();
        controller->packageName = level;
    }
    ~LevelWorld() {
        // Torn down before any frame, so the session never starts its own download.
        engine.reset();
    }
};

void BM_DecodeLevelPictures(benchmark::State& state) {
    std::string bytes = packageBytes("g1-01-kitchen");
    auto package = AssetPackage::open(bytes, "g1-01-kitchen");
    if (!package) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    for (auto _ : state) decodeAll(*package);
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

// Both in one loop, so the machine's drift hits them alike; the goal is a ratio of at most 1.3.
void BM_RatioBuildToDecode(benchmark::State& state) {
    std::string bytes = packageBytes("g1-01-kitchen");
    auto decodeOnly = AssetPackage::open(bytes, "g1-01-kitchen");
    if (!decodeOnly) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double build = 0, decode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<LevelWorld>("g1-01-kitchen");
        state.ResumeTiming();
        auto t0 = Clock::now();
        world->controller->GameInit(std::shared_ptr<AssetPackage>(AssetPackage::open(bytes, "g1-01-kitchen")));
        auto t1 = Clock::now();
        decodeAll(*decodeOnly);
        auto t2 = Clock::now();
        build += std::chrono::duration<double, std::milli>(t1 - t0).count();
        decode += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    double n = double(state.iterations());
    state.counters["buildMs"] = build / n;
    state.counters["decodeMs"] = decode / n;
    state.counters["ratio"] = decode > 0 ? build / decode : 0;
    state.counters["within1.3x"] = decode > 0 && build / decode <= 1.3 ? 1 : 0;
}
BENCHMARK(BM_RatioBuildToDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The busiest level with every item tapped and flying: one frame's update and render.
void BM_BusiestLevelFrameWhileItemsFly(benchmark::State& state) {
    const std::string level = "g1-25-aquarium";
    std::string bytes = packageBytes(level);
    if (bytes.empty()) {
        state.SkipWithError("no level package: build the content first");
        return;
    }
    LevelWorld world(level);
    world.controller->GameInit(std::shared_ptr<AssetPackage>(AssetPackage::open(bytes, level)));
    auto device = RenderDevice::createOffscreen(720, 1280);
    SceneRenderer renderer;
    int items = 0;
    for (auto& item : world.controller->allFIndItems)
        if (Node* n = item.get())
            if (auto* chip = n->getComponent<Chip>()) {
                chip->OnClick();
                ++items;
            }
    using Clock = std::chrono::steady_clock;
    double update = 0, render = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.engine->step(1.0 / 60.0);
        auto t1 = Clock::now();
        renderer.render(*device, world.engine->time());
        device->endFrame();
        auto t2 = Clock::now();
        update += std::chrono::duration<double, std::milli>(t1 - t0).count();
        render += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["items"] = items;
    state.counters["updateMs"] = update / n;
    state.counters["renderMs"] = render / n;
}
BENCHMARK(BM_BusiestLevelFrameWhileItemsFly)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
