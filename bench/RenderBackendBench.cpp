// One portrait frame (720 x 1280, software renderer, off-screen) of 1,000 sprites, a quarter of them
// rotated, and 50 text labels: once through DrawList + RenderDevice, once as a bare loop of SDL calls.
// The draw list must stay within 1.2x of the bare loop; BM_RatioDrawListToRawSdl reports the ratio.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/SceneRenderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int screenWidth = 720;
constexpr int screenHeight = 1280;
constexpr int spriteCount = 1000;
constexpr int labelCount = 50;

// Hides engine::Sprite inside this namespace, which is why EngineScene spells out engine::Sprite
// when it means the engine's own type.
struct Sprite {
    int texture;
    float x, y, w, h; // centre and size, screen pixels (bottom-left origin)
    float degrees;
    Color color;
};

struct Label {
    std::string text;
    float x, y;
    Color color;
};

// Paints a 64 x 64 picture in memory and passes the surface on to Texture::adoptSurface; nothing
// here frees it.
std::shared_ptr<Texture> makeSpriteTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<std::uint32_t*>(s->pixels);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // A soft disc: opaque middle, transparent corners, like most item pictures.
            float d = std::hypot(x - 31.5f, y - 31.5f) / 32.0f;
            // Alpha is full up to 0.8 of the radius, then falls linearly to zero at the rim: at d
            // = 0.9 it is (1 - 0.9) * 5 * 255, about 127.
            auto a = std::uint8_t(d >= 1 ? 0 : d > 0.8f ? (1 - d) * 5 * 255 : 255);
            // The pitch counts bytes and a pixel has four, hence the division. XOR with x * 4
            // varies the blue along each row, so the picture is not one flat colour.
            pixels[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, r, g, std::uint8_t(b ^ (x * 4)), a);
        }
    }
    return Texture::adoptSurface(s);
}

// Holds the input both drawing paths share, so they are compared on the same sprites and labels.
// The device is declared first: it exists before the textures are made and is destroyed after
// everything declared below it.
struct Scene {
    std::unique_ptr<RenderDevice> device = RenderDevice::createOffscreen(screenWidth, screenHeight);
    std::vector<std::shared_ptr<Texture>> textures = {
        makeSpriteTexture(230, 80, 40), makeSpriteTexture(40, 160, 90), makeSpriteTexture(60, 90, 220),
        makeSpriteTexture(240, 210, 60)};
    std::vector<Sprite> sprites;
    std::vector<Label> labels;
    TextRenderer text;
    TextStyle style{.pixelSize = 28};
    DrawList list;
    // The bare loop's own copies: SDL textures and pre-rendered label textures.
    std::vector<SDL_Texture*> rawTextures;
    // Shared ownership keeps the label textures alive for drawRaw, which therefore never goes
    // through the text renderer.
    std::vector<std::shared_ptr<Texture>> rawLabels;

    Scene() {
        // A fixed seed gives each run of the same build the same layout, so timings of separate
        // runs can be compared.
        std::uint32_t seed = 12345;
        // A linear congruential generator that relies on unsigned wraparound. The low eight bits,
        // the least random ones, are dropped, and the remaining 24 fit a float exactly. When seed
        // >> 8 is 2^23 the fraction is 0.5, so next(40, 96) gives 68.
        auto next = [&seed](float lo, float hi) {
            seed = seed * 1664525u + 1013904223u;
            return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < spriteCount; ++i) {
            float size = next(40, 96);
            // The same i % 4 chooses the texture and the rotation, so the 250 rotated sprites all
            // use texture 0 and the upright ones use the other three.
            sprites.push_back({i % 4, next(0, screenWidth), next(0, screenHeight), size,
                               size * next(0.8f, 1.2f), i % 4 == 0 ? next(5, 355) : 0.0f,
                               Color(1, next(0.6f, 1), next(0.6f, 1), next(0.7f, 1))});
        }
        for (int i = 0; i < labelCount; ++i) {
            // Odd i takes the Chinese prefix, so i = 0 gives "Level 1" and i = 1 gives "任务 2";
            // half the labels need CJK glyphs.
            labels.push_back({(i % 2 ? "任务 " : "Level ") + std::to_string(i + 1), next(20, 560),
                              next(20, 1240), Color(1, 1, next(0.5f, 1))});
        }
        list.reserve(spriteCount + labelCount);
        // textureFor wants a shared_ptr, but the device keeps ownership of the renderer. The empty
        // deleter stops this temporary wrapper from destroying it.
        std::shared_ptr<SDL_Renderer> renderer(device->renderer(), [](SDL_Renderer*) {});
        for (auto& t : textures)
            rawTextures.push_back(t->textureFor(renderer));
        for (auto& l : labels)
            rawLabels.push_back(text.render(l.text, style));
        // Requests each label's SDL texture once during setup, so the first request does not fall
        // into a timed frame.
        for (auto& t : rawLabels)
            t->textureFor(renderer);
    }

    // Rebuilds the list every frame, so the measured time covers recording the commands as well as
    // executing them.
    void drawWithDrawList() {
        list.clear();
        for (const Sprite& s : sprites) {
            // The right-hand matrix applies first and moves the unit square's centre to the
            // origin, so scaling and rotation act about the sprite's centre. An upright 50 x 60
            // sprite at (100, 200) has its corner (0, 0) moved to (-0.5, -0.5) and then to (75,
            // 170).
            Affine2 unitToScreen =
                Affine2::trs({s.x, s.y}, s.degrees, {s.w, s.h}) * Affine2{1, 0, 0, 1, -0.5f, -0.5f};
            list.addQuad(textures[std::size_t(s.texture)], unitToScreen, s.color);
        }
        for (const Label& l : labels) {
            auto texture = text.render(l.text, style); // a cache hit every frame
            list.addText(
                texture,
                DrawList::rectTransform({l.x, l.y, float(texture->width()), float(texture->height())}),
                l.color);
        }
        device->beginFrame(Color(0.1f, 0.1f, 0.12f));
        device->execute(list);
        device->endFrame();
    }

    // Draws the same frame with direct SDL calls as the yardstick for the other paths. Changes to
    // the sprites, labels or background must be made in each path, or the ratios compare different
    // pictures.
    void drawRaw() {
        SDL_Renderer* r = device->renderer();
        // The background of drawWithDrawList in bytes: 0.1 * 255 is about 26 and 0.12 * 255 about
        // 31.
        SDL_SetRenderDrawColor(r, 26, 26, 31, 255);
        SDL_RenderClear(r);
        for (const Sprite& s : sprites) {
            SDL_Texture* t = rawTextures[std::size_t(s.texture)];
            // Red is fixed at 255 because the Scene constructor gives every sprite a red of 1.
            auto c = SDL_Color{255, std::uint8_t(s.color.g * 255), std::uint8_t(s.color.b * 255),
                               std::uint8_t(s.color.a * 255)};
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            // Comparing a float exactly works here: upright sprites store the literal 0 and
            // rotated ones get an angle of about 5 degrees or more.
            if (s.degrees == 0) {
                // Modulation belongs to the texture, and many sprites share one, so it has to be
                // set again before each copy. The geometry branch carries the colour in its
                // vertices instead.
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
                // SDL measures y downwards from the top while sprites measure it upwards from the
                // bottom. With y = 100 and h = 40 the upper edge is at 120, so dst.y is 1280 - 120
                // = 1160.
                SDL_FRect dst{s.x - s.w / 2, float(screenHeight) - (s.y + s.h / 2), s.w, s.h};
                SDL_RenderCopyExF(r, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
                continue;
            }
            float rad = s.degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
            SDL_Vertex v[4];
            const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            for (int k = 0; k < 4; ++k) {
                float px = corners[k][0] * s.w, py = corners[k][1] * s.h;
                // Rotates the corner about the centre in y-up coordinates and flips y only at the
                // end, so positive angles turn anticlockwise. At 90 degrees a 40 x 20 sprite's
                // corner (-20, -10) lands at (10, -20) from the centre. The texture's v is flipped
                // too: the bottom corners get v = 1.
                v[k] = {{s.x + cs * px - sn * py, float(screenHeight) - (s.y + sn * px + cs * py)},
                        c,
                        {corners[k][0] + 0.5f, 0.5f - corners[k][1]}};
            }
            // Two triangles that share the diagonal from corner 0 to corner 2 cover the quad.
            static const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(r, t, v, 4, indices, 6);
        }
        std::shared_ptr<SDL_Renderer> renderer(r, [](SDL_Renderer*) {});
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Label& l = labels[i];
            SDL_Texture* t = rawLabels[i]->textureFor(renderer);
            // Red and green stay at 255 because the labels in Scene differ only in blue.
            SDL_SetTextureColorMod(t, 255, 255, std::uint8_t(l.color.b * 255));
            // A label's x and y name its bottom-left corner, so its height is subtracted as well
            // to reach the top edge SDL expects.
            SDL_FRect dst{l.x, float(screenHeight) - l.y - float(rawLabels[i]->height()),
                          float(rawLabels[i]->width()), float(rawLabels[i]->height())};
            SDL_RenderCopyF(r, t, nullptr, &dst);
        }
        SDL_RenderPresent(r);
    }
};

// Built on the first call and shared by all benchmarks from then on. They call it before their
// timed loop, which keeps the setup out of the results.
Scene& scene() {
    static Scene s;
    return s;
}

// The same frame as nodes of the engine: sprite renderers seen by a camera at 100 pixels per unit and
// labels on an overlay canvas, drawn by the scene renderer.
struct EngineScene {
    // Initialising this first completes the shared Scene before the EngineScene, so at exit the
    // Scene, with its device and textures, is destroyed after it.
    Scene& raw = scene();
    // Stays empty until the constructor has set the screen size. The member shares its name with
    // the namespace, but engine:: still finds the namespace, because lookup before :: ignores
    // variables.
    std::unique_ptr<engine::Engine> engine;
    SceneRenderer renderer;

    EngineScene() {
        Log::setEchoToStderr(false);
        Screen::setSize(screenWidth, screenHeight);
        engine = std::make_unique<engine::Engine>();
        auto* cam = engine::Node::create("camera")->addComponent<Camera>();
        // Half the visible height in world units: 1280 pixels at 100 per unit are 12.8 units, so
        // the value is 6.4.
        cam->orthographicSize = screenHeight / 200.0f;
        cam->backgroundColor = Color(0.1f, 0.1f, 0.12f);
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        for (auto& t : raw.textures)
            sprites.push_back(engine::Sprite::whole(t));
        for (const auto& s : raw.sprites) {
            auto* n = engine::Node::create("sprite");
            // Moves the origin from the screen's bottom-left corner to its centre and converts
            // pixels to units: the point (720, 0) becomes (3.6, -6.4).
            n->setPosition({(s.x - screenWidth / 2.0f) / 100, (s.y - screenHeight / 2.0f) / 100, 0});
            // The pictures are 64 pixels wide and high, so a sprite 96 pixels wide needs a scale
            // of 1.5.
            n->setLocalScale({s.w / 64, s.h / 64, 1});
            n->setLocalEulerAngles({0, 0, s.degrees});
            auto* r = n->addComponent<SpriteRenderer>();
            r->sprite = sprites[std::size_t(s.texture)];
            r->color = s.color;
        }
        auto* canvasNode = engine::Node::createUi("Canvas");
        canvasNode->addComponent<Canvas>();
        float unitsPerPixel = Canvas::referenceWidth / screenWidth;
        for (const auto& l : raw.labels) {
            // The box is 600 x 40 pixels converted to canvas units. With the pivot at (0, 0), the
            // position set below places its lower-left corner, the same point the label's x and y
            // name in drawRaw.
            auto* n = engine::Node::createUi("label", canvasNode, {600 * unitsPerPixel, 40 * unitsPerPixel});
            n->setPivot({0, 0});
            n->setAnchoredPosition(
                {(l.x - screenWidth / 2.0f) * unitsPerPixel, (l.y - screenHeight / 2.0f) * unitsPerPixel});
            auto* t = n->addComponent<Text>();
            t->setText(l.text);
            t->setFontSize(int(28 * unitsPerPixel));
            t->setColor(l.color);
            t->setAlignment(Text::Align::LowerLeft);
            t->setWrap(false);
        }
        // Runs one engine tick before any timing; draw never steps the engine, so the measured
        // frames contain rendering only.
        engine->step(1.0 / 60);
    }

    void draw() {
        renderer.render(*raw.device, 0);
        raw.device->endFrame();
    }
};

EngineScene& engineScene() {
    static EngineScene s;
    return s;
}

// Each iteration is one frame and counts as 1,050 items, so the reported rate is sprites and
// labels per second.
void BM_DrawListFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        s.drawWithDrawList();
    state.SetItemsProcessed(state.iterations() * (spriteCount + labelCount));
}
BENCHMARK(BM_DrawListFrame)->Unit(benchmark::kMillisecond);

void BM_RawSdlFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state)
        s.drawRaw();
    state.SetItemsProcessed(state.iterations() * (spriteCount + labelCount));
}
BENCHMARK(BM_RawSdlFrame)->Unit(benchmark::kMillisecond);

// Both paths alternately in one loop, so drift of the machine hits them alike.
void BM_RatioDrawListToRawSdl(benchmark::State& state) {
    Scene& s = scene();
    using Clock = std::chrono::steady_clock;
    double drawList = 0, raw = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.drawWithDrawList();
        auto t1 = Clock::now();
        s.drawRaw();
        auto t2 = Clock::now();
        drawList += std::chrono::duration<double, std::milli>(t1 - t0).count();
        raw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    double n = double(state.iterations());
    // The counters are averages per frame: 550 ms against 500 ms over 100 iterations gives 5.5, 5
    // and a ratio of 1.1, and the 1.2x flag becomes 1.
    state.counters["drawListMs"] = drawList / n;
    state.counters["rawSdlMs"] = raw / n;
    state.counters["ratio"] = raw > 0 ? drawList / raw : 0;
    state.counters["within1.2x"] = raw > 0 && drawList / raw <= 1.2 ? 1 : 0;
}
// Runs for at least two seconds so the ratio averages over many frames. The benchmark's own time
// column covers both paths together; the separate times are in the counters.
BENCHMARK(BM_RatioDrawListToRawSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SceneFrame(benchmark::State& state) {
    EngineScene& s = engineScene();
    for (auto _ : state)
        s.draw();
    state.SetItemsProcessed(state.iterations() * (spriteCount + labelCount));
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

// The whole engine path (scene graph walk, sorting, draw list, device) against the bare loop.
void BM_RatioSceneToRawSdl(benchmark::State& state) {
    EngineScene& s = engineScene();
    using Clock = std::chrono::steady_clock;
    double sceneMs = 0, raw = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.draw();
        auto t1 = Clock::now();
        // Uses the same Scene and device as the engine path, so both render to the same target.
        s.raw.drawRaw();
        auto t2 = Clock::now();
        sceneMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        raw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["sceneMs"] = sceneMs / n;
    state.counters["rawSdlMs"] = raw / n;
    state.counters["ratio"] = raw > 0 ? sceneMs / raw : 0;
    state.counters["within1.2x"] = raw > 0 && sceneMs / raw <= 1.2 ? 1 : 0;
}
BENCHMARK(BM_RatioSceneToRawSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
