#include "platform/core/Device.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {
std::string& languageOverride() {
    static std::string name;
    return name;
}
bool quitting = false;

std::function<bool(const std::string&)>& urlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

struct Language {
    const char* prefix;
    const char* name;
};
// Locale prefixes to the system language names the game knows (longest first where they share).
constexpr Language kLanguages[] = {
    {"zh_TW", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"}, {"zh_MO", "ChineseTraditional"},
    {"zh_Hant", "ChineseTraditional"}, {"zh", "ChineseSimplified"}, {"en", "English"}, {"ja", "Japanese"},
    {"ko", "Korean"}, {"fr", "French"}, {"de", "German"}, {"es", "Spanish"}, {"pt", "Portuguese"},
    {"ru", "Russian"}, {"it", "Italian"}, {"th", "Thai"}, {"vi", "Vietnamese"}, {"id", "Indonesian"},
    {"ar", "Arabic"}, {"tr", "Turkish"}, {"nl", "Dutch"}, {"pl", "Polish"},
};
} // namespace

std::string Device::languageOfLocale(std::string_view locale) {
    for (auto& l : kLanguages)
        if (locale.substr(0, std::string_view(l.prefix).size()) == l.prefix) return l.name;
    return "English";
}

void Device::setLanguageOverride(std::string name) { languageOverride() = std::move(name); }

std::string Device::systemLanguage() {
    if (!languageOverride().empty()) return languageOverride();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX")
            return languageOfLocale(v);
    return "English";
}

void Device::setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener() = std::move(opener); }

bool Device::openUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Log::warning("DEVICE", "refused to open a non-web address");
        return false;
    }
    if (const auto& opener = urlOpener()) return opener(url);
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::warning("DEVICE", "cannot start xdg-open to show a page");
        return false;
    }
    // The opener returns at once; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    return true;
}

void Device::quit() { quitting = true; }
bool Device::quitRequested() { return quitting; }

} // namespace engine
