// mira-server: the game's servers for local play and tests, on one loopback port.
#include "MiraServer.h"
#include "ServerOptions.h"
#include "ServerSettings.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        miraserver::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "mira-server: %s\n%s", error.c_str(), miraserver::ServerOptions::usage());
        return 2;
    }
    if (options->showHelp) {
        std::fputs(miraserver::ServerOptions::usage(), stdout);
        return 0;
    }
    auto settings = miraserver::ServerSettings::load(options->settingsFile);
    if (!settings) {
        return 1;
    }

    // Signals are taken by sigwait below, so every serving thread inherits them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    miraserver::MiraServer server({options->root, *settings, options->delayMs, options->failPaths});
    const int port = server.start(options->port);
    if (port < 0) {
        return 1;
    }
    std::printf("mira-server listening on 127.0.0.1:%d\n", port);
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
