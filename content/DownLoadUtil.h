#pragma once
#include "platform/core/Routine.h"

#include <functional>
#include <string>

// Step-wise download of a text into a cache file of the persistent data folder.
class DownLoadUtil {
public:
    // result 1 with the body, or 0 with the empty text.
    using DownLoadComplete = std::function<void(int result, const std::string& content)>;

    // A routine for the caller to run (startRoutine, or co_await inside its own). On success with needSave
    // the body replaces the file savePos (a plain file name) whole, so a failure never empties or tears
    // the previous copy; without needSave the body is only handed over. downLoadComplete may be absent.
    static engine::Routine RequestDownloadData(std::string weburl, std::string savePos,
                                               DownLoadComplete downLoadComplete, bool needSave);
    // Writes text to the file name under the persistent data folder through a temporary file and a
    // rename; false (logged) when name is not a plain file name or the write fails.
    static bool WriteCacheFile(const std::string& name, const std::string& text);
};
