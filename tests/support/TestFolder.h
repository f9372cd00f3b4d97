#pragma once
// A folder of the running test's own, made afresh: AREA/TEST-PID under $MIRA_TEST_TMP (else the system's
// temporary folder), so that test processes running side by side never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mira::test {

inline std::filesystem::path freshTestFolder(const std::string& area) {
    namespace fs = std::filesystem;
    const char* root = std::getenv("MIRA_TEST_TMP");
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir =
        fs::path(root && *root ? root : fs::temp_directory_path().string()) / area /
        (std::string(info ? info->name() : "outside-a-test") + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace mira::test
