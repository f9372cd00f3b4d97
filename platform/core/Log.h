#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain-text log lines, "TAG: message", to standard error and (once opened) a file.
// Every line also goes to the registered sinks, which is how tests read the log.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    static void info(std::string_view tag, std::string_view message);
    static void warning(std::string_view tag, std::string_view message);
    static void error(std::string_view tag, std::string_view message);
    // Untagged line, for texts whose exact form is part of the game's own output.
    static void line(std::string_view text);

    // Also appends every line to this file (created or appended). Empty path closes it.
    static void openFile(const std::string& path);
    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Standard error output on or off (tests keep it quiet).
    static void setEchoToStderr(bool on);

private:
    static void write(LogLevel level, std::string_view tag, std::string_view message);
};

} // namespace engine
