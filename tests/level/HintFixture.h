#pragma once
// A level session with the ad bridge: the desktop ad stand-in answers the ad class, the ad object and
// the monitor run, and the level screen's hint buttons are at hand.
#include "LevelFixture.h"

#include "core/SettingKeys.h"
#include "level/DynamicBtn.h"
#include "level/FindBtn.h"
#include "level/GiftPanel.h"
#include "level/ScanBtn.h"
#include "level/ScanItem.h"
#include "monetisation/ADSStateManager.h"
#include "monetisation/ADS_SwitchData.h"
#include "monetisation/AdsManager.h"
#include "platform/native/DesktopAds.h"
#include "platform/native/NativeMessages.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>

namespace leveltest {

class HintTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        engine::NativeMessages::clear();
        engine::NativeMessages::install(engine());
        ads_ = engine::DesktopAds::plugInto(*native_, engine::DesktopAds::Availability::Ready);
        ADSStateManager::clearEventsForTests();
        // A switch file without this channel keeps ads on; tests turn them off after it has loaded.
        server_.serve("/resource/file/nookfind/seekrow_ADS_switch.json", "[]");
        engine::Node* adsNode = engine::Node::create(OrbSDK::AdsManager::nodeName);
        adsNode->addComponent<OrbSDK::AdsManager>();
        adsSwitch_ = engine::Node::create("ADS_SwitchData")->addComponent<ADS_SwitchData>();
        engine::Node::create("ADSStateManager")->addComponent<ADSStateManager>();
        framesUntil([this] { return logged("seekrow_ADS_switch.json"); }, 300);
    }
    void TearDown() override {
        ADSStateManager::clearEventsForTests();
        engine::NativeMessages::clear();
        LevelTest::TearDown();
    }

    // A playable level of count items with the guides already done.
    GameController* playHints(int count = 8) {
        skipLevelGuides();
        serveLevels({{"g1-h", levelFile(spreadItems(count))}});
        return play();
    }
    template <class T>
    T* hint(const char* name) {
        engine::Node* n = engine().findNode(std::string("GameCanvas/Game1UI/") + name);
        return n ? n->getComponent<T>() : nullptr;
    }
    // Presses a button through its click handlers.
    static void press(engine::Component* button) {
        if (auto* b = button ? button->node().getComponent<engine::Button>() : nullptr) b->onClick.raise();
    }
    // The reward panel on the level screen, or null.
    GiftPanel* rewardPanel() {
        engine::Node* n = engine().findNode("GameCanvas/Game1UI/GiftPanel");
        return n ? n->getComponent<GiftPanel>() : nullptr;
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& call : native_->calls)
            for (const auto& arg : call.args)
                if (arg.is_string() && arg.get<std::string>() == event) ++n;
        return n;
    }

    std::shared_ptr<engine::DesktopAds> ads_;
    ADS_SwitchData* adsSwitch_ = nullptr;
};

} // namespace leveltest
