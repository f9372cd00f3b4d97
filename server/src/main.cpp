// mira-server: the game's servers for local play and tests, on one loopback port.
#include "MiraServer.h"
#include "ServerOptions.h"
#include "ServerSettings.h"

#include "platform/core/Log.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

// Exits with 1 when the tree, the settings or the port can't be used, and with 0 after a stop
// signal.
int main(int argc, char** argv) {
    miraserver::ServerOptions options;
    const auto parsed = miraserver::ServerOptions::parse(engine::CommandLine::arguments(argc, argv), options);
    if (!parsed.proceed) return engine::CommandLine::finish(parsed);
    std::error_code ec;
    if (!std::filesystem::is_directory(options.root, ec)) {
        engine::Log::error("SERVER", "no tree to serve at " + options.root + "; pass --root DIR");
        return 1;
    }
    auto settings = miraserver::ServerSettings::load(options.settingsFile);
    if (!settings) {
        return 1;
    }

    // Signals are taken by sigwait below, so every serving thread inherits them blocked.
    sigset_t stopSignals;
    // Both signals must be blocked before the server starts its threads; otherwise one could be
    // delivered to a serving thread and end the process without reaching sigwait.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    miraserver::MiraServer server({options.root, *settings, options.delayMs, options.failPaths});
    const int port = server.start(options.port);
    if (port < 0) {
        return 1;
    }
    std::printf("mira-server listening on 127.0.0.1:%d\n", port);
    // Output to a pipe is buffered, so a parent process waiting for the port would not see the
    // line without this flush.
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
