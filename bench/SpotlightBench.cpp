// The spotlight's darkening over a full portrait frame (720 x 1280, software renderer, off-screen):
// a plain rectangular hole against the shaped holes the spotlight and the circle mask draw, at the
// size they close onto (300 px) and at the spotlight's start (five times that). A shaped hole must
// cost no more than a few milliseconds over the rectangle; the ratios are reported.
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

using namespace engine;

namespace {

constexpr int screenWidth = 720;
constexpr int screenHeight = 1280;

// A soft round picture like the spotlight's hole: opaque middle fading out to its edge.
std::shared_ptr<Texture> softDisc() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d = std::hypot(x - 127.5f, y - 127.5f) / 128.0f;
            const float a = d >= 1 ? 0 : d < 0.7f ? 1 : (1 - d) / 0.3f;
            pixels[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, std::uint8_t(a * 255));
        }
    return Texture::adoptSurface(s);
}

enum class Hole { Rect, Ellipse, Picture };

void BM_Darkening(benchmark::State& state) {
    auto device = RenderDevice::createOffscreen(screenWidth, screenHeight);
    auto shape = softDisc();
    const auto hole = Hole(state.range(0));
    const float side = float(state.range(1));
    const Rect outer{0, 0, float(screenWidth), float(screenHeight)};
    const Rect holeRect = Rect::fromCenter({360, 700}, {side, side});
    DrawList list;
    for (auto _ : state) {
        list.clear();
        auto& cmd = list.addOverlay(outer, holeRect, Color(0, 0, 0, 0.5f));
        if (hole == Hole::Ellipse) cmd.withEllipseHole();
        if (hole == Hole::Picture) cmd.withPictureHole(shape);
        device->beginFrame(Color(0.8f, 0.7f, 0.6f));
        device->execute(list);
        device->endFrame();
    }
}
BENCHMARK(BM_Darkening)
    ->ArgsProduct({{int(Hole::Rect), int(Hole::Ellipse), int(Hole::Picture)}, {300, 1500}})
    ->ArgNames({"hole", "side"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
