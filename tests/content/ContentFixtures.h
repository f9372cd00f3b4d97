#pragma once
// A loopback HTTP server with one route per download outcome, and an engine whose frames poll the shared
// HTTP client, for the download and configuration tests.
#include "support/EngineTest.h"

#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/net/Awaitable.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/Settings.h"
#include "support/RefusingPort.h"
#include "support/ZipBytes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace contenttest {

namespace fs = std::filesystem;

inline fs::path freshDir(const std::string& name) {
    const char* base = std::getenv("MIRA_TEST_TMP");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                   ("content-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Stored entries, so that a package's size follows from its entries' (makeZipOfSize).
inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    return mira::test::makeZip(entries, false);
}

// A zip of exactly totalBytes: one stored entry padded to fit.
inline std::string makeZipOfSize(std::size_t totalBytes) {
    const std::size_t overhead = makeZip({{"pad.bin", std::string(1000, 'p')}}).size() - 1000;
    return makeZip({{"pad.bin", std::string(totalBytes - overhead, 'p')}});
}

// A PNG of one colour.
inline std::string makePng(int width, int height, const fs::path& scratch) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    const fs::path file = scratch / "picture.png";
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return readFile(file);
}

using mira::test::RefusingPort;

// Serves set bodies by path, and fixed outcomes: /status/<n>, /stall (until the gate opens), /truncated
// (announces 100 bytes, sends 13), /progress (12345 of 100000 bytes, the rest once the gate opens).
class LoopbackServer {
public:
    static constexpr std::size_t kProgressTotal = 100000;
    static constexpr std::size_t kProgressFirst = 12345;

    LoopbackServer() {
        server_.set_keep_alive_max_count(1);
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("<html>error page</html>", "text/html");
        });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            waitForGate();
            res.set_content("{}", "application/json");
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write("{\"level_abte", 13);
                                         return false;
                                     });
        });
        server_.Get("/progress", [this](const httplib::Request&, httplib::Response& res) {
            std::string body;
            {
                std::lock_guard lock(mutex_);
                body = progressBody_;
            }
            res.set_content_provider(body.size(), "application/zip",
                                     [this, body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) waitForGate();
                                         const std::size_t n =
                                             offset == 0 ? kProgressFirst : body.size() - offset;
                                         return sink.write(body.data() + offset, n);
                                     });
        });
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            auto it = bodies_.find(req.path);
            if (it == bodies_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        // A POST is answered with the body served at its path and remembered.
        server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            ++hits_[req.path];
            posts_.push_back({req.path, req.body, req.get_header_value("Content-Type")});
            auto it = bodies_.find(req.path);
            if (it == bodies_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto start = std::chrono::steady_clock::now();
        while (!server_.is_running() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        openGate();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    struct Post {
        std::string path, body, contentType;
    };
    // The POSTs received so far, in order.
    std::vector<Post> posts() {
        std::lock_guard lock(mutex_);
        return posts_;
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }
    void serve(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    // Serves every file under root at its relative path.
    void serveTree(const fs::path& root) {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                serve(std::string("/").append(fs::relative(entry.path(), root).generic_string()),
                      readFile(entry.path()));
    }
    // The body of /progress; kProgressTotal bytes of 'z' until set.
    void serveProgress(std::string body) {
        std::lock_guard lock(mutex_);
        progressBody_ = std::move(body);
    }
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    void openGate() {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = true;
        }
        gate_.notify_all();
    }

private:
    void waitForGate() {
        std::unique_lock lock(mutex_);
        gate_.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen_; });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpen_ = false;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
    std::vector<Post> posts_;
    std::string progressBody_ = std::string(kProgressTotal, 'z');
};

// An engine whose network phase polls the shared client (with a short wait, so loopback transfers move
// between frames), a fresh data folder and store, the log collected, and a short time-out.
class ContentTest : public mira::test::EngineTest {
protected:
    static constexpr double kTestTimeoutSeconds = 0.4;

    void SetUp() override {
        EngineTest::SetUp();
        dataDir_ = freshDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        engine::Paths::setPersistentDataPath(dataDir_.string());
        engine::HttpClient::instance().setTimeoutSeconds(kTestTimeoutSeconds);
        engine().addSystem(engine::Engine::Phase::Network, [] { engine::HttpClient::instance().poll(2); });
        engine::BuildSettings::instance().set("resourceBaseUrl", server_.base());
        sink_ = engine::Log::addSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        EngineTest::TearDown();
    }

    // Steps frames until pred holds; false when it did not within maxFrames.
    bool framesUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !pred(); ++i)
            frames();
        return pred();
    }
    bool logged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    int loggedCount(const std::string& text) {
        std::lock_guard lock(logMutex_);
        int n = 0;
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    // Bytes of every line logged so far.
    std::size_t loggedBytes() {
        std::lock_guard lock(logMutex_);
        std::size_t bytes = 0;
        for (const auto& line : log_)
            bytes += line.size();
        return bytes;
    }

    LoopbackServer server_;
    fs::path dataDir_;

private:
    int sink_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

} // namespace contenttest

namespace contenttest {

// What a routine got from an awaitable, and whether it got that far.
template <class T>
struct Outcome {
    bool finished = false;
    T value{};
};

template <class T>
engine::Routine capture(engine::Awaitable<T> load, Outcome<T>& out) {
    out.value = co_await load;
    out.finished = true;
}

} // namespace contenttest
