/*
 * Brings a configuration text to its owner from the shared fetch or a step-wise download, from a
 * cache file in the persistent data folder, or from the packaged copy. The routines share no
 * state: each holds its own Source and reaches the owner only through parse, whose answer decides
 * whether a fallback or a warning follows. Cache files are written through DownLoadUtil and read
 * back here. restart swaps a running routine for a new one, so that two loads under one id do not
 * overlap.
 */
#include "content/ConfigLoad.h"

#include "content/DownLoadUtil.h"
#include "content/DownloadHandle.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/net/BodyExcerpt.h"

#include <filesystem>

using namespace engine;

namespace {

constexpr const char* kTag = "CONFIG";

// Cuts the query off before a URL is logged: "a/b.json?v=3" becomes "a/b.json". Without a '?' find
// gives npos, and substr then keeps the whole URL.
std::string loggable(const std::string& url) {
    return url.substr(0, url.find('?'));
}

// Requests the URL through the shared fetch; true with the text when one came back.
Routine fetchText(const ConfigLoad::Source& source, bool& gotText, std::string& text) {
    // The reference parameters point into the frame of the calling routine, which stays suspended
    // at its co_await until this one ends, so they are still alive when the fetch returns.
    LoadedResource result = co_await DownloadHandle::Instance().StartAsyncResources(
        source.url, downloadType::handle, source.completed);
    // An empty string still counts as a text that came back; only a result of another kind leaves
    // gotText false.
    gotText = std::holds_alternative<std::string>(result);
    if (gotText) text = std::move(std::get<std::string>(result));
}

bool parsePackaged(const ConfigLoad::Source& source, const ConfigLoad::Parse& parse) {
    if (source.packagedPath.empty()) return false;
    Log::info(kTag, "using the packaged copy " + source.packagedPath);
    // A missing packaged copy arrives here as an empty text, so parse has to answer false to that.
    bool ok = parse(ConfigLoad::packagedText(source.packagedPath));
    if (!ok)
        Log::warning(kTag, "the packaged copy " + source.packagedPath + " did not parse; nothing loaded");
    return ok;
}

} // namespace

std::string ConfigLoad::resourceUrl(std::string_view fileName) {
    return BuildSettings::instance().string("resourceBaseUrl") + "/resource/file/nookfind/" +
           std::string(fileName);
}

std::string ConfigLoad::packagedText(const std::string& packagedPath) {
    if (auto text = Resources::loadText(packagedPath)) return *text;
    Log::warning(kTag, "no packaged copy " + packagedPath + "; check the resources of the build");
    return {};
}

bool ConfigLoad::readCacheFile(const std::string& cacheFile, std::string& text) {
    // An empty name means the owner keeps no cache file; joined to the folder it would name the
    // folder itself.
    if (cacheFile.empty()) return false;
    const auto path = std::filesystem::path(Paths::persistentDataPath()) / cacheFile;
    std::error_code ec;
    // The error_code overload turns a file system error into false instead of an exception. On
    // each false return text is left untouched.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto read = Resources::readFile(path.string());
    if (!read) return false;
    text = std::move(*read);
    return true;
}

// The first text that parse accepts ends the routine. Source and Parse are taken by value because
// the routine outlives the call that made it, and references to a caller's locals would dangle
// after the first suspension.
Routine ConfigLoad::remoteWithFallback(Source source, Parse parse) {
    bool gotText = false;
    std::string text;
    co_await fetchText(source, gotText, text);
    if (gotText) {
        if (!source.loadedLabel.empty()) Log::line(source.loadedLabel + BodyExcerpt::of(text));
        if (parse(text)) {
            Log::info(kTag, "loaded " + loggable(source.url));
            // Only a text that parsed replaces the last good copy.
            if (!source.cacheFile.empty()) DownLoadUtil::WriteCacheFile(source.cacheFile, text);
            co_return;
        }
        Log::warning(kTag, loggable(source.url) + " came back but did not parse; using the " +
                               (source.cacheFile.empty() ? "packaged" : "last good") + " copy");
    } else {
        Log::line(source.fallbackLog);
    }
    std::string cached;
    // Reached after a failed fetch and after a remote text that parse refused. The cached text is
    // not written back, since it is already the stored one.
    if (readCacheFile(source.cacheFile, cached)) {
        if (parse(cached)) {
            Log::info(kTag, "using the last good copy " + source.cacheFile);
            co_return;
        }
        Log::warning(kTag, "the last good copy " + source.cacheFile + " did not parse");
    }
    parsePackaged(source, parse);
}

Routine ConfigLoad::remoteOnly(Source source, Parse parse, std::function<void()> onNothing) {
    bool gotText = false;
    std::string text;
    co_await fetchText(source, gotText, text);
    if (gotText) {
        if (!source.loadedLabel.empty()) Log::line(source.loadedLabel + BodyExcerpt::of(text));
        if (parse(text)) Log::info(kTag, "loaded " + loggable(source.url));
        // onNothing is kept for a fetch that brought no text; one that came back ends here whether
        // or not it parsed.
        co_return;
    }
    if (!source.fallbackLog.empty()) Log::line(source.fallbackLog);
    if (onNothing) onNothing();
}

Routine ConfigLoad::remoteIntoCache(Source source, Parse parse) {
    bool gotText = false;
    std::string text;
    co_await fetchText(source, gotText, text);
    // The check runs before the write because the read step below parses whatever the cache file
    // holds by then.
    if (gotText && source.accepts && !source.accepts(text)) {
        Log::warning(kTag, loggable(source.url) + " came back but is not the document it should be; " +
                               source.cacheFile + " keeps the last good one");
    } else if (gotText && DownLoadUtil::WriteCacheFile(source.cacheFile, text)) {
        Log::info(kTag, "loaded " + loggable(source.url) + " into " + source.cacheFile);
    }
    // The wait and the read step follow a failed or refused download too, so the owner still gets
    // the stored or packaged rules.
    co_await seconds(kCacheReadDelaySeconds);
    std::string content;
    if (!readCacheFile(source.cacheFile, content) && !source.packagedPath.empty())
        content = packagedText(source.packagedPath);
    Log::line("jsoncontent: " + BodyExcerpt::of(content));
    if (!content.empty() && !parse(content))
        Log::warning(kTag, source.cacheFile + " did not parse; nothing loaded");
}

Routine ConfigLoad::stepwiseIntoCache(Source source, Parse parse) {
    int result = 0;
    std::string text;
    // The lambda writes to result and text by reference; both live in this routine's frame, which
    // waits here until the download routine has ended.
    co_await DownLoadUtil::RequestDownloadData(
        source.url, source.cacheFile,
        [&](int r, const std::string& content) {
            result = r;
            text = content;
        },
        true);
    if (result == 1) {
        if (parse(text)) co_return;
        Log::warning(kTag, loggable(source.url) + " came back but did not parse");
        co_return;
    }
    std::string content;
    if (!readCacheFile(source.cacheFile, content)) content = packagedText(source.packagedPath);
    if (!parse(content)) Log::warning(kTag, "the stored copy of " + source.cacheFile + " did not parse");
}

void ConfigLoad::restart(Component& owner, std::uint64_t& runningId, Routine routine) {
    // An id of 0 means that nothing was started yet. Stopping comes first, so an older request
    // cannot hand its text to the owner after the newer one.
    if (runningId) owner.stopRoutine(runningId);
    runningId = owner.startRoutine(std::move(routine));
}

bool ConfigLoad::packagedOnly(const Source& source, const Parse& parse, bool localTest) {
    if (localTest) Log::line("-------------------当前为本地测试状态-------------------");
    bool ok = parse(packagedText(source.packagedPath));
    if (!ok)
        Log::warning(kTag, "the packaged copy " + source.packagedPath + " did not parse; nothing loaded");
    return ok;
}
