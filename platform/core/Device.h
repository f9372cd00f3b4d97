#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Facts and services of the device: the system language name ("ChineseSimplified", "English", ...),
// opening a web page, quitting.
class Device {
public:
    // From the override (--language) when set, else from LC_ALL or LC_MESSAGES, else from the first of the
    // user's preferred locales (SDL's), else English.
    static std::string systemLanguage();
    static void setLanguageOverride(std::string name);
    // The language name for a locale text such as "zh_CN.UTF-8" or "en_GB".
    static std::string languageOfLocale(std::string_view locale);
    // Opens url in the browser through SDL (never a shell; returns without waiting for the browser).
    // Only http(s).
    static bool openUrl(const std::string& url);
    // Replaces what opens a page (headless runs and tests); an empty function restores the browser.
    static void setUrlOpener(std::function<bool(const std::string& url)> opener);
    // Asks the frame loop to end.
    static void quit();
    static bool quitRequested();
    // Asks the frame loop to end and the program to start again, reading everything anew (a restored
    // backup). Implies quit.
    static void restart();
    static bool restartRequested();
};

} // namespace engine
