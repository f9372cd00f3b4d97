// artgen: generates the game's content (pictures, skeletons, sounds, level packages, home layout).
#include "AppIconBuilder.h"
#include "AudioBuilder.h"
#include "CharacterBuilder.h"
#include "Context.h"
#include "HouseBuilder.h"
#include "LevelBuilder.h"
#include "PortraitBuilder.h"
#include "UiBuilder.h"

#include <atomic>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace artgen;

namespace {
// Reports a failure on stderr and returns false, so the caller only has to stop.
bool readJson(const std::string& path, nlohmann::ordered_json& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "ARTGEN: missing input %s\n", path.c_str());
        return false;
    }
    // The false turns exceptions off: a syntax error gives a discarded value, which the next check
    // catches.
    out = nlohmann::ordered_json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        std::fprintf(stderr, "ARTGEN: %s is not valid JSON, fix the file\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    std::string dataDir = "tools/artgen/data", outDir = "content";
    // The bound guarantees that an option has a value after it; a trailing option without one is
    // ignored, as are unknown arguments.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--data"))
            dataDir = argv[++i];
        else if (!std::strcmp(argv[i], "--out"))
            outDir = argv[++i];
    }
    Context ctx;
    ctx.dataDir = dataDir;
    ctx.out = FileOut(outDir);
    // The chain stops at the first file that fails, so one run reports one bad input.
    if (!readJson(dataDir + "/house.json", ctx.house) ||
        !readJson(dataDir + "/characters.json", ctx.characters) ||
        !readJson(dataDir + "/emoji.json", ctx.emojiTable))
        return 1;
    if (!ctx.fonts.open()) return 1;
    if (!ctx.emoji.open("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf")) return 1;
    // Code points are hexadecimal text: "1f600" becomes 0x1F600. Loading ends before the worker
    // threads start using the shared context.
    for (const auto& e : ctx.emojiTable["emoji"])
        ctx.emoji.load(static_cast<char32_t>(std::stoul(e["cp"].get<std::string>(), nullptr, 16)));

    const auto start = std::chrono::steady_clock::now();
    LevelBuilder levels(ctx);
    // One slot per level, sized up front: each level job writes only its own slot, so no lock is
    // needed and the vector never moves under the threads.
    std::vector<SurfacePtr> contacts(levels.levels().size());
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] { UiBuilder(ctx).build(); });
    jobs.push_back([&] { AppIconBuilder(ctx).build(); });
    jobs.push_back([&] { HouseBuilder(ctx).build(); });
    jobs.push_back([&] { CharacterBuilder(ctx).build(); });
    jobs.push_back([&] { PortraitBuilder(ctx).build(); });
    jobs.push_back([&] { AudioBuilder(ctx).build(); });
    // The index is captured by value, because the job runs after the loop has moved on.
    for (size_t i = 0; i < levels.levels().size(); ++i)
        jobs.push_back([&, i] { contacts[i] = levels.buildLevel(levels.levels()[i]); });
    // Last in the list only means taken last: level jobs may still be running on other threads.
    jobs.push_back([&] {
        levels.writeCatalogues();
        levels.writeStartupPackage();
    });
    // Jobs write disjoint files and draw with their own seeds, so the thread count never changes the output.
    std::atomic<size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown, so 0 gives 1 worker, 2 gives 2
    // and 16 gives 4.
    const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker; a worker ends when it
            // draws an index past the list.
            for (size_t j = next++; j < jobs.size(); j = next++)
                jobs[j]();
        });
    // All jobs must be finished here, since the sheets read every contact slot.
    for (auto& t : pool)
        t.join();
    levels.writeSheets(contacts);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("artgen: content written to %s in %.1f s\n", outDir.c_str(), seconds);
    return 0;
}
