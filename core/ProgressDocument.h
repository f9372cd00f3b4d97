#pragma once
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

// The player's progress as a versioned JSON document, to keep it when changing device: level, stars,
// furniture looks, tasks and floors, the task day, the tutorial flags and the hint stocks. The document
// carries a checksum of its settings; a restore takes a document whole or not at all.
class ProgressDocument {
public:
    static constexpr const char* formatName = "mira-home-progress";
    static constexpr int formatVersion = 1;
    // The file of the settings popup, in the persistent data folder.
    static constexpr const char* fileName = "progress.json";

    // Why a document was refused or a file not written.
    enum class Problem { None, Unreadable, Damaged, Foreign, Newer, Tampered, Unwritable };
    struct Result {
        Problem problem = Problem::None;
        std::string message; // one line in English, for the log and the command line
        bool ok() const { return problem == Problem::None; }
    };

    // The document of the progress held in store.
    static std::string Export(const engine::Settings& store);
    // Replaces the progress in store with the document's, in one transaction: progress keys the document
    // does not hold are deleted. A refused document changes nothing.
    static Result Import(std::string_view text, engine::Settings& store);

    // Export into a file, written whole (a new file renamed over the old one).
    static Result ExportToFile(const std::string& path, const engine::Settings& store);
    static Result ImportFromFile(const std::string& path, engine::Settings& store);
    // Whether ImportFromFile would take the file, without changing anything.
    static Result CheckFile(const std::string& path);
    // fileName in the persistent data folder.
    static std::string defaultPath();

    // Whether the key is one the document carries.
    static bool isProgressKey(std::string_view key);
};
