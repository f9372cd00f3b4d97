/*
 * Gives audio tests sound files and a view of the log without touching shared resources. AudioRoot
 * points the engine's resource roots at a directory of its own, fills it on request with silent
 * WAV files or raw bytes, and on destruction puts the old roots back and deletes the directory.
 * AudioLog collects log lines through a sink for as long as it exists. Both undo global state in
 * their destructors, so a test holds them as members or locals.
 */
#pragma once
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mira::test {

// A resource root of its own for one test, with generated WAV files; restores the roots after.
class AudioRoot {
public:
    // The old roots are saved before they are replaced. The process id keeps test processes
    // running side by side apart, but two objects with the same label in one process would share a
    // directory.
    explicit AudioRoot(const std::string& label) : saved_(engine::Resources::roots()) {
        const char* tmp = std::getenv("MIRA_TEST_TMP");
        dir_ = std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) /
               (label + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine::Resources::setRoots({dir_.string()});
    }
    ~AudioRoot() {
        engine::Resources::setRoots(saved_);
        // The error_code form of remove_all does not report a failed delete by throwing, which in
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would restore the roots and delete the directory a second time, while the first
    // object still needs them.
    AudioRoot(const AudioRoot&) = delete;
    AudioRoot& operator=(const AudioRoot&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // A 16-bit PCM WAV of silence lasting seconds.
    void writeWav(const std::string& relative, double seconds, int rateHz = 22050, int channels = 1) const {
        // 0.5 s at 22050 Hz mono gives 11025 frames and, at 2 bytes a sample, 22050 data bytes.
        // The RIFF size is then 22086: the 44-byte header less its first 8 bytes, plus the data.
        uint32_t frames = uint32_t(std::lround(seconds * rateHz));
        uint32_t dataBytes = frames * uint32_t(channels) * 2;
        std::string b = "RIFF";
        put32(b, 36 + dataBytes);
        b += "WAVEfmt ";
        put32(b, 16);
        put16(b, 1);
        put16(b, uint16_t(channels));
        put32(b, uint32_t(rateHz));
        put32(b, uint32_t(rateHz * channels * 2));
        put16(b, uint16_t(channels * 2));
        put16(b, 16);
        b += "data";
        put32(b, dataBytes);
        b.append(dataBytes, '\0');
        writeText(relative, b);
    }
    void writeText(const std::string& relative, const std::string& bytes) const {
        auto p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps bytes that look like line ends unchanged. The temporary stream closes
        // at the end of the statement, so the file is complete when a test loads it.
        std::ofstream(p, std::ios::binary) << bytes;
    }

private:
    // WAV numbers are little-endian, so the low byte goes first whatever the host: 0x1234 is
    // written as 34 12.
    static void put16(std::string& b, uint16_t v) {
        b += char(v & 0xff);
        b += char(v >> 8);
    }
    static void put32(std::string& b, uint32_t v) {
        put16(b, uint16_t(v & 0xffff));
        put16(b, uint16_t(v >> 16));
    }
    std::vector<std::string> saved_;
    std::filesystem::path dir_;
};

// Every log line while it lives.
struct AudioLog {
    // Declared before id, so the list already exists when the constructor registers the sink that
    // writes to it.
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    int id;
    // The sink keeps a pointer to this object, which is why copying is ruled out and the
    // destructor must remove it.
    AudioLog()
        : id(engine::Log::addSink(
              [this](engine::LogLevel l, std::string_view s) { lines.emplace_back(l, s); })) {}
    ~AudioLog() { engine::Log::removeSink(id); }
    AudioLog(const AudioLog&) = delete;
    AudioLog& operator=(const AudioLog&) = delete;
    bool has(engine::LogLevel level, const std::string& text) const {
        for (auto& [l, s] : lines)
            if (l == level && s == text) return true;
        return false;
    }
    bool contains(const std::string& part) const {
        for (auto& [l, s] : lines)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
};

} // namespace mira::test
