#include "MiraServer.h"

#include "platform/core/Log.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>

namespace miraserver {

namespace {

// The engine log is single-threaded; the server answers on a pool of threads.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

void logInfo(const std::string& message) {
    std::lock_guard lock(logMutex());
    engine::Log::info("SERVER", message);
}

void logWarning(const std::string& message) {
    std::lock_guard lock(logMutex());
    engine::Log::warning("SERVER", message);
}

// The path part of a target as the log may show it: never the query, which could carry anything.
std::string pathForLog(const httplib::Request& request) {
    auto path = request.target.substr(0, request.target.find_first_of("?#"));
    return path.size() > 200 ? path.substr(0, 200) + "..." : path;
}

// The HTTP library listens with a backlog of 5: a burst of connections (the owners of a game's start, or
// many games at once) overflows it, and every connection over it is retried a second or more later or
// hangs. Listening again on the same socket raises the backlog; the library keeps the socket to itself,
// so it is found among the open ones as the listening socket on our port.
void raiseBacklog(int port) {
    for (int fd = 0; fd < 1024; ++fd) {
        int listening = 0;
        socklen_t length = sizeof listening;
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening) {
            continue;
        }
        sockaddr_in address{};
        length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port) {
            continue;
        }
        if (::listen(fd, MiraServer::kListenBacklog) != 0) {
            logWarning("cannot raise the listen backlog; a burst of connections may wait a second");
        }
        return;
    }
    logWarning("the listening socket was not found; a burst of connections may wait a second");
}

bool readFile(const std::filesystem::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

} // namespace

MiraServer::MiraServer(Config config)
    : config_(std::move(config)), tree_(config_.root), verifier_(config_.settings, config_.today),
      http_(std::make_unique<httplib::Server>()) {
    installHandlers();
}

MiraServer::~MiraServer() {
    stop();
}

void MiraServer::installHandlers() {
    http_->new_task_queue = [] { return new httplib::ThreadPool(kServingThreads); };
    // An answer goes out as a header write and a body write: with Nagle's algorithm the body waits for the
    // client's delayed acknowledgement of the header, about 25 ms for every request on a kept-alive
    // connection.
    http_->set_tcp_nodelay(true);
    http_->set_payload_max_length(kMaxRequestBodyBytes);

    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (config_.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(config_.delayMs));
        }
        const auto path =
            StaticTree::decodePath(request.target.substr(0, request.target.find_first_of("?#")));
        if (path) {
            const auto fail = config_.failPaths.find(*path);
            if (fail != config_.failPaths.end()) {
                response.status = fail->second;
                response.set_content("status " + std::to_string(fail->second) + " asked by --fail-path\n",
                                     "text/plain");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        const auto file = tree_.resolve(request.target);
        std::string bytes;
        if (!file || !readFile(*file, bytes)) {
            response.status = 404;
            response.set_content("not found\n", "text/plain");
            return;
        }
        response.set_content(bytes, StaticTree::contentTypeFor(*file).c_str());
    });

    http_->Post(kVerifyPath, [this](const httplib::Request& request, httplib::Response& response) {
        const auto answer = verifier_.answer(request.body);
        response.status = answer.httpStatus;
        response.set_content(answer.body, "application/json;charset=utf-8");
    });

    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            response.set_content("status " + std::to_string(response.status) + "\n", "text/plain");
        }
    });

    // Whatever a handler throws becomes a plain 500 here rather than ending the process.
    http_->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, const std::exception_ptr&) {
            logWarning("handler failed for " + pathForLog(request));
            response.status = 500;
            response.set_content("internal error\n", "text/plain");
        });

    http_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        logInfo(request.method + " " + pathForLog(request) + " -> " + std::to_string(response.status) + " (" +
                std::to_string(response.body.size()) + " bytes)");
    });
}

int MiraServer::bind(int port) {
    if (port == 0) {
        port_ = http_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ < 0) {
        logWarning("cannot bind 127.0.0.1:" + std::to_string(port) + ", choose another --port or 0");
    } else {
        raiseBacklog(port_);
    }
    return port_;
}

void MiraServer::run() {
    if (port_ >= 0) {
        http_->listen_after_bind();
    }
}

int MiraServer::start(int port) {
    if (bind(port) < 0) {
        return -1;
    }
    thread_ = std::thread([this] { run(); });
    return port_;
}

void MiraServer::stop() {
    if (http_) {
        http_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace miraserver
