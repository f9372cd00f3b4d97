#pragma once
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

// The outcome of reading a command line: go on, or exit at once with a code and a text
// (help or version on standard output, a usage error on standard error).
struct CommandLineResult {
    bool proceed = true;
    int exitCode = 0;
    std::string text;
};

// Command lines read with CLI11, the same way for every program: --opt value and --opt=value, per-option
// help, --version, and exit status 2 with one clear line on bad usage.
class CommandLine {
public:
    static constexpr int usageExitCode = 2;

    // Parses arguments (without the program name) into the options declared on app.
    static CommandLineResult parse(CLI::App& app, std::vector<std::string> arguments);
    // Prints the result's text where it belongs; returns its exit code.
    static int finish(const CommandLineResult& result);
    // argv without the program name.
    static std::vector<std::string> arguments(int argc, char** argv);
};

} // namespace engine
