#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Quiet by default; MIRA_TEST_LOG=1 shows the engine log while debugging a test.
    engine::Log::setEchoToStderr(std::getenv("MIRA_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
