#pragma once
// A level session over the loopback server: a catalogue and level packages made here, the home camera
// the level canvas draws through, the level scene and its templates.
#include "content/ContentFixtures.h"
#include "support/RecordingNative.h"

#include "core/GameDataMgr.h"
#include "core/SettingKeys.h"
#include "level/Chip.h"
#include "level/GameController.h"
#include "level/LevelDataMgr.h"
#include "level/LevelPackages.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Camera.h"
#include "scenes/LevelScene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

struct ItemSpec {
    std::string group, name;
    float x, y, size;
};

// A level file: "background" (4000 x 4000) first, then the items in order.
inline std::string levelFile(const std::vector<ItemSpec>& items) {
    nlohmann::ordered_json doc;
    doc["skins"]["default"]["map"]["background"] = {
        {"x", 2000}, {"y", 2000}, {"width", 4000}, {"height", 4000}};
    for (const auto& item : items)
        doc["skins"]["default"][item.group][item.name] = {
            {"x", item.x}, {"y", item.y}, {"width", item.size}, {"height", item.size}};
    return doc.dump();
}

// Items spread over the map, clear of each other: a row at y 1400, 300 units apart.
inline std::vector<ItemSpec> spreadItems(int count) {
    std::vector<ItemSpec> items;
    items.reserve(std::size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        items.push_back(
            {i < count / 2 ? "a" : "b", "item" + std::to_string(i), 500.0f + 300.0f * float(i), 1400, 200});
    return items;
}

class LevelTest : public contenttest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        native_ = &mira::test::RecordingNative::install();
        engine::Screen::setSize(720, 1280);
        engine::BuildSettings::instance().set("packageBaseUrl", server_.base());
        LevelDataMgr::resetForTests();
        GameDataMgr::resetForTests();
        engine::Node* cam = engine::Node::create("Main Camera");
        cam->setPosition({0, 0, -10});
        camera_ = cam->addComponent<engine::Camera>();
        camera_->isMain = true;
        camera_->orthographicSize = 1280.0f / 200.0f;
        LevelScene::registerWith(engine());
        engine::Input::install(engine());
    }
    void TearDown() override {
        mira::test::RecordingNative::uninstall();
        ContentTest::TearDown();
    }

    // Serves the catalogue (variant A) and one package per level.
    void serveLevels(const std::vector<std::pair<std::string, std::string>>& levels) {
        nlohmann::json catalogue = nlohmann::json::array();
        for (const auto& [name, file] : levels) {
            catalogue.push_back({{"name", name}});
            std::vector<std::pair<std::string, std::string>> entries;
            entries.emplace_back(LoadLevelJsonPath(name), file);
            auto doc = nlohmann::ordered_json::parse(file, nullptr, false);
            if (doc.is_object() && doc.contains("skins"))
                for (const auto& item : doc["skins"]["default"].items())
                    for (const auto& [itemName, rect] : item.value().items())
                        entries.emplace_back(std::string("Assets/Game1/Resources/")
                                                 .append(name)
                                                 .append("/")
                                                 .append(itemName)
                                                 .append(".png"),
                                             png());
            server_.serve("/resource/inookfind/test/Android/" + name, contenttest::makeZip(entries));
            // The game keeps a package by its name; a test that serves new content under an old name
            // stands for a new level, so the kept copy goes.
            LevelPackages::cache().remove(name);
        }
        server_.serve("/resource/file/nookfind/seekrow_level_1.0a.json", catalogue.dump());
    }
    static std::string LoadLevelJsonPath(const std::string& name) {
        return "Assets/Game1/Resources/" + name + "/" + name + ".json";
    }
    std::string png() {
        if (png_.empty()) png_ = contenttest::makePng(8, 8, dataDir_);
        return png_;
    }

    // Stores the level guides as seen, so that a level starts without them.
    static void skipLevelGuides() {
        engine::Settings::current().set(SettingKeys::HuntPlayTutor1, 1);
        engine::Settings::current().set(SettingKeys::HuntPlayTutor2, 1);
        engine::Settings::current().set(SettingKeys::FindBtnTutor, 1);
    }
    // Loads the level scene and steps until the session is playable (or failed).
    GameController* play() {
        engine().loadAdditive(LevelScene::name);
        framesUntil(
            [] {
                GameController* s = GameController::Instance();
                return s && (s->isPlayable() || s->loadFailed());
            },
            900);
        return GameController::Instance();
    }
    // Taps at a screen point: down in one frame, up in the next.
    void tapAt(engine::Vec2 p) {
        engine::Input::pointerDown(0, p);
        frames();
        engine::Input::pointerUp(0, p);
        frames();
    }
    // Taps every remaining item in play order, each after the last one's flight.
    void collectAll(GameController* s) {
        while (engine::Node* item = s->firstRemainingItem()) {
            tapAt(item->getComponent<Chip>()->screenCentre());
            runFor(1.2);
        }
    }
    // Unloads the level scene, as the way home does.
    void leave() {
        engine().unloadScene(LevelScene::name);
        frames(2);
    }
    bool tracked(const std::string& event) const {
        for (const auto& call : native_->calls)
            if (call.args.dump().find(event) != std::string::npos) return true;
        return false;
    }
    nlohmann::json trackedProperties(const std::string& event) const {
        for (const auto& call : native_->calls)
            for (const auto& arg : call.args)
                if (arg.is_string() && arg.get<std::string>() == event)
                    for (const auto& other : call.args)
                        if (other.is_string() && other.get<std::string>().starts_with("{"))
                            return nlohmann::json::parse(other.get<std::string>());
        return {};
    }

    mira::test::RecordingNative* native_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::string png_;
};

} // namespace leveltest
