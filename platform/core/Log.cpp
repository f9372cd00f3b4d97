#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <string>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

void Log::info(std::string_view tag, std::string_view message) { write(LogLevel::Info, tag, message); }
void Log::warning(std::string_view tag, std::string_view message) { write(LogLevel::Warning, tag, message); }
void Log::error(std::string_view tag, std::string_view message) { write(LogLevel::Error, tag, message); }
void Log::line(std::string_view text) { write(LogLevel::Info, {}, text); }

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    std::string text;
    text.reserve(tag.size() + message.size() + 2);
    if (!tag.empty()) {
        text.append(tag);
        text.append(": ");
    }
    text.append(message);
    auto& s = state();
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::openFile(const std::string& path) {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !s.file) warning("LOG", "cannot open log file " + path);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { state().sinks.erase(id); }
void Log::setEchoToStderr(bool on) { state().echo = on; }

} // namespace engine
