/*
 * Runs the real server on a local port and checks its two jobs, serving files from a tree and
 * answering signed identity checks, then its behaviour under many downloads at once. The fixture
 * builds a fresh folder with the served tree and, beside it, a text that must stay out of reach.
 * Requests go through a plain HTTP client that sends paths unchanged, so the tests decide every
 * byte of them. Identity answers are judged on a fixed day, June 15, 2026, and signed with the
 * secret given to the server.
 */
#include "MiraServer.h"

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Md5.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace miraserver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* kSecret = "0123456789abcdef0123456789abcdef";
const char* kAppId = "com.mirahome.find.hidden.object.house.cn";
const char* kOutsideText = "outside the tree: must never be served";

// Returns an empty folder whose name holds the test name and the process id, so tests running side
// by side do not share files.
fs::path makeTempDir(const std::string& name) {
    const char* base = std::getenv("MIRA_TEST_TMP");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                   ("server-" + name + "-" + std::to_string(getpid()));
    // Process ids come round again, so leftovers of an earlier run under the same name are removed
    // first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the bytes are written
    // out before a request can ask for them.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A small tree beside a secret file, served on a port picked at run time.
class MiraServerTest : public testing::Test {
protected:
    void SetUp() override {
        base_ = makeTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        root_ = base_ / "tree";
        writeFile(base_ / "secret.txt", kOutsideText);
        writeFile(root_ / "resource/file/nookfind/seekrow_abtest_config.json", configBytes_);
        // The explicit length and the 3000 zero bytes make a 3007-byte body that would be cut
        // short if it were handled as a C string at any point.
        packageBytes_ = std::string("PK\3\4", 4) + std::string(3000, '\0') + "end";
        writeFile(root_ / "resource/inookfind/test/Android/g1-01-kitchen", packageBytes_);
        writeFile(root_ / "Images/star.png", "\x89PNG fake");
        writeFile(root_ / "Audio/find.wav", "RIFF fake");
        fs::create_directories(root_ / "resource/emptydir");
        // A link inside the tree that leads back to its parent, where secret.txt lies. Checking
        // the path's text alone would not notice that it leaves the tree.
        fs::create_directory_symlink(base_, root_ / "link-out");

        // In order: the tree, the secret with its app id, no delay before answers, one path that
        // must answer 503, and the fixed day for ages.
        MiraServer::Config config{root_, {kSecret, kAppId}, 0, {{"/broken.json", 503}}, [] {
                                      return CalendarDate{2026, 6, 15};
                                  }};
        server_ = std::make_unique<MiraServer>(std::move(config));
        // Port 0 lets the system pick a free one; start returns the port picked, which the client
        // needs.
        port_ = server_->start(0);
        ASSERT_GT(port_, 0);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_url_encode(false); // send traversal attempts exactly as written
        client_->set_connection_timeout(2);
        client_->set_read_timeout(5);
    }

    void TearDown() override {
        // The server stops before its files are deleted.
        server_.reset();
        fs::remove_all(base_);
    }

    // Posts a request and returns the parsed answer. Refusals also come with status 200 and are
    // told apart by the code in the body. Parsing does not throw: a body that is not JSON gives a
    // discarded value, which the callers' checks then reject.
    json verify(const json& request) {
        auto response =
            client_->Post(MiraServer::kVerifyPath, request.dump(), "application/json;charset=utf-8");
        EXPECT_TRUE(response);
        if (!response) {
            return {};
        }
        EXPECT_EQ(response->status, 200);
        return json::parse(response->body, nullptr, false);
    }

    // Builds a request whose sign is the MD5 of secret, app id, name, number and distinct id,
    // joined in that order without separators. Passing another secret gives a well-formed request
    // with a wrong sign.
    static json signedRequest(const std::string& name, const std::string& cardNo,
                              const std::string& secret = kSecret) {
        const std::string distinctId = "dist-0042";
        return {{"packageName", kAppId},
                {"name", name},
                {"cardNo", cardNo},
                {"shushuDistinctId", distinctId},
                {"sign", engine::Md5::hex(secret + std::string(kAppId) + name + cardNo + distinctId)}};
    }

    fs::path base_;
    fs::path root_;
    std::string configBytes_ = R"({"level_abtest": 50})";
    std::string packageBytes_;
    std::unique_ptr<MiraServer> server_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = -1;
};

TEST_F(MiraServerTest, ServesFilesWithTypeAndLength) {
    struct Case {
        const char* path;
        const char* type;
        std::string bytes;
    };
    // The last two rows reach the first file by other spellings: a query is not part of the file
    // name, and %5F is decoded to an underscore.
    const Case cases[] = {
        {"/resource/file/nookfind/seekrow_abtest_config.json", "application/json", configBytes_},
        {"/resource/inookfind/test/Android/g1-01-kitchen", "application/zip", packageBytes_},
        {"/Images/star.png", "image/png", "\x89PNG fake"},
        {"/Audio/find.wav", "audio/wav", "RIFF fake"},
        {"/resource/file/nookfind/seekrow_abtest_config.json?t=123", "application/json", configBytes_},
        {"/resource/file/nookfind/seekrow%5Fabtest%5Fconfig.json", "application/json", configBytes_},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto response = client_->Get(c.path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(response->get_header_value("Content-Length"), std::to_string(c.bytes.size()));
        EXPECT_EQ(response->body, c.bytes);
    }
    // HEAD must announce the full length of 3007 bytes although it sends no body.
    auto head = client_->Head("/resource/inookfind/test/Android/g1-01-kitchen");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(packageBytes_.size()));
}

TEST_F(MiraServerTest, AnswersNotFoundForWhatIsNotThere) {
    // Directories get no listing, a file cannot be used as a folder, and the broken escapes %zz
    // and %4 count as not found rather than as errors.
    for (const char* path :
         {"/resource/file/nookfind/missing.json", "/resource/emptydir", "/resource/emptydir/", "/",
          "/resource/inookfind/test/Android/g1-01-kitchen/extra", "/%zz", "/%4"}) {
        SCOPED_TRACE(path);
        auto response = client_->Get(path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 404);
    }
    // A path that GET would serve is still not found for POST.
    auto post = client_->Post("/resource/file/nookfind/seekrow_abtest_config.json", "{}", "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 404);
}

TEST_F(MiraServerTest, NeverServesAnythingOutsideTheTree) {
    // Ways to climb out: plain dots, escaped dots and slashes, double escapes, backslashes, a zero
    // byte, the link and an absolute path. For example /resource/../../secret.txt goes into
    // resource, back to the tree, then up to the folder that holds secret.txt.
    const char* attempts[] = {
        "/../secret.txt",
        "/resource/../../secret.txt",
        "/resource/file/../../../secret.txt",
        "/%2e%2e/secret.txt",
        "/%2E%2E/secret.txt",
        "/resource/..%2f..%2fsecret.txt",
        "/resource%2f..%2f..%2fsecret.txt",
        "/%252e%252e/secret.txt",
        "/resource/%252e%252e%252f%252e%252e%252fsecret.txt",
        "/..\\secret.txt",
        "/resource\\..\\..\\secret.txt",
        "/%2e%2e%5csecret.txt",
        "/resource/file/nookfind/seekrow_abtest_config.json%00.png",
        "/link-out/secret.txt",
        "//etc/passwd",
        "/.%2e/secret.txt",
    };
    for (const char* path : attempts) {
        SCOPED_TRACE(path);
        auto response = client_->Get(path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 404);
        // The body is checked as well as the status, so a 404 that still carried the text would
        // fail. The next check does the same for /etc/passwd, whose root entry starts with
        // "root:".
        EXPECT_EQ(response->body.find(kOutsideText), std::string::npos);
        EXPECT_EQ(response->body.find("root:"), std::string::npos);
    }
}

TEST_F(MiraServerTest, FailPathAnswersTheAskedStatus) {
    // The file exists, so the 503 shows that the list of failing paths is consulted ahead of the
    // tree.
    writeFile(root_ / "broken.json", "{}");
    auto response = client_->Get("/broken.json");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 503);
}

TEST_F(MiraServerTest, VerifyAcceptsAGoodSignAndReportsAge) {
    struct Case {
        const char* label;
        const char* cardNo;
        int valid;
        int adult;
        const char* birthday;
    };
    const Case cases[] = {
        {"adult", "11010519491231002X", 1, 1, "1949-12-31"},
        {"turns 18 today", "44030120080615123X", 1, 1, "2008-06-15"},
        {"turns 18 tomorrow", "440301200806161235", 1, 0, "2008-06-16"},
        {"wrong check digit", "110105194912310021", 0, 0, ""},
        {"Feb 29 of a common year", "32010620010229456X", 0, 0, ""},
        {"born in the future", "35020320260616222X", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const json answer = verify(signedRequest("张三", c.cardNo));
        ASSERT_TRUE(answer.is_object());
        // The code only says that the request was handled. A false number also gets 6000, with the
        // verdict in the records as 0 or 1.
        EXPECT_EQ(answer["code"], "6000");
        EXPECT_TRUE(answer["msg"].is_string());
        EXPECT_EQ(answer["records"]["valid"], c.valid);
        EXPECT_EQ(answer["records"]["adult"], c.adult);
        EXPECT_EQ(answer["records"]["birthday"], c.birthday);
    }
    // A name of nothing but spaces makes the identity invalid even though number and sign are
    // right.
    EXPECT_EQ(verify(signedRequest("  ", "11010519491231002X"))["records"]["valid"], 0);
}

TEST_F(MiraServerTest, VerifyRefusesAWrongSign) {
    json forged = signedRequest("张三", "11010519491231002X", "ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(verify(forged)["code"], IdentityVerifier::kCodeBadSign);

    json tampered = signedRequest("张三", "11010519491231002X");
    tampered["cardNo"] = "44030120080615123X"; // signed for another number
    EXPECT_EQ(verify(tampered)["code"], IdentityVerifier::kCodeBadSign);

    json upper = signedRequest("张三", "11010519491231002X");
    std::string sign = upper["sign"];
    // The sign must match in its exact lower-case form. The cast matters because toupper is
    // undefined for negative char values.
    for (auto& ch : sign)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    upper["sign"] = sign;
    EXPECT_EQ(verify(upper)["code"], IdentityVerifier::kCodeBadSign);

    json otherApp = signedRequest("张三", "11010519491231002X");
    // The sign is left as it was and no longer fits either, so this also fixes which code wins:
    // the unknown app is reported, not the bad sign.
    otherApp["packageName"] = "com.example.other";
    EXPECT_EQ(verify(otherApp)["code"], IdentityVerifier::kCodeUnknownApp);
    EXPECT_FALSE(verify(forged).contains("records"));
}

TEST_F(MiraServerTest, VerifyRefusesMalformedBodiesWithoutServerErrors) {
    for (const char* member : {"packageName", "name", "cardNo", "shushuDistinctId", "sign"}) {
        SCOPED_TRACE(member);
        json missing = signedRequest("张三", "11010519491231002X");
        missing.erase(member);
        EXPECT_EQ(verify(missing)["code"], IdentityVerifier::kCodeMissingMember);
        json notText = signedRequest("张三", "11010519491231002X");
        // A number in place of text is answered like an absent member, and must not raise a type
        // error in the server.
        notText[member] = 42;
        EXPECT_EQ(verify(notText)["code"], IdentityVerifier::kCodeMissingMember);
    }
    // Some of these are valid JSON, such as [1,2], a bare text and null; they are refused because
    // only an object will do. The length 9 keeps the zero byte inside its string, which would
    // otherwise end there.
    const std::string bodies[] = {"",          "not json", "{",          "[1,2]",
                                  "\"text\"",  "null",     "{\"name\":", std::string("{\"a\":\"\0\"}", 9),
                                  "\xff\xfe{}"};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        auto response = client_->Post(MiraServer::kVerifyPath, body, "application/json;charset=utf-8");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
        const json answer = json::parse(response->body, nullptr, false);
        ASSERT_TRUE(answer.is_object());
        EXPECT_EQ(answer["code"], IdentityVerifier::kCodeMalformedBody);
    }
    // One byte over the limit. The test asks only for an answer below 500, so the exact refusal is
    // left open.
    auto oversized = client_->Post(
        MiraServer::kVerifyPath, std::string(MiraServer::kMaxRequestBodyBytes + 1, ' '), "application/json");
    ASSERT_TRUE(oversized);
    EXPECT_LT(oversized->status, 500);
}

TEST_F(MiraServerTest, LogNeverShowsSecretNameOrNumber) {
    // Lines may arrive from the server's own threads, so the sink takes this lock before it
    // appends.
    std::mutex mutex;
    std::vector<std::string> lines;
    const int sink = engine::Log::addSink([&](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    verify(signedRequest("Mira Testname", "11010519491231002X"));
    verify(signedRequest("Mira Testname", "11010519491231002X", "ffffffffffffffffffffffffffffffff"));
    // The number stands in the query here, so logging the full request target would reveal it.
    client_->Get("/resource/file/nookfind/seekrow_abtest_config.json?cardNo=11010519491231002X");
    server_->stop(); // every answer logged before the sink goes
    engine::Log::removeSink(sink);
    // Without this, a server that logged nothing would pass the loop below unexamined.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find("Testname"), std::string::npos) << line;
        EXPECT_EQ(line.find("11010519491231002X"), std::string::npos) << line;
    }
}

// Many games starting at once against one server, each answer slow: every download of a level package
// arrives whole within the game's time-out. The package has the size of the start-up package, so the
// test measures connections, not the sanitizers' copying; bench_ServerLoadBench downloads the largest
// real level.
TEST(MiraServerLoadTest, TwoHundredConcurrentDownloadsOfALevelPackageAllArrive) {
    // Answered one after another, 200 downloads delayed by 200 ms each would need 40 s, far beyond
    // the client's 4 s. They can only pass if the waits overlap.
    constexpr int kClients = 200;
    constexpr int kDelayMs = 200;
    const fs::path root = makeTempDir("load") / "tree";
    std::string package(std::size_t{16} << 10, '\0');
    // Varied bytes make lost or swapped pieces show in the comparison: byte 0 is 0, byte 1 is 187.
    // With zeros throughout, only a wrong length would.
    for (std::size_t i = 0; i < package.size(); ++i)
        package[i] = char((i * 2654435761u) >> 13);
    writeFile(root / "resource/inookfind/test/Android/g1-01-kitchen", package);
    MiraServer::Config config{root, {kSecret, kAppId}, kDelayMs, {}, [] {
                                  return CalendarDate{2026, 6, 15};
                              }};
    MiraServer server(std::move(config));
    const int port = server.start(0);
    ASSERT_GT(port, 0);

    // The game's client, 4 s for the whole transfer. Made after the server, it goes first: its kept-alive
    // connections close, so the server stops at once.
    engine::HttpClient client;
    const std::string url =
        "http://127.0.0.1:" + std::to_string(port) + "/resource/inookfind/test/Android/g1-01-kitchen";
    std::vector<std::shared_ptr<engine::HttpRequest>> downloads;
    // The clock starts before the first request, so the time includes the answer delay and the
    // printed rate understates the raw transfer speed.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kClients; ++i)
        downloads.push_back(client.get(url));
    // The limit on rounds ends the loop even if a download never finishes; it then counts as
    // failed below.
    for (int i = 0; i < 2000 && client.runningCount() > 0; ++i)
        client.poll(10);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int failed = 0;
    for (const auto& download : downloads)
        if (!download->succeeded() || download->body() != package) {
            // Only the first failure prints its error, so a general breakdown does not produce 200
            // messages; the total is checked afterwards.
            if (failed++ == 0) ADD_FAILURE() << "a download failed: " << download->error();
        }
    EXPECT_EQ(failed, 0);
    // 16384 bytes times 200 make 3.125 MB, so a run of 0.5 s gives 6.25 MB/s, recorded as 6.
    const double megabytes = double(package.size()) * kClients / (1 << 20);
    std::printf(
        "mira-server: %d concurrent downloads of %zu bytes (answers %d ms late) in %.2f s: %.0f MB/s\n",
        kClients, package.size(), kDelayMs, seconds, megabytes / seconds);
    testing::Test::RecordProperty("MegabytesPerSecond", int(megabytes / seconds));
    // The tree lies one level below the folder made for this test, so its parent is what has to
    // go.
    fs::remove_all(root.parent_path());
}

} // namespace
} // namespace miraserver
