#pragma once
#include "content/OnResourceDownloadedEventHandler.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

// The load sequences of the configuration owners. Each owner names its source and hands every text to
// its parse, which reports whether the text was a document it could take; a parse that fails leaves the
// owner's holder as it was. The routines run on the owner (startRoutine) and die with it.
class ConfigLoad {
public:
    using Parse = std::function<bool(const std::string& text)>;

    struct Source {
        std::string url;          // remote file; empty for the packaged-only variant
        std::string packagedPath; // packaged copy ("Config/netConfig"); empty when the owner has none
        std::string cacheFile; // cache file in the persistent data folder (variants C and D; A keeps its last
                               // good text)
        std::string loadedLabel; // logged before a remote text ("testConfig load finished:   "); may be empty
        std::string fallbackLog; // logged when the packaged copy is used instead
        OnResourceDownloadedEventHandler completed; // the owner's completion handler for the shared fetch
        // Variant C: whether a text is a document the owner can take, without taking it. A remote text
        // that fails it never replaces the cache file, so an error page answered with success cannot
        // cost the last good rules. Unset takes every text.
        Parse accepts;
    };

    // Seconds between a variant-C download and its read step.
    static constexpr double kCacheReadDelaySeconds = 0.5;

    // "/resource/file/nookfind/" + fileName on the resource server of the build settings.
    static std::string resourceUrl(std::string_view fileName);

    // Variant A: the remote text, else the packaged copy. A text that came back but does not parse also
    // falls back, so an error page answered with success cannot starve the owner. With a cache file the
    // last remote text that parsed is kept there and comes before the packaged copy.
    static engine::Routine remoteWithFallback(Source source, Parse parse);
    // Variant B: the remote text when one came back, else onNothing.
    static engine::Routine remoteOnly(Source source, Parse parse, std::function<void()> onNothing);
    // Variant C: a remote text that the source accepts replaces the cache file (a failure or a refused
    // text leaves it alone); 0.5 s later the read step parses the cache file, else the packaged copy,
    // else nothing (an empty text is not parsed).
    static engine::Routine remoteIntoCache(Source source, Parse parse);
    // Variant D: DownLoadUtil into the cache file; on failure the cache file, else the packaged copy.
    static engine::Routine stepwiseIntoCache(Source source, Parse parse);
    // Stops the owner's routine runningId (a request of the same owner still running) and starts routine;
    // runningId becomes the new one.
    static void restart(engine::Component& owner, std::uint64_t& runningId, engine::Routine routine);
    // Variant E: the packaged copy at once; localTest logs the local-test line first.
    static bool packagedOnly(const Source& source, const Parse& parse, bool localTest);

    // The packaged copy's text; empty (logged) when missing.
    static std::string packagedText(const std::string& packagedPath);
    // The cache file's text, when the file exists.
    static bool readCacheFile(const std::string& cacheFile, std::string& text);
};
