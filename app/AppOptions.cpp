/*
 * Turns the argument list into an AppOptions value, with CLI11 handling the syntax and small
 * predicates the values. Each predicate becomes a validator, so a bad value is refused during the
 * parse with a message that quotes it. Most options write straight into the result; size, seed and
 * log level are first held as text and converted once the parse has passed. The conversions can
 * therefore ignore failure, because the same helpers already accepted the text.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string_view>

namespace {

// The whole text as a number, nothing left over.
template <class T>
bool parseWhole(std::string_view text, T& value) {
    // from_chars skips no leading space and takes no plus sign; empty text or a number too large
    // for T comes back as an error. The end test then refuses leftovers such as the "px" of
    // "12px".
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    // "720x1280" gives w 720 and h 1280. The split is at the first x, so "64x64x64" leaves "64x64"
    // for the height and fails. On failure w may already be written: "720x" sets it before the
    // height is refused.
    return parseWhole(std::string_view(text).substr(0, x), w) &&
           parseWhole(std::string_view(text).substr(x + 1), h) && w >= 64 && h >= 64 && w <= 8192 &&
           h <= 8192;
}

bool isSeconds(const std::string& text) {
    double s = -1;
    // The range also stops what from_chars accepts as a double without being usable: "nan" fails s
    // >= 0 and "inf" fails s <= 1e6.
    return parseWhole(text, s) && s >= 0 && s <= 1e6;
}
bool isSize(const std::string& text) {
    int w = 0, h = 0;
    return parseSize(text, w, h);
}
bool isSeed(const std::string& text) {
    uint64_t seed = 0;
    // An unsigned target takes no minus sign, so "-1" is refused rather than wrapped, and a value
    // of 2^64 or more is out of range.
    return parseWhole(text, seed);
}
// A path given as "" would silently mean "here" or "the default"; it is a mistake.
bool isPath(const std::string& text) {
    return !text.empty();
}

// Refuses a value with "what, got VALUE". It describes nothing in the help: the type name says it.
CLI::Validator rule(bool (*ok)(const std::string&), const std::string& what) {
    return CLI::Validator(
        [ok, what](const std::string& text) {
            // For CLI11 an empty result means the value passed; other text is the error shown. The
            // lambda copies ok and what because it runs after rule() has returned.
            return ok(text) ? std::string() : what + ", got \"" + text + "\"";
        },
        "");
}

// One of a few words, named in the help as {a,b,c}.
CLI::Validator oneOf(std::vector<std::string> words) {
    // IsMember would add its own word list to the help; clearing the description leaves the one
    // from braced().
    return CLI::IsMember(std::move(words)).description("");
}

std::string braced(const std::vector<std::string>& words) {
    std::string text = "{";
    // A size above 1 means a word already follows the brace, so {"level", "day"} becomes
    // "{level,day}" with no leading comma.
    for (const auto& w : words)
        text += (text.size() > 1 ? "," : "") + w;
    return text + "}";
}

} // namespace

std::string AppOptions::versionText() {
    return std::string("mira ") + MIRA_VERSION;
}

engine::CommandLineResult AppOptions::parse(const std::vector<std::string>& arguments, AppOptions& o) {
    CLI::App app("Mira's home: find hidden objects, earn stars and restore a house.", "mira");
    app.set_version_flag("--version", versionText(), "Print the version and exit");
    app.get_formatter()->column_width(34);

    app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time of 1/60 s");
    app.add_flag("--demo", o.demo, "Open the engine demo scene instead of the game");
    // Set through a callback so that seconds stays empty when the option is absent; GameApp::run()
    // then picks a limit to suit the kind of run.
    app.add_option_function<double>(
           "--seconds", [&o](double s) { o.seconds = s; },
           "Stop after this much game time (default headless: 10, or when the script or autoplay ends)")
        ->type_name("N")
        ->check(rule(isSeconds, "seconds must be a number from 0 to 1000000"));
    // CLI11 keeps a reference to this string and fills it during the parse, so it has to live
    // until then. The same goes for the other locals bound below.
    std::string size;
    app.add_option("--size", size, "Screen size in pixels (64..8192 each; default 720x1280)")
        ->type_name("WxH")
        ->check(rule(isSize, "size must be WxH with 64..8192 each"));
    std::string seed;
    app.add_option("--seed", seed, "Seed of the game's random source (default 1)")
        ->type_name("N")
        ->check(rule(isSeed, "seed must be a whole number from 0 to 18446744073709551615"));
    const auto path = rule(isPath, "an empty path is not a path");
    app.add_option("--data-dir", o.dataDir,
                   "Folder of settings, caches and the log (default the preferences folder)")
        ->type_name("DIR")
        ->check(path);
    app.add_option("--content-dir", o.contentDir,
                   "Folder of the installed content: packaged/, resources/, server/ "
                   "(default ../share/mira-home beside the program)")
        ->type_name("DIR")
        ->check(path);
    app.add_option("--screenshot", o.screenshot,
                   "Write the last frame as a PNG; the run fails when it cannot")
        ->type_name("FILE")
        ->check(path);
    app.add_option("--language", o.language,
                   "Language instead of the system's (English, ChineseSimplified, ...)")
        ->type_name("NAME");
    app.add_option("--server", o.server,
                   "One base URL for the resource, package, verification and policy servers")
        ->type_name("URL");
    app.add_option("--settings", o.settingsFile,
                   "Build settings file (default the packaged Settings/build.json)")
        ->type_name("FILE")
        ->check(path);
    app.add_option("--script", o.script, "Run an automation script (one step a line); the run fails with it")
        ->type_name("FILE")
        ->check(path);
    app.add_flag("--script-help", o.scriptHelp, "Print the steps a --script may use and exit");
    // Each list feeds both the help text and the check, so the two cannot drift apart.
    const std::vector<std::string> starts = {"level"}, autoplays = {"level", "day"},
                                   ads = {"ready", "none", "fail"},
                                   levels = {"debug", "info", "warning", "error"};
    app.add_option("--start", o.start, "Start in a level over the home")
        ->type_name(braced(starts))
        ->check(oneOf(starts));
    app.add_option("--autoplay", o.autoplay,
                   "Play by itself: a level to the win, or the first day as a player would")
        ->type_name(braced(autoplays))
        ->check(oneOf(autoplays));
    app.add_option("--ads", o.ads, "Simulated ads: ready, none (none available) or fail (videos error)")
        ->type_name(braced(ads))
        ->check(oneOf(ads));
    // Kept so that the import option can exclude it. Exclusion holds both ways in CLI11, and
    // transferProgress() relies on at most one of the two being set.
    auto* exportOption = app.add_option("--export-progress", o.exportProgress,
                                        "Write the stored progress to this file and exit")
                             ->type_name("FILE")
                             ->check(path);
    app.add_option("--import-progress", o.importProgress,
                   "Restore the stored progress from this file and exit")
        ->type_name("FILE")
        ->check(path)
        ->excludes(exportOption);

    std::string level;
    auto* levelOption = app.add_option("--log-level", level, "Lowest level logged (default info)")
                            ->type_name(braced(levels))
                            ->check(oneOf(levels));
    bool verbose = false, quiet = false;
    auto* verboseFlag = app.add_flag("--verbose,-v", verbose, "Log everything (--log-level debug)");
    auto* quietFlag = app.add_flag("--quiet,-q", quiet, "Log warnings and errors only (--log-level warning)");
    // At most one of --verbose, --quiet and --log-level can be given, so the order of the two
    // overrides after the parse does not matter.
    verboseFlag->excludes(quietFlag)->excludes(levelOption);
    quietFlag->excludes(levelOption);

    auto result = engine::CommandLine::parse(app, arguments);
    // Fields bound directly may already have changed by now, but the texts below are converted
    // only for a run that goes ahead.
    if (!result.proceed) return result;
    if (!size.empty()) parseSize(size, o.width, o.height);
    if (!seed.empty()) parseWhole(seed, o.seed);
    if (verbose) level = "debug";
    if (quiet) level = "warning";
    // The dereference relies on levelNamed() knowing every word in levels, "debug" and "warning"
    // included.
    if (!level.empty()) o.logLevel = *engine::Log::levelNamed(level);
    return result;
}
