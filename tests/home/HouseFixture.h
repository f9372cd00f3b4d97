#pragma once
#include "support/EngineTest.h"

#include "characters/BaseTools.h"
#include "home/CreateHomeScene.h"
#include "home/HomeManager.h"
#include "home/SkinItemData.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "scenes/HomeScene.h"

#include <string>

namespace housetest {

// A layout in the shape of the packaged one: slot -> attachment -> record, pixels of the start view
// (900 x 1600, world origin at (450, 800), 100 pixels per unit).
inline std::string layout(const std::string& slots) {
    return R"({"skeleton": {"images": "Home/"}, "skins": {"default": {)" + slots + "}}}";
}

// The home scene over a registry parsed from a layout text, on a 720 x 1280 screen with input; the
// home camera starts at the world origin at 100 pixels per unit.
class HouseTest : public mira::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::setSize(720, 1280);
        engine::Input::install(engine());
        engine::Input::setScreenDpi(160);
        HomeScene::registerWith(engine());
    }
    void TearDown() override {
        engine::Screen::setSize(720, 1280);
        EngineTest::TearDown();
    }
    // The manager starts (reading the packaged layout), then takes text when it is not empty.
    HomeManager* startManager(const std::string& text = {}) {
        manager = engine::Node::create("HomeManager", &engine().persistentScene().root())
                      ->addComponent<HomeManager>();
        frames();
        if (!text.empty()) {
            EXPECT_TRUE(manager->ParsingContent(text));
        }
        return manager;
    }
    CreateHomeScene* openHome() {
        engine().loadAdditive(HomeScene::name);
        frames(2);
        // The house is built a few pieces a frame: the packaged one takes some frames more.
        for (int i = 0; i < 30 && !(CreateHomeScene::Instance() && CreateHomeScene::Instance()->loadFinished);
             ++i)
            frames();
        house = CreateHomeScene::Instance();
        EXPECT_TRUE(house && house->loadFinished);
        return house;
    }
    engine::Node* object(const std::string& name) {
        auto it = house->homeObjectDic.find(name);
        return it == house->homeObjectDic.end() ? nullptr : it->second.get();
    }
    SkinItemData* data(const std::string& name) {
        engine::Node* n = object(name);
        return n ? n->getComponent<SkinItemData>() : nullptr;
    }
    engine::Vec2 screenPointOf(const std::string& name) {
        engine::Vec3 p = BaseTools::Instance()->MainSceneCamera->worldToScreenPoint(object(name)->position());
        return {p.x, p.y};
    }
    HomeManager* manager = nullptr;
    CreateHomeScene* house = nullptr;
};

} // namespace housetest
