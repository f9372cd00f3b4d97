/*
 * Downloads a text and stores it as a cache file without exposing a half-written one. The routine
 * waits for the request, optionally passes the body to the writer, and reports through the
 * callback. The writer can also be called alone, for a text obtained elsewhere.
 */
#include "content/DownLoadUtil.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpWait.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

constexpr const char* kTag = "DownLoadUtil";

// Cache names come from code and data; anything that could climb out of the data folder is refused.
bool isPlainFileName(const std::string& name) {
    // "." and ".." hold no separator but name folders, so the search below would let them through.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

bool DownLoadUtil::WriteCacheFile(const std::string& name, const std::string& text) {
    if (!isPlainFileName(name)) {
        Log::warning(kTag, "cache file name \"" + name + "\" is not a plain file name; nothing written");
        return false;
    }
    namespace fs = std::filesystem;
    const fs::path target = fs::path(Paths::persistentDataPath()) / name;
    // The temporary file sits beside its target, "rules.json.part" for "rules.json", so the rename
    // stays within one folder and swaps the whole file in one step.
    const fs::path temporary = fs::path(target).concat(".part");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffer, so the check that follows also sees errors that appear only
        // then, such as a full disk.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            Log::warning(kTag, "cannot write " + temporary.string() + "; the previous copy is kept");
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        Log::warning(kTag, "cannot replace " + target.string() + "; the previous copy is kept");
        return false;
    }
    return true;
}

Routine DownLoadUtil::RequestDownloadData(std::string weburl, std::string savePos,
                                          DownLoadComplete downLoadComplete, bool needSave) {
    auto request = HttpClient::instance().get(weburl);
    co_await untilFinished(request);
    if (!request->succeeded()) {
        Log::warning(kTag, request->error() + " (" + weburl.substr(0, weburl.find('?')) + ")");
        if (downLoadComplete) downLoadComplete(0, "");
        co_return;
    }
    std::string body = request->takeBody();
    // The write result does not change the report: the callback gets 1 and the body whenever the
    // download succeeded.
    if (needSave) WriteCacheFile(savePos, body);
    if (downLoadComplete) downLoadComplete(1, body);
}
