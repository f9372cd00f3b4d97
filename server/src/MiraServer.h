#pragma once
#include "IdentityVerifier.h"
#include "ServerSettings.h"
#include "StaticTree.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace miraserver {

// The game's servers on one loopback port: the static tree (configuration files under
// /resource/file/nookfind/, level packages under /resource/inookfind/test/Android/) and
// POST /anti/identity/check. Binds 127.0.0.1 only.
class MiraServer {
public:
    struct Config {
        std::filesystem::path root;
        ServerSettings settings;
        int delayMs = 0;
        std::map<std::string, int> failPaths; // decoded path -> status answered instead
        IdentityVerifier::Clock today = &CalendarDate::today;
    };

    static constexpr const char* kVerifyPath = "/anti/identity/check";
    // Connections answered at the same time: a slow answer (--delay-ms) or a kept-alive connection holds
    // one while the others go on.
    static constexpr size_t kServingThreads = 256;
    // Connections the kernel holds for the server before it accepts them.
    static constexpr int kListenBacklog = 1024;
    static constexpr size_t kMaxRequestBodyBytes = size_t{64} * 1024;

    explicit MiraServer(Config config);
    ~MiraServer(); // stops and joins

    // Binds 127.0.0.1:port (0 picks a free one); the bound port, or -1 (logged).
    int bind(int port);
    // Serves on the bound port until stop(); blocks.
    void run();
    // bind + run on a thread of its own; the bound port or -1. For tests and embedding.
    int start(int port = 0);
    void stop();
    int port() const { return port_; }

private:
    void installHandlers();

    Config config_;
    StaticTree tree_;
    IdentityVerifier verifier_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = -1;
};

} // namespace miraserver
