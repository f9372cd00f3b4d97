// mira-server under a crowd: 200 games download the largest real level package at the same moment
// through the game's own HTTP client, with answers on time and 200 ms late. Reports the throughput and
// the downloads that failed (the goal: none).
#include "MiraServer.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/net/HttpClient.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTree = fs::path(MIRA_CONTENT_DIR) / "server";
const std::string kLevel = "g1-23-campsite";
// Serves as the request path and, without its leading slash, as the file's place under kTree. The
// slash must go before the join, because appending an absolute path to an fs::path replaces the
// left side.
const std::string kPath = "/resource/inookfind/test/Android/" + kLevel;

void concurrentDownloads(benchmark::State& state) {
    engine::Log::setEchoToStderr(false);
    const int clients = int(state.range(0));
    miraserver::MiraServer::Config config{
        kTree, {}, int(state.range(1)), {}, &miraserver::CalendarDate::today};
    miraserver::MiraServer server(std::move(config));
    const int port = server.start(0);
    const std::string expected = engine::Resources::readFile((kTree / kPath.substr(1)).string()).value_or("");
    // Without a port or a reference file there is nothing to compare, so the run is reported as an
    // error before the timed loop starts.
    if (port <= 0 || expected.empty()) {
        state.SkipWithError("no server or no level package; build the content");
        return;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + kPath;
    std::int64_t failed = 0;
    for (auto _ : state) {
        // A new client for every round, so no round starts with the client state of the one
        // before.
        engine::HttpClient client;
        std::vector<std::shared_ptr<engine::HttpRequest>> downloads;
        for (int i = 0; i < clients; ++i)
            downloads.push_back(client.get(url));
        while (client.runningCount() > 0)
            client.poll(5);
        // Only the success flag and the length are checked, not the bytes. The count adds up over
        // all iterations.
        for (const auto& download : downloads)
            if (!download->succeeded() || download->body().size() != expected.size()) ++failed;
    }
    state.SetBytesProcessed(state.iterations() * clients * std::int64_t(expected.size()));
    state.counters["failed"] = double(failed);
    state.counters["package_bytes"] = double(expected.size());
}

// Wall-clock time is what counts, since waiting for a delayed answer uses hardly any processor
// time.
BENCHMARK(concurrentDownloads)
    ->ArgNames({"clients", "delay_ms"})
    ->Args({200, 0})
    ->Args({200, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
