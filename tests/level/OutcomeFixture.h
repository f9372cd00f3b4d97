#pragma once
// A won or abandoned level: the session of LevelFixture, its level screen, and a count of returns home.
#include "LevelFixture.h"

#include "level/Chip.h"
#include "level/FinishUI.h"
#include "level/Game1UIController.h"
#include "platform/core/Log.h"

#include <string>
#include <string_view>

namespace leveltest {

class OutcomeTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        returnsHome_ = 0;
        sink_ = engine::Log::addSink([this](engine::LogLevel, std::string_view line) {
            if (line.find("back home") != std::string_view::npos) ++returnsHome_;
        });
    }
    void TearDown() override {
        engine::Log::removeSink(sink_);
        LevelTest::TearDown();
    }
    // Plays a three-item level; returns the session once it is playable.
    GameController* playLevel() {
        serveLevels({{"g1-t", levelFile(spreadItems(3))}});
        return play();
    }
    // Collects every item and waits for the finish screen to be made.
    FinishUI* win(GameController* s) {
        while (engine::Node* item = s->firstRemainingItem()) {
            tapAt(item->getComponent<Chip>()->screenCentre());
            runFor(1.2);
        }
        framesUntil(
            [] {
                Game1UIController* screen = Game1UIController::Instance();
                return screen && screen->finishiPanel;
            },
            120);
        Game1UIController* screen = Game1UIController::Instance();
        engine::Node* panel = screen ? screen->finishiPanel.get() : nullptr;
        return panel ? panel->getComponent<FinishUI>() : nullptr;
    }
    bool levelLoaded() { return engine().scene(LevelScene::name) != nullptr; }

    int returnsHome_ = 0;
    int sink_ = 0;
};

} // namespace leveltest
