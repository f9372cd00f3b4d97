#pragma once
// An engine with the message channel, a recording bridge whose ad class is the desktop stand-in, a
// fresh store and data folder, the log collected, and the resource server pointed at a closed port.
#include "support/EngineTest.h"
#include "support/RecordingNative.h"
#include "support/RefusingPort.h"

#include "level/LevelDataMgr.h"
#include "monetisation/ADSStateManager.h"
#include "monetisation/AdsManager.h"
#include "monetisation/KeyEventReport.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/native/DesktopAds.h"
#include "platform/native/NativeMessages.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/Settings.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace adstest {

namespace fs = std::filesystem;

using mira::test::RefusingPort;

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AdsTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* base = std::getenv("MIRA_TEST_TMP");
        dataDir_ = fs::path(base ? base : fs::temp_directory_path().string()) /
                   ("ads-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "-" + std::to_string(getpid()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        engine::Paths::setPersistentDataPath(dataDir_.string());
        LevelDataMgr::resetForTests();
        engine::NativeMessages::clear();
        engine::NativeMessages::install(engine());
        // The transfers run in real time beside the frames; a frame waits a little for them, as headless
        // runs of the game do.
        engine().addSystem(engine::Engine::Phase::Network, [] { engine::HttpClient::instance().poll(2); });
        engine::BuildSettings::instance().set("resourceBaseUrl", refusing_.base());
        native_ = &mira::test::RecordingNative::install();
        ads_ = engine::DesktopAds::plugInto(*native_, engine::DesktopAds::Availability::Ready);
        ADSStateManager::clearEventsForTests();
        sink_ = engine::Log::addSink(
            [this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        EngineTest::TearDown();
        ADSStateManager::clearEventsForTests();
        engine::NativeMessages::clear();
        mira::test::RecordingNative::uninstall();
    }

    // The ad bridge object and the monitor, started.
    OrbSDK::AdsManager* createAdObjects() {
        auto* ads = engine::Node::create(OrbSDK::AdsManager::nodeName)->addComponent<OrbSDK::AdsManager>();
        engine::Node::create("ADSStateManager")->addComponent<ADSStateManager>();
        frames();
        return ads;
    }
    bool framesUntil(const std::function<bool()>& pred, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !pred(); ++i)
            frames();
        return pred();
    }
    bool logged(const std::string& text) const {
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    RefusingPort refusing_;
    fs::path dataDir_;
    mira::test::RecordingNative* native_ = nullptr;
    std::shared_ptr<engine::DesktopAds> ads_;
    std::vector<std::string> log_;

private:
    int sink_ = 0;
};

} // namespace adstest
