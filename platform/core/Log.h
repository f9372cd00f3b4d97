#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Plain-text log lines, "TAG: message", each with its level ("warning: TEXTURE: ..."), to standard error
// and (once opened) a file where every line also starts with a local timestamp. The file is rotated by size.
// Every line also goes to the registered sinks, whatever the level, which is how tests read the log.
// Safe to call from several threads (the server's).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    // Size rotation of the file: past maxBytes it becomes FILE.1 (FILE.1 becomes FILE.2, ...), and `keep`
    // old files stay, so the log takes at most about (keep + 1) * maxBytes.
    struct Rotation {
        std::uintmax_t maxBytes = std::uintmax_t{1} << 20;
        int keep = 3;
    };

    static void debug(std::string_view tag, std::string_view message);
    static void info(std::string_view tag, std::string_view message);
    static void warning(std::string_view tag, std::string_view message);
    static void error(std::string_view tag, std::string_view message);
    // Untagged info line, for texts whose exact form is part of the game's own output.
    static void line(std::string_view text);

    // Lowest level written to standard error and the file (default Info).
    static void setLevel(LogLevel level);
    static LogLevel level();
    static const char* levelName(LogLevel level);
    // "debug", "info", "warning", "error"; nothing for another text.
    static std::optional<LogLevel> levelNamed(std::string_view name);

    // Also appends every line to this file (created or appended, rotated first when already too big).
    // Empty path closes it.
    static void openFile(const std::string& path, Rotation rotation);
    static void openFile(const std::string& path) { openFile(path, Rotation{}); }
    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Standard error output on or off (tests keep it quiet).
    static void setEchoToStderr(bool on);

private:
    static void write(LogLevel level, std::string_view tag, std::string_view message);
};

} // namespace engine
