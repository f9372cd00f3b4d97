#include "platform/core/Services.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/BuildSettings.h"
#include "platform/native/DesktopNative.h"
#include "platform/net/HttpClient.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// A bridge that is not the desktop stand-in.
class OtherBridge : public DesktopNative {};

// Every service changed from its fresh state; after one reset each reads fresh again.
TEST(ServicesTest, OneResetLeavesEveryServiceFresh) {
    Services::current().reset();
    HttpClient* http = &HttpClient::instance();
    http->setTimeoutSeconds(0.25);
    http->setMaxBodyBytes(16);
    AudioSystem::instance().setSilent(true);
    ASSERT_TRUE(AudioSystem::instance().open());
    BuildSettings::instance().set("resourceBaseUrl", "http://127.0.0.1:1");
    NativeBridge::setCurrent(std::make_unique<OtherBridge>());
    Settings::setCurrent(std::make_unique<Settings>(":memory:"));
    Settings::current().set(SettingKey<int>{"level", 0}, 7);

    Services::current().reset();

    EXPECT_EQ(HttpClient::instance().timeoutSeconds(), HttpClient::kDefaultTimeoutSeconds);
    EXPECT_EQ(HttpClient::instance().maxBodyBytes(), HttpClient::kDefaultMaxBodyBytes);
    EXPECT_EQ(HttpClient::instance().runningCount(), 0u);
    EXPECT_FALSE(AudioSystem::instance().isMixerOpen()) << "the mixer closed with its system";
    EXPECT_FALSE(BuildSettings::instance().has("resourceBaseUrl"));
    EXPECT_EQ(dynamic_cast<OtherBridge*>(&NativeBridge::current()), nullptr) << "the desktop stand-in";
    EXPECT_EQ(Settings::current().filePath(), "");
    EXPECT_FALSE(Settings::current().hasKey("level"));
}

// A context of its own (the app's) serves its own services; at its end the one before is current again,
// its services as they were.
TEST(ServicesTest, AContextServesItsOwnUntilItEnds) {
    Services::current().reset();
    BuildSettings::instance().set("channel", "outer");
    Services& outer = Services::current();
    {
        Services app;
        EXPECT_EQ(&Services::current(), &app);
        EXPECT_FALSE(BuildSettings::instance().has("channel"));
        BuildSettings::instance().set("channel", "app");
        EXPECT_EQ(BuildSettings::instance().string("channel"), "app");
    }
    EXPECT_EQ(&Services::current(), &outer);
    EXPECT_EQ(BuildSettings::instance().string("channel"), "outer");
    Services::current().reset();
}

// Services end last made first, and one may reach for another while it ends.
TEST(ServicesTest, ServicesEndInReverseOrderOfTheirMaking) {
    struct Ending {
        Ending(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
        ~Ending() { log.push_back(name); }
        std::vector<std::string>& log;
        std::string name;
    };
    struct A : Ending {
        using Ending::Ending;
    };
    struct B : Ending {
        using Ending::Ending;
    };
    std::vector<std::string> ended;
    Services services;
    services.get<A>([&] { return std::make_unique<A>(ended, "a"); });
    services.get<B>([&] { return std::make_unique<B>(ended, "b"); });
    EXPECT_EQ(&services.get<A>([]() -> std::unique_ptr<A> { return nullptr; }), services.find<A>())
        << "made once";
    services.reset();
    EXPECT_EQ(ended, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(services.find<A>(), nullptr);
}

} // namespace
