/*
 * Drives the static Log through a real file in a temporary folder and reads the lines back to
 * check their format, level filtering and rotation. Log keeps its state for the whole process, so
 * the fixture's teardown moves the log off the test file and puts the level back to Info. Tests
 * that write to the file also point the log elsewhere before they read the file back.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using engine::Log;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// getline drops the line ending and adds no entry for a final one, so the size is the number of
// log lines. A file that cannot be opened gives an empty list.
std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folder, and
        // remove_all clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("mira-log-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "mira.log";
    }
    void TearDown() override {
        // The log lets go of the file before its folder is deleted. The level must go back too,
        // since the filter test leaves it at Debug.
        Log::openFile("");
        Log::setLevel(LogLevel::Info);
        fs::remove_all(dir_);
    }
    fs::path dir_, file_;
};

TEST_F(LogTest, FileLinesCarryATimestampAndTheirLevel) {
    Log::openFile(file_.string());
    Log::info("MIRA", "started");
    Log::warning("TEXTURE", "cannot open x.png");
    Log::error("FILES", "disk full");
    Log::line("script ok: 3 steps");
    // Two line breaks make three lines in the file, which with the four calls before gives the
    // seven expected below.
    Log::info("CONFIG", "jsoncontent: [\n  {}\n]");
    Log::openFile("");
    const auto lines = linesOf(file_);
    ASSERT_EQ(lines.size(), 7u);
    // Date, time to the millisecond and a UTC offset of a sign and four digits without a colon,
    // then one space.
    const std::regex stamp(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4} )");
    for (const auto& line : lines)
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
    EXPECT_NE(lines[0].find(" info: MIRA: started"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" warning: TEXTURE: cannot open x.png"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" error: FILES: disk full"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(" info: script ok: 3 steps"), std::string::npos) << lines[3];
    // A message of several lines: each line with its time and level.
    EXPECT_NE(lines[4].find(" info: CONFIG: jsoncontent: ["), std::string::npos) << lines[4];
    // The tag stands on the first line only. After the usual single space come the two spaces of
    // the message's own indent.
    EXPECT_NE(lines[5].find(" info:   {}"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find(" info: ]"), std::string::npos) << lines[6];
}

TEST_F(LogTest, TheLevelFiltersTheFileButNotTheSinks) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    // The sink writes to seen by reference, so it has to be removed before seen goes out of scope.
    const int sink =
        Log::addSink([&](LogLevel level, std::string_view line) { seen.emplace_back(level, line); });
    Log::openFile(file_.string());
    Log::setLevel(LogLevel::Warning);
    Log::debug("NET", "GET /a");
    Log::info("MIRA", "hello");
    Log::warning("MIRA", "careful");
    // The level counts at the moment of the call: lowering it lets GET /b through but does not
    // bring back GET /a or hello, so two of the four lines reach the file.
    Log::setLevel(LogLevel::Debug);
    Log::debug("NET", "GET /b");
    Log::removeSink(sink);
    Log::openFile("");
    const auto lines = linesOf(file_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("warning: MIRA: careful"), std::string::npos);
    EXPECT_NE(lines[1].find("debug: NET: GET /b"), std::string::npos);
    // Sinks read every line, as the code wrote it.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(LogLevel::Debug, std::string("NET: GET /a")));
    EXPECT_EQ(seen[1], std::make_pair(LogLevel::Info, std::string("MIRA: hello")));
}

TEST_F(LogTest, LevelNames) {
    for (auto level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        EXPECT_EQ(Log::levelNamed(Log::levelName(level)), level);
    // Names match exactly: neither a capital letter nor a short form is accepted.
    for (const char* bad : {"", "Info", "warn", "verbose"})
        EXPECT_FALSE(Log::levelNamed(bad).has_value()) << bad;
}

TEST_F(LogTest, RotatesBySizeAndKeepsAFewBoundedFiles) {
    // A hundred lines of more than 40 bytes make over 4000 bytes, while three files of 400 hold
    // 1200, so the oldest lines must be dropped.
    const Log::Rotation rotation{400, 2};
    Log::openFile(file_.string(), rotation);
    for (int i = 0; i < 100; ++i)
        Log::info("T", "line " + std::to_string(i));
    Log::openFile("");
    EXPECT_TRUE(fs::exists(file_));
    EXPECT_TRUE(fs::exists(dir_ / "mira.log.1"));
    EXPECT_TRUE(fs::exists(dir_ / "mira.log.2"));
    EXPECT_FALSE(fs::exists(dir_ / "mira.log.3"));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        // The limit is never passed, even by part of a line, so a rotation has to come before the
        // line that would not fit.
        EXPECT_LE(entry.file_size(), rotation.maxBytes) << entry.path();
        total += entry.file_size();
    }
    EXPECT_LE(total, (rotation.keep + 1) * rotation.maxBytes);
    // The newest lines are in the file itself, the older ones in .1, nothing lost in between.
    const auto current = linesOf(file_), previous = linesOf(dir_ / "mira.log.1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_NE(current.back().find("T: line 99"), std::string::npos);
    const auto number = [](const std::string& line) { return std::stoi(line.substr(line.rfind(' ') + 1)); };
    EXPECT_EQ(number(previous.back()) + 1, number(current.front()));

    // A file already full when opened moves aside first.
    Log::openFile(file_.string(), {1, 2});
    // This line is longer than the one-byte limit, yet it is written whole to the empty file.
    Log::info("T", "fresh");
    Log::openFile("");
    ASSERT_EQ(linesOf(file_).size(), 1u);
    EXPECT_NE(linesOf(dir_ / "mira.log.1").back().find("T: line 99"), std::string::npos);
}

} // namespace
