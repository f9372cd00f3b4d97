/*
 * Builds each message once, writes it as prefixed lines to standard error and the file, then hands
 * the unsplit text to the sinks. All settings and the open file live in one process-wide record
 * behind one mutex. The public calls that touch that record take the lock themselves, while the
 * file helpers expect it to be held. The mutex is not recursive, so nothing that runs under it may
 * log; sinks and the warning about a failed open therefore run after it is released.
 */
#include "platform/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string path;
    Log::Rotation rotation;
    // Size of the open file as counted here: set at opening, raised by each write and zeroed at a
    // rotation.
    std::uintmax_t fileBytes = 0;
    // Ordered by id, and ids only grow, so sinks run in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel level = LogLevel::Info;
};

LogState& state() {
    // Built at the first call, so logging also works from the constructors of other static
    // objects.
    static LogState s;
    return s;
}

// "2026-12-25T04:20:11.123+0100": local time, to the millisecond, with its offset.
std::string timestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading; two readings could fall on either side
    // of a full second.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char text[48];
    std::snprintf(text, sizeof text, "%s.%03d%s", date, millis, zone);
    return text;
}

// FILE -> FILE.1 -> FILE.2 ... up to FILE.keep; the oldest is dropped. Called with the file closed.
void shiftOldFiles(const std::string& path, int keep) {
    // The error_code overloads do not throw, and the result is ignored, so a gap in the chain of
    // old files is simply passed over.
    std::error_code ec;
    if (keep <= 0) {
        std::filesystem::remove(path, ec);
        return;
    }
    std::filesystem::remove(path + "." + std::to_string(keep), ec);
    // Runs from the highest number down because a rename replaces its target. With keep = 3,
    // FILE.2 moves to FILE.3 before FILE.1 moves to FILE.2; the other way round would overwrite
    // FILE.2 first.
    for (int i = keep - 1; i >= 1; --i)
        std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    std::filesystem::rename(path, path + ".1", ec);
}

// Opens s.path for appending, rotating it first when it is already full. Holds the lock.
void openLocked(LogState& s) {
    std::error_code ec;
    auto size = std::filesystem::file_size(s.path, ec);
    // A missing file sets ec, and the size returned is then the largest possible value, so ec must
    // be tested before the comparison.
    if (!ec && size >= s.rotation.maxBytes) {
        shiftOldFiles(s.path, s.rotation.keep);
        size = 0;
    }
    s.file = std::fopen(s.path.c_str(), "a");
    // An appended file starts with the bytes it already has, so the limit holds across runs of the
    // program.
    s.fileBytes = s.file && !ec ? size : 0;
}

} // namespace

void Log::debug(std::string_view tag, std::string_view message) {
    write(LogLevel::Debug, tag, message);
}
void Log::info(std::string_view tag, std::string_view message) {
    write(LogLevel::Info, tag, message);
}
void Log::warning(std::string_view tag, std::string_view message) {
    write(LogLevel::Warning, tag, message);
}
void Log::error(std::string_view tag, std::string_view message) {
    write(LogLevel::Error, tag, message);
}
void Log::line(std::string_view text) {
    // The empty tag makes write leave out the "TAG: " part; the level is still put in front on
    // standard error and in the file.
    write(LogLevel::Info, {}, text);
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "info";
}

std::optional<LogLevel> Log::levelNamed(std::string_view name) {
    // Compares with levelName's own texts, so the two directions agree; the match is exact, and
    // "Info" finds nothing.
    for (auto level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == levelName(level)) return level;
    return std::nullopt;
}

void Log::setLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.level = level;
}

LogLevel Log::level() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.level;
}

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    std::string text;
    text.reserve(tag.size() + message.size() + 2);
    if (!tag.empty()) {
        text.append(tag);
        text.append(": ");
    }
    text.append(message);
    auto& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Relies on the enumerators being declared from least to most severe. The level holds back
        // standard error and the file, not the sinks.
        if (level >= s.level) {
            // Every physical line carries the level (and, in the file, the time), also inside a message
            // that spans several lines.
            std::string withLevel;
            const std::string prefix = std::string(levelName(level)) + ": ";
            // With <=, an empty message still gives one line, and "a\nb" gives "info: a" and
            // "info: b". A message ending in a newline gives one more line with only the prefix.
            for (std::size_t start = 0; start <= text.size();) {
                std::size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                withLevel.append(prefix).append(text, start, end - start).push_back('\n');
                start = end + 1;
            }
            if (s.echo) std::fwrite(withLevel.data(), 1, withLevel.size(), stderr);
            if (s.file) {
                std::string stamped;
                // Taken once, so all lines of one message carry the same time.
                const std::string stamp = timestamp() + " ";
                for (std::size_t start = 0; start < withLevel.size();) {
                    // The find succeeds each time, since the loop above ended every line with a
                    // newline.
                    const std::size_t end = withLevel.find('\n', start) + 1;
                    stamped.append(stamp).append(withLevel, start, end - start);
                    start = end;
                }
                // Rotates before the write, so a message is not split over two files. With
                // maxBytes 100, 80 bytes in the file and 30 to come, the new file starts with
                // those 30. An empty file is not rotated, so a message larger than the limit is
                // written whole.
                if (s.fileBytes > 0 && s.fileBytes + stamped.size() > s.rotation.maxBytes) {
                    std::fclose(s.file);
                    shiftOldFiles(s.path, s.rotation.keep);
                    s.file = std::fopen(s.path.c_str(), "a");
                    s.fileBytes = 0;
                }
                // Null when reopening failed; later messages then skip the file until openFile is
                // called again.
                if (s.file) {
                    std::fwrite(stamped.data(), 1, stamped.size(), s.file);
                    std::fflush(s.file);
                    s.fileBytes += stamped.size();
                }
            }
        }
        // Copied: a sink may remove itself, or log.
        sinks = s.sinks;
    }
    // Called without the lock. Sinks get the text with its tag and inner newlines, but without
    // level prefix or timestamp.
    for (auto& [id, sink] : sinks)
        sink(level, text);
}

void Log::openFile(const std::string& path, Rotation rotation) {
    auto& s = state();
    bool failed = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.file) std::fclose(s.file);
        // Cleared at once, so an empty path leaves no file open.
        s.file = nullptr;
        s.path = path;
        s.rotation = rotation;
        if (!path.empty()) {
            openLocked(s);
            failed = !s.file;
        }
    }
    // Outside the block above, because warning takes the same mutex.
    if (failed) warning("LOG", "cannot open log file " + path + "; logging to standard error only");
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

// An unknown id is ignored. A write that has already copied the sinks may still call this one
// after the removal.
void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::setEchoToStderr(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

} // namespace engine
