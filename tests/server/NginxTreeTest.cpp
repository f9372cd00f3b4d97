// The static part of the servers needs no code of ours: nginx serves the same tree.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawn below hands it on, so nginx runs with
// the test's own environment.
extern char** environ;

namespace miraserver {
namespace {

namespace fs = std::filesystem;

const char* kNginx = "/usr/sbin/nginx";

// Binds to port 0, which lets the kernel choose an unused loopback port, and returns that number,
// or -1 on failure. The socket is closed before returning because nginx has to bind the same
// number itself.
int pickFreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file,
// so nginx can read complete contents as soon as this returns.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string nginxConfig(const fs::path& dir, int port) {
    const std::string d = dir.string();
    std::string conf;
    // nginx honours the user directive only when it starts with root rights and warns about it
    // otherwise.
    if (geteuid() == 0) {
        conf += "user root;\n";
    }
    // Staying in the foreground as a single process keeps the spawned pid the server's own. A
    // daemon would fork away, and the test's kill and waitpid would miss it.
    conf += "daemon off;\nmaster_process off;\nworker_processes 1;\n";
    conf += "pid " + d + "/nginx.pid;\nerror_log " + d + "/error.log;\n";
    conf += "events { worker_connections 32; }\n";
    conf += "http {\n";
    conf += "  access_log " + d + "/access.log;\n";
    // nginx creates these folders at startup but not their parent, so the test has to make temp
    // beforehand.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        conf += std::string("  ") + kind + "_temp_path " + d + "/temp/" + kind + ";\n";
    }
    // Packages have no extension: the default type covers them.
    conf += "  types { application/json json; image/png png; audio/wav wav; text/html html; }\n";
    conf += "  default_type application/zip;\n";
    conf += "  server {\n    listen 127.0.0.1:" + std::to_string(port) + ";\n    root " + d + "/tree;\n  }\n";
    conf += "}\n";
    return conf;
}

TEST(NginxTreeTest, ServesConfigurationAndPackageFromTheSameTree) {
    if (access(kNginx, X_OK) != 0) {
        GTEST_SKIP() << kNginx << " is not installed";
    }
    const char* base = std::getenv("MIRA_TEST_TMP");
    // The pid keeps runs side by side apart; remove_all clears what an earlier process with the
    // same pid may have left.
    const fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                         ("server-nginx-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "temp");
    const std::string config = R"({"level_abtest": 50})";
    std::string package = std::string("PK\3\4", 4);
    // As 31 is odd, each run of 256 steps yields every byte value once (0, 31, 62, ... and 23 at i
    // = 9), zero bytes included, so a body cut at a NUL would show.
    for (int i = 0; i < 4096; ++i)
        package += static_cast<char>(i * 31 % 256);
    writeFile(dir / "tree/resource/file/nookfind/seekrow_abtest_config.json", config);
    writeFile(dir / "tree/resource/inookfind/test/Android/g1-01-kitchen", package);

    const int port = pickFreePort();
    ASSERT_GT(port, 0);
    writeFile(dir / "nginx.conf", nginxConfig(dir, port));

    const std::string confPath = (dir / "nginx.conf").string();
    const std::string prefix = dir.string() + "/";
    const std::string errorLog = (dir / "error.log").string();
    const char* argv[] = {kNginx,         "-c", confPath.c_str(), "-p",
                          prefix.c_str(), "-e", errorLog.c_str(), nullptr};
    pid_t pid = -1;
    // Success only means that the process was started; whether nginx accepted its configuration
    // shows in the requests below.
    ASSERT_EQ(posix_spawn(&pid, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ), 0);

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(0, 200000);
    // nginx needs a moment to bind; bounded at about 5 s.
    auto first = client.Get("/resource/file/nookfind/seekrow_abtest_config.json");
    // Only a missing response repeats the request; an answer with any status ends the loop and is
    // judged later.
    for (int attempt = 0; attempt < 50 && !first; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        first = client.Get("/resource/file/nookfind/seekrow_abtest_config.json");
    }
    auto second = client.Get("/resource/inookfind/test/Android/g1-01-kitchen");
    auto missing = client.Get("/resource/file/nookfind/missing.json");

    // The server is stopped before the first check on the responses, since a failing ASSERT leaves
    // the test at once and would leave nginx running.
    kill(pid, SIGQUIT);
    int status = 0;
    bool exited = false;
    for (int attempt = 0; attempt < 50 && !exited; ++attempt) {
        // With WNOHANG, waitpid returns 0 while nginx still runs and its pid once it has been
        // reaped.
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }

    ASSERT_TRUE(first) << "nginx did not answer; see " << errorLog;
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(first->body, config);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
    EXPECT_EQ(second->get_header_value("Content-Length"), std::to_string(package.size()));
    EXPECT_EQ(second->body, package);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(exited) << "nginx did not stop on SIGQUIT";
    // A failed ASSERT returns before this line, so the folder and its error log stay for
    // inspection.
    fs::remove_all(dir);
}

} // namespace
} // namespace miraserver
