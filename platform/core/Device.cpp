#include "platform/core/Device.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {
namespace {
std::string& languageOverride() {
    static std::string name;
    return name;
}
bool quitting = false;
bool restarting = false;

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
    {"zh_TW", "ChineseTraditional"},
    {"zh_HK", "ChineseTraditional"},
    {"zh_MO", "ChineseTraditional"},
    {"zh_Hant", "ChineseTraditional"},
    {"zh", "ChineseSimplified"},
    {"en", "English"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"fr", "French"},
    {"de", "German"},
    {"es", "Spanish"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"it", "Italian"},
    {"th", "Thai"},
    {"vi", "Vietnamese"},
    {"id", "Indonesian"},
    {"ar", "Arabic"},
    {"tr", "Turkish"},
    {"nl", "Dutch"},
    {"pl", "Polish"},
};
} // namespace

std::string Device::languageOfLocale(std::string_view locale) {
    for (auto& l : kLanguages)
        if (locale.substr(0, std::string_view(l.prefix).size()) == l.prefix) return l.name;
    return "English";
}

void Device::setLanguageOverride(std::string name) {
    languageOverride() = std::move(name);
}

std::string Device::systemLanguage() {
    if (!languageOverride().empty()) return languageOverride();
    auto meaningful = [](std::string_view locale) {
        return !locale.empty() && locale != "C" && locale != "POSIX";
    };
    // The POSIX overrides of the message language, which SDL does not read.
    for (const char* var : {"LC_ALL", "LC_MESSAGES"})
        if (const char* v = std::getenv(var); v && meaningful(v)) return languageOfLocale(v);
    // The user's preferred locales as each platform keeps them (LANG and LANGUAGE here, the settings on a
    // phone).
    std::string first;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language && first.empty(); ++l) {
            if (!meaningful(l->language)) continue;
            first = l->language;
            if (l->country) first += std::string("_") + l->country;
        }
        SDL_free(locales);
    }
    return first.empty() ? "English" : languageOfLocale(first);
}

void Device::setUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener() = std::move(opener);
}

bool Device::openUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Log::warning("DEVICE", "refused to open a non-web address");
        return false;
    }
    if (const auto& opener = urlOpener()) return opener(url);
    // SDL hands the address to the platform's browser without a shell and without waiting for the browser
    // (on Linux a detached xdg-open), so the frame loop goes on at once.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning("DEVICE", std::string("cannot open a page in the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Device::quit() {
    quitting = true;
}
bool Device::quitRequested() {
    return quitting;
}
void Device::restart() {
    restarting = true;
    quitting = true;
}
bool Device::restartRequested() {
    return restarting;
}

} // namespace engine
