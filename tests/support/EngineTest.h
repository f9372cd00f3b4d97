#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace mira::test {

// A fresh engine and fresh process-wide services (HTTP client, audio, build settings, native bridge,
// store) per test, stepped with the fixed headless frame time. The services end after the engine.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    void SetUp() override {
        engine::Services::current().reset();
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        engine::Services::current().reset();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine_->step(kFrame);
    }
    // Steps until at least seconds of game time have passed.
    void runFor(double seconds) { engine_->run(seconds, kFrame); }
    engine::Engine& engine() { return *engine_; }

private:
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace mira::test
